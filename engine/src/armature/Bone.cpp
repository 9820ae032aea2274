/*
 * Holds one bone's pose, its place in the hierarchy and the displays it can show, of which at most
 * one is current. The animation sets the tween, which is combined with the bone's rest transform
 * and multiplied through the parents to reach armature space. The armature then has each bone
 * place its display and draw it with the bone's opacity and colour.
 */
#include "engine/armature/Bone.h"

#include "engine/armature/Armature.h"
#include "engine/armature/Skin.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

namespace eng {

Bone* Bone::create(Armature* armature, std::shared_ptr<const ArmatureData> data,
                   const BoneData* boneData, Bone* parent) {
    auto* bone = new Bone();
    return autoreleaseIfInitialised(bone, bone->init(armature, std::move(data), boneData, parent));
}

bool Bone::init(Armature* armature, std::shared_ptr<const ArmatureData> data,
                const BoneData* boneData, Bone* parent) {
    if (!boneData)
        return false;
    m_armature = armature;
    // The child retains its parent because getNodeToArmatureTransform walks up through it; the
    // destructor releases it.
    assignRetained(m_parent, parent);
    // m_boneData points into this data, so the shared pointer must be held as long as the bone
    // lives.
    m_data = std::move(data);
    m_boneData = boneData;
    for (size_t i = 0; i < boneData->displays.size(); ++i)
        addDisplay(boneData->displays[i], static_cast<int>(i));
    // Forced, so that the first display is set up even if its index equals the initial
    // m_currentIndex.
    changeDisplayWithIndex(boneData->displayIndex, true);
    return true;
}

Bone::~Bone() {
    for (Node* display : m_displays)
        releaseDisplay(display);
    safeRelease(m_parent);
}

void Bone::releaseDisplay(Node* display) {
    if (!display)
        return;
    // Others may still hold the skin after the release, so its link to this bone is cut. A skin
    // that has since been given to another bone keeps its link.
    auto* skin = dynamic_cast<Skin*>(display);
    if (skin && skin->getBone() == this)
        skin->setBone(nullptr);
    display->release();
}

TransformData Bone::getLocalPose() const {
    return m_boneData->combinedWith(m_tween);
}

Mat4 Bone::getNodeToArmatureTransform() const {
    const Mat4 local = getLocalPose().toMatrix();
    // Recurses to the root. The parent stands on the left, so a point goes through the bone's own
    // pose first and then through each ancestor's.
    return m_parent ? m_parent->getNodeToArmatureTransform() * local : local;
}

Node* Bone::getDisplayRenderNode() const {
    return m_currentIndex >= 0 ? m_displays[m_currentIndex] : nullptr;
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    // -1 is valid and means that nothing is shown; an index out of range leaves the current
    // display as it is.
    if (index < -1 || index >= static_cast<int>(m_displays.size())) {
        logWarn("Bone '%s': no display %d (it has %zu)", getName().c_str(), index,
                m_displays.size());
        return;
    }
    if (index == m_currentIndex && !force)
        return;
    m_currentIndex = index;
    if (Node* display = getDisplayRenderNode())
        display->setVisible(true);
}

void Bone::addDisplay(Node* display, int index) {
    if (index < 0) {
        logWarn("Bone '%s': display index %d is negative", getName().c_str(), index);
        return;
    }
    // Retained before the old display is released, so that putting the same node into its slot
    // again cannot destroy it.
    if (display) {
        display->retain();
        if (auto* skin = dynamic_cast<Skin*>(display))
            skin->setBone(this);
    }
    if (index < static_cast<int>(m_displays.size())) {
        Node* old = m_displays[index];
        m_displays[index] = display;
        // For the same node only the extra reference is dropped; releaseDisplay would also cut the
        // skin link that was just set.
        if (old != display)
            releaseDisplay(old);
        else if (old)
            old->release();
    } else {
        // An index past the end appends: index 7 with 2 displays lands in slot 2.
        m_displays.push_back(display);
    }
}

void Bone::addDisplay(const DisplayData& data, int index) {
    Skin* skin = nullptr;
    if (data.type == DisplayType::Image) {
        skin = Skin::createWithSpriteFrameName(data.name);
        if (skin)
            skin->setSkinData(data.transform);
        else
            logWarn("Bone '%s': display picture '%s' is missing", getName().c_str(),
                    data.name.c_str());
    }
    // A null skin is added as well, so an empty or missing picture fills its slot and the indices
    // in the data still match.
    addDisplay(skin, index);
}

void Bone::updateDisplayTransform() {
    Node* display = getDisplayRenderNode();
    // Skins are left out because they know their bone through setBone; other nodes need the bone's
    // transform handed to them.
    if (!display || dynamic_cast<Skin*>(display))
        return;
    const Mat4 transform = getNodeToArmatureTransform();
    display->setAdditionalTransform(&transform);
}

void Bone::visitDisplay(Renderer* renderer, const Mat4& armatureTransform, uint8_t opacity,
                        const Color3B& color) {
    Node* display = getDisplayRenderNode();
    if (!display)
        return;
    // The product is computed as int, so it does not overflow a byte: 128 * 128 / 255 gives 64,
    // and 255 leaves the other factor unchanged.
    const uint8_t shownOpacity = static_cast<uint8_t>(opacity * m_tween.opacity / 255);
    const Color3B shownColor{static_cast<uint8_t>(color.r * m_tween.color.r / 255),
                             static_cast<uint8_t>(color.g * m_tween.color.g / 255),
                             static_cast<uint8_t>(color.b * m_tween.color.b / 255)};
    // The display's own opacity and colour (set by the game or its actions) are multiplied
    // by the bone's, as a child's are by a cascading parent's.
    display->updateDisplayedOpacity(shownOpacity);
    display->updateDisplayedColor(shownColor);
    display->visit(renderer, armatureTransform);
}

void Bone::detachFromArmature() {
    m_armature = nullptr;
}

// The check keeps a display that is already running from being entered twice.
void enterBoneDisplay(Node* display) {
    if (!display->isRunning())
        display->onEnter();
}

}  // namespace eng
