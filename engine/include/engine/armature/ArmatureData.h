#pragma once
// The data of an armature export: bones with their set-up pose and displays, and animations of
// per-bone key frames. Plain values, shared read-only by every armature built from them.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Types.h"

namespace eng {

/// A 2-D placement: offset in points, skews in radians, scales as factors. `skewX` turns the
/// y axis clockwise and `skewY` turns the x axis counter-clockwise, so a counter-clockwise
/// rotation by r is skewX = -r, skewY = r. Used for a bone inside its parent, a display inside
/// its bone (the skin data) and a key frame's change to the set-up pose.
struct TransformData {
    float x = 0.f, y = 0.f;
    float skewX = 0.f, skewY = 0.f;
    float scaleX = 1.f, scaleY = 1.f;

    /// The affine matrix: translate, then the skewed axes scaled.
    Mat4 toMatrix() const;
    /// This pose changed by a key frame: offsets and skews added, scales multiplied.
    TransformData combinedWith(const TransformData& change) const;
};

enum class DisplayType { Image, Empty };

/// One entry of a bone's display list. An image display names a sprite frame of the
/// armature's atlases; `transform` places the picture within the bone.
struct DisplayData {
    DisplayType type = DisplayType::Image;
    std::string name;
    TransformData transform;
};

/// A bone's set-up: its placement relative to its parent bone (the inherited fields), draw
/// order, the display shown at set-up (-1: none) and the display list.
struct BoneData : TransformData {
    std::string name;
    /// Empty for a root bone.
    std::string parentName;
    int zOrder = 0;
    int displayIndex = 0;
    std::vector<DisplayData> displays;
};

/// A key frame of one bone. The transform is a change to the set-up pose; `displayIndex`
/// applies only when `hasDisplayIndex`.
struct FrameData : TransformData {
    int frame = 0;
    bool hasDisplayIndex = false;
    int displayIndex = 0;
    uint8_t opacity = 255;
    Color3B color;
};

/// A named animation: `duration` in frames of the file's frame rate, key frames per bone in
/// ascending frame order.
struct AnimationData {
    std::string name;
    int duration = 0;
    bool loop = true;
    std::map<std::string, std::vector<FrameData>> boneFrames;
};

/// One armature: bones parents first, animations in file order.
struct ArmatureData {
    std::string name;
    float frameRate = 60.f;
    std::vector<BoneData> bones;
    std::vector<AnimationData> animations;

    /// Null when no bone has that name.
    const BoneData* getBoneData(const std::string& boneName) const;
    /// -1 when no animation has that name.
    int getAnimationIndex(const std::string& animationName) const;
};

/// The content of one export file.
struct ArmatureFileData {
    float frameRate = 60.f;
    /// Atlas descriptions, relative to the export's folder.
    std::vector<std::string> atlases;
    std::vector<ArmatureData> armatures;
};

}  // namespace eng
