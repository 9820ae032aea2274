/*
 * Holds the arithmetic for bone and display transforms and the linear name lookups in armature
 * data.
 */
#include "engine/armature/ArmatureData.h"

#include <cmath>

namespace eng {

Mat4 TransformData::toMatrix() const {
    // Angles are in radians. The x axis turns by skewY and the y axis by skewX with opposite sign,
    // so a plain rotation has skewX = -skewY.
    return Mat4::affine(scaleX * std::cos(skewY), scaleX * std::sin(skewY),
                        scaleY * std::sin(skewX), scaleY * std::cos(skewX), x, y);
}

TransformData TransformData::combinedWith(const TransformData& change) const {
    TransformData result;
    result.x = x + change.x;
    result.y = y + change.y;
    result.skewX = skewX + change.skewX;
    result.skewY = skewY + change.skewY;
    // Scales multiply while the rest adds, so a change scale of 1 is neutral: 2 with 1.5 gives 3.
    result.scaleX = scaleX * change.scaleX;
    result.scaleY = scaleY * change.scaleY;
    return result;
}

const BoneData* ArmatureData::getBoneData(const std::string& boneName) const {
    for (const BoneData& bone : bones) {
        if (bone.name == boneName)
            return &bone;
    }
    return nullptr;
}

int ArmatureData::getAnimationIndex(const std::string& animationName) const {
    for (size_t i = 0; i < animations.size(); ++i) {
        if (animations[i].name == animationName)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace eng
