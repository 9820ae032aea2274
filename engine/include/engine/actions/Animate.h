#pragma once
// The action that plays a frame animation on a sprite.

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace eng {

class Animation;
class SpriteFrame;

/// Shows an animation's frames on the target sprite, each from the moment its delay units
/// start; lasts the animation's duration times its loops. When the animation asks for it,
/// the sprite gets back the frame it showed before once the action stops. A target that is
/// not a Sprite is logged and left alone.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    /// Fails (null, logged) for a null animation or one without frames.
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animate() = default;

protected:
    ~Animate() override;

private:
    Animation* m_animation = nullptr;
    /// Seconds from the start of a loop at which each frame begins.
    std::vector<double> m_frameStarts;
    double m_loopDuration = 0.0;
    SpriteFrame* m_originalFrame = nullptr;
    int m_shownFrame = -1;
    unsigned m_shownLoop = 0;
};

}  // namespace eng
