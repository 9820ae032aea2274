/*
 * Plays one animation of an armature by turning elapsed time into a frame position and writing the
 * pose at that frame into the bones. play finds the index for a name and hands over to
 * playWithIndex, which resets the playback state and applies the first pose at once. After that,
 * update advances the frame and applyPose interpolates each bone's track and switches displays.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Rounds to nearest rather than truncating: halfway from 0 to 255 is 127.5, which gives 128.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(lerp(a, b, t)));
}

// The tween at `frame`: held before the first and after the last key frame, linear between.
FrameData poseAt(const std::vector<FrameData>& keys, float frame, int& keyIndex) {
    keyIndex = 0;
    // Finds the last key at or before the frame; keys must not be empty. With keys at 0, 10 and
    // 20, frame 15 gives index 1 and t = (15 - 10) / 10 = 0.5.
    while (keyIndex + 1 < static_cast<int>(keys.size()) && keys[keyIndex + 1].frame <= frame)
        ++keyIndex;
    const FrameData& from = keys[keyIndex];
    if (keyIndex + 1 >= static_cast<int>(keys.size()) || frame <= from.frame)
        return from;
    const FrameData& to = keys[keyIndex + 1];
    const float t = (frame - from.frame) / static_cast<float>(to.frame - from.frame);
    // Starting from a copy keeps the fields that are not interpolated, such as the display index,
    // at the earlier key's values.
    FrameData pose = from;
    pose.x = lerp(from.x, to.x, t);
    pose.y = lerp(from.y, to.y, t);
    pose.skewX = lerp(from.skewX, to.skewX, t);
    pose.skewY = lerp(from.skewY, to.skewY, t);
    pose.scaleX = lerp(from.scaleX, to.scaleX, t);
    pose.scaleY = lerp(from.scaleY, to.scaleY, t);
    pose.opacity = lerpByte(from.opacity, to.opacity, t);
    pose.color = {lerpByte(from.color.r, to.color.r, t), lerpByte(from.color.g, to.color.g, t),
                  lerpByte(from.color.b, to.color.b, t)};
    return pose;
}

}  // namespace

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    auto* animation = new ArmatureAnimation();
    animation->m_armature = armature;
    animation->autorelease();
    return animation;
}

void ArmatureAnimation::play(const std::string& name, int durationFrames, int loop) {
    const ArmatureData* data = m_armature ? m_armature->getArmatureData() : nullptr;
    const int index = data ? data->getAnimationIndex(name) : -1;
    if (index < 0) {
        logWarn("ArmatureAnimation: no animation named '%s' in '%s'", name.c_str(),
                data ? data->name.c_str() : "");
        return;
    }
    playWithIndex(index, durationFrames, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationFrames, int loop) {
    const ArmatureData* data = m_armature ? m_armature->getArmatureData() : nullptr;
    if (!data || index < 0 || index >= static_cast<int>(data->animations.size())) {
        logWarn("ArmatureAnimation: no animation %d in '%s'", index,
                data ? data->name.c_str() : "");
        return;
    }
    m_animation = &data->animations[index];
    m_frame = 0.f;
    // Stretches the animation to last durationFrames: 60 frames played in 30 give a rate of 2.
    // Zero or less keeps the authored speed.
    m_rate = durationFrames > 0 ? static_cast<float>(m_animation->duration) / durationFrames : 1.f;
    // A negative loop takes the setting from the data, 0 plays once and a positive value repeats.
    m_loop = loop < 0 ? m_animation->loop : loop > 0;
    m_playing = true;
    m_complete = false;
    // Forgetting the applied keys makes applyPose set every track's display again, even if its key
    // index is the same as before.
    m_appliedKeys.clear();
    // Bones without a track in this animation would otherwise keep the tween of the previous one.
    for (Bone* bone : m_armature->getBones())
        bone->setTween(FrameData());
    applyPose();
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    return m_animation ? m_animation->name : none;
}

void ArmatureAnimation::update(float dt) {
    if (!isPlaying() || !m_armature)
        return;
    const float duration = static_cast<float>(m_animation->duration);
    m_frame += dt * m_armature->getArmatureData()->frameRate * m_rate;
    if (m_frame >= duration) {
        if (m_loop && duration > 0.f) {
            // Carries the overshoot into the next round: frame 62 of 60 becomes 2. A zero duration
            // never gets here, as fmod by 0 is NaN; it completes at once instead.
            m_frame = std::fmod(m_frame, duration);
        } else {
            m_frame = duration;
            m_playing = false;
            m_complete = true;
        }
    }
    applyPose();
}

void ArmatureAnimation::applyPose() {
    for (const auto& [boneName, keys] : m_animation->boneFrames) {
        Bone* bone = m_armature->getBone(boneName);
        if (!bone || keys.empty())
            continue;
        int keyIndex = 0;
        bone->setTween(poseAt(keys, m_frame, keyIndex));
        auto applied = m_appliedKeys.find(boneName);
        // The display changes only when the track reaches another key, so one chosen by other code
        // in between stays until then.
        if (applied != m_appliedKeys.end() && applied->second == keyIndex)
            continue;
        m_appliedKeys[boneName] = keyIndex;
        if (keys[keyIndex].hasDisplayIndex)
            bone->changeDisplayWithIndex(keys[keyIndex].displayIndex, false);
    }
}

}  // namespace eng
