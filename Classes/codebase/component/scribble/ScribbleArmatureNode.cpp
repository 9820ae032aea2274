/*
 * Fits the painting canvas into an armature. Incoming points are mapped from world to armature
 * space before the base class paints them; outgoing, the node's transform is a stored bone matrix
 * times a stored skin matrix. setBone has to come before setSkinData, which ends by reading the
 * bone, and setArmatureTransform before painting, as the mapping uses the captured matrix.
 */
#include "codebase/component/scribble/ScribbleArmatureNode.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Bone.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

ScribbleArmatureNode* ScribbleArmatureNode::create(const Size& size) {
    return createWithInit<ScribbleArmatureNode>(size);
}

bool ScribbleArmatureNode::init(const Size& size) {
    if (!ScribbleTouchNode::init(size))
        return false;
    // The model's other touch handlers see the same touches.
    m_TouchListener->setSwallowTouches(false);
    return true;
}

// With scale 2 and translation (100, 50), the point (120, 70) maps to (10, 10). Both scale entries
// must be non-zero.
Vec2 ScribbleArmatureNode::positionInArmature(const Vec2& point) const {
    const float* m = m_ArmatureTransform.m;
    // a = m[0], d = m[5], tx = m[12], ty = m[13]: rotation and shear are left out.
    return Vec2((point.x - m[12]) / m[0], (point.y - m[13]) / m[5]);
}

std::vector<Vec2> ScribbleArmatureNode::positionsInArmature(const std::vector<Vec2>& points) const {
    std::vector<Vec2> mapped;
    mapped.reserve(points.size());
    for (const Vec2& point : points)
        mapped.push_back(positionInArmature(point));
    return mapped;
}

void ScribbleArmatureNode::paint(const Vec2& point) {
    ScribbleNode::paint(positionInArmature(point));
}

void ScribbleArmatureNode::paint(const Vec2& from, const Vec2& to) {
    ScribbleNode::paint(positionInArmature(from), positionInArmature(to));
}

void ScribbleArmatureNode::paint(const std::vector<Vec2>& points) {
    ScribbleNode::paint(positionsInArmature(points));
}

void ScribbleArmatureNode::setBone(Bone* bone) {
    if (!bone) {
        reportAssert("bone can not be null", __FILE__, __func__, __LINE__);
        return;
    }
    m_Bone = bone;
}

void ScribbleArmatureNode::setSkinData(const TransformData& data) {
    m_SkinData = data;
    setScaleX(data.scaleX);
    setScaleY(data.scaleY);
    setRotationSkewX(radiansToDegrees(data.skewX));
    // The vertical skew changes sign as well as unit: 90 degrees' worth of radians becomes -90.
    setRotationSkewY(-radiansToDegrees(data.skewY));
    setPosition(Vec2(data.x, data.y));
    // The qualified call takes the plain node matrix built from the values just set; the override
    // would return the product with the bone.
    m_SkinTransform = Node::getNodeToParentTransform();
    updateArmatureTransform();
}

// Takes the name of the calling method so that the report points there. Without a bone the last
// stored matrix stays in use.
void ScribbleArmatureNode::followBone(const char* caller) {
    if (!m_Bone) {
        reportAssert("bone can not be null", __FILE__, caller, __LINE__);
        return;
    }
    m_BoneTransform = m_Bone->getNodeToArmatureTransform();
}

void ScribbleArmatureNode::updateArmatureTransform() {
    followBone(__func__);
}

void ScribbleArmatureNode::setAdditionalTransform(const Mat4*) {
    followBone(__func__);
}

// Built from the two stored matrices alone, so moving or scaling the node directly shows no effect
// until setSkinData runs again.
const Mat4& ScribbleArmatureNode::getNodeToParentTransform() const {
    m_NodeToParent = m_BoneTransform * m_SkinTransform;
    return m_NodeToParent;
}

void ScribbleArmatureNode::fadeOutAndClear(float seconds) {
    if (!getCanvas())
        return;
    eng::Sprite* picture = getCanvas()->getSprite();
    enterBoneDisplay(this);
    picture->stopAllActions();
    // The callback's copy of this reference keeps the node, and so the canvas and its picture,
    // alive until the action is dropped.
    eng::RefPtr<ScribbleArmatureNode> kept(this);
    picture->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::FadeOut::create(seconds), eng::TintTo::create(seconds, 0, 0, 0)}),
         eng::CallFunc::create([kept] {
             // The fade ends with the picture transparent and black; this brings back full opacity
             // and white for the next painting.
             kept->resetCanvas();
             kept->onExit();
         })}));
}
