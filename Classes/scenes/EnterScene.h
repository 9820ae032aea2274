#pragma once
// The splash: a still picture for two seconds, then the home screen.

#include "framework/layer_base/CFLayer.h"

namespace eng {
class Scene;
}

class EnterScene : public CFLayer {
public:
    /// A plain scene holding a new splash layer (empty if the layer cannot be made).
    static eng::Scene* scene();
    static EnterScene* create();
    bool init() override;
    /// Starts the two-second hand-over timer.
    void onEnter() override;
    /// Replaces the running scene with the home screen, without a transition.
    void gotoNext(float dt);

    EnterScene() = default;

protected:
    ~EnterScene() override;
};
