/*
 * Builds a set of linked bones from shared armature data and draws their displays as part of one
 * node. init creates the bones and then the animation that drives them. On each update the
 * animation writes the bones' tweens first, and the displays are then placed from those tweens.
 */
#include "engine/armature/Armature.h"

#include <algorithm>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/core/Log.h"

namespace eng {

Armature* Armature::create(const std::string& name) {
    return createWithInit<Armature>(name);
}

bool Armature::init(const std::string& name) {
    m_data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!m_data) {
        logWarn("Armature: no armature data named '%s'", name.c_str());
        return false;
    }
    if (!Node::init())
        return false;
    for (const BoneData& boneData : m_data->bones) {
        // The parent is looked up among the bones made so far, so the data must list parents
        // before children; ArmatureReader refuses an export that does not.
        Bone* bone = Bone::create(this, m_data, &boneData, m_boneDic.at(boneData.parentName));
        m_bones.pushBack(bone);
        m_boneDic.insert(boneData.name, bone);
    }
    // Sorting a copy leaves m_bones in data order. The stable sort keeps that order for equal z:
    // bones A, B, C with z 1, 0, 1 draw as B, A, C.
    m_drawOrder = m_bones.items();
    std::stable_sort(m_drawOrder.begin(), m_drawOrder.end(),
                     [](const Bone* a, const Bone* b) { return a->getZOrder() < b->getZOrder(); });
    m_animation = ArmatureAnimation::create(this);
    m_animation->retain();
    return true;
}

Armature::~Armature() {
    // Bones and the animation are reference counted and may outlive the armature, so their
    // pointers back to it are cleared here.
    for (Bone* bone : m_bones)
        bone->detachFromArmature();
    if (m_animation)
        m_animation->detachFromArmature();
    safeRelease(m_animation);
}

Bone* Armature::getBone(const std::string& name) const {
    return m_boneDic.at(name);
}

void Armature::onEnter() {
    Node::onEnter();
    // Scheduled here rather than at creation: a removal with cleanup unschedules it, and an
    // armature may be moved to another scene afterwards.
    scheduleUpdate();
}

void Armature::update(float dt) {
    m_animation->update(dt);
    for (Bone* bone : m_bones)
        bone->updateDisplayTransform();
}

void Armature::visit(Renderer* renderer, const Mat4& parentTransform) {
    if (!isVisible())
        return;
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    const auto& children = m_children.items();
    size_t i = 0;
    // Relies on the sort above: i stops at the first child with z 0 or more, and the last loop
    // goes on from there, over the bones.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        children[i]->visit(renderer, transform);
    for (Bone* bone : m_drawOrder)
        bone->visitDisplay(renderer, transform, getDisplayedOpacity(), getDisplayedColor());
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, transform);
}

}  // namespace eng
