#pragma once
// Frame animations: a list of sprite frames with per-frame durations, and a named cache.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefMap.h"
#include "engine/core/RefVector.h"

namespace eng {

class SpriteFrame;

/// One frame of an animation: a sprite frame (retained) shown for `delayUnits` units of the
/// animation's delay per unit.
class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    /// Fails (null, logged) for a null frame or a negative delay.
    bool init(SpriteFrame* frame, float delayUnits);

    SpriteFrame* getSpriteFrame() const { return m_frame; }
    float getDelayUnits() const { return m_delayUnits; }

    AnimationFrame() = default;

protected:
    ~AnimationFrame() override;

private:
    SpriteFrame* m_frame = nullptr;
    float m_delayUnits = 1.f;
};

/// The frames of a frame animation, how long one delay unit lasts, and how many times it
/// loops when run by Animate.
class Animation : public Ref {
public:
    static Animation* create();
    /// One frame per sprite frame, each lasting one unit of `delayPerUnit` seconds.
    static Animation* createWithSpriteFrames(const RefVector<SpriteFrame>& frames,
                                             float delayPerUnit, unsigned loops = 1);
    bool init() { return true; }
    bool init(const RefVector<SpriteFrame>& frames, float delayPerUnit, unsigned loops);

    /// Appends a frame lasting one unit.
    void addSpriteFrame(SpriteFrame* frame);
    /// Appends a frame with its own delay units.
    void addFrame(AnimationFrame* frame);
    /// Appends a frame showing the whole picture file (through the texture cache); a missing
    /// file is logged and adds nothing.
    void addSpriteFrameWithFile(const std::string& picture);

    void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setLoops(unsigned loops) { m_loops = loops; }
    unsigned getLoops() const { return m_loops; }
    /// When set, the sprite shows the frame it had before the animation once it ends.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

    float getTotalDelayUnits() const;
    /// Seconds of one loop: total delay units times the delay per unit.
    float getDuration() const { return getTotalDelayUnits() * m_delayPerUnit; }
    const RefVector<AnimationFrame>& getFrames() const { return m_frames; }

    Animation() = default;

protected:
    ~Animation() override = default;

private:
    RefVector<AnimationFrame> m_frames;
    float m_delayPerUnit = 0.f;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

/// Animations by name, shared by the whole program.
class AnimationCache {
public:
    static AnimationCache* getInstance();

    /// Stores `animation` (retained) under `name`, replacing any previous one.
    void addAnimation(Animation* animation, const std::string& name);
    /// The animation under `name`, or null (logged).
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    /// Releases every animation (their textures with them), e.g. before the GL context goes.
    void removeAllAnimations() { m_animations.clear(); }

private:
    AnimationCache() = default;

    RefMap<std::string, Animation> m_animations;
};

}  // namespace eng
