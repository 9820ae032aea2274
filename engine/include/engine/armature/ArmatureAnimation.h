#pragma once
// Playback of an armature's named animations.

#include <map>
#include <string>

#include "engine/core/Ref.h"

namespace eng {

class Armature;
struct AnimationData;

/// Plays one animation of its armature at a time: key frames at the file's frame rate with
/// linear tweening, looping or stopping on the last frame. Advanced by the armature's update.
class ArmatureAnimation : public Ref {
public:
    static ArmatureAnimation* create(Armature* armature);

    /// Plays the named animation from its first frame and shows that pose at once.
    /// `durationFrames` stretches it to that many frames (-1: its own duration); `loop` 1 loops,
    /// 0 plays once, -1 takes its own setting. An unknown name is logged and changes nothing.
    void play(const std::string& name, int durationFrames = -1, int loop = -1);
    /// The same by position in the file, from 0.
    void playWithIndex(int index, int durationFrames = -1, int loop = -1);
    /// True from `play` until the last frame of an animation that does not loop.
    bool isPlaying() const { return m_animation && m_playing; }
    /// True once an animation that does not loop has reached its last frame.
    bool isComplete() const { return m_complete; }
    /// The name of the animation playing or last played; empty before the first.
    const std::string& getCurrentMovementID() const;
    /// The position in the animation, in its own frames.
    float getCurrentFrame() const { return m_frame; }

    /// Advances by `dt` seconds and poses the bones.
    void update(float dt);

    /// The armature is going away.
    void detachFromArmature() { m_armature = nullptr; }

    ArmatureAnimation() = default;

private:
    void applyPose();

    Armature* m_armature = nullptr;
    const AnimationData* m_animation = nullptr;
    float m_frame = 0.f;
    // Animation frames per played frame, from a stretched duration.
    float m_rate = 1.f;
    bool m_loop = false;
    bool m_playing = false;
    bool m_complete = false;
    // Per bone, the key frame whose display index was applied last; a new key frame's index
    // applies once, so the game's own display changes stand until the next one.
    std::map<std::string, int> m_appliedKeys;
};

}  // namespace eng
