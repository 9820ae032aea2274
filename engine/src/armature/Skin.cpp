/*
 * A sprite that acts as a bone's display. Its own transform is the offset within the bone, and
 * while a bone is set that bone's armature transform is multiplied in front.
 */
#include "engine/armature/Skin.h"

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/nodes/SpriteFrameCache.h"

namespace eng {

Skin* Skin::create() {
    return createWithInit<Skin>();
}

Skin* Skin::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

Skin* Skin::createWithSpriteFrame(SpriteFrame* frame) {
    auto* skin = new Skin();
    return autoreleaseIfInitialised(skin, skin->initWithSpriteFrame(frame));
}

void Skin::setSkinData(const TransformData& data) {
    m_skinData = data;
    setPosition(data.x, data.y);
    setScaleX(data.scaleX);
    setScaleY(data.scaleY);
    // The data is in radians and the sprite in degrees, with the opposite sign for Y: a skewY of
    // about 0.5236 becomes -30.
    setRotationSkewX(radiansToDegrees(data.skewX));
    setRotationSkewY(-radiansToDegrees(data.skewY));
}

const Mat4& Skin::getNodeToParentTransform() const {
    const Mat4& own = Sprite::getNodeToParentTransform();
    if (!m_bone)
        return own;
    // Stored in a member because a reference is returned; the next call overwrites it.
    m_boneTransform = m_bone->getNodeToArmatureTransform() * own;
    return m_boneTransform;
}

Mat4 Skin::getNodeToWorldTransform() const {
    const Armature* armature = m_bone ? m_bone->getArmature() : nullptr;
    if (!armature)
        return Sprite::getNodeToWorldTransform();
    // The path to the world leads through the armature, since the bone is not a node in the parent
    // chain.
    return armature->getNodeToWorldTransform() * getNodeToParentTransform();
}

}  // namespace eng
