/*
 * Menu entries: a node with an enabled flag, a selected flag and a callback, and a variant that
 * shows one of up to three image nodes. The sprite variant lets the base class change the state
 * first and then picks the visible image from it. Image changes go through replaceImage, which
 * keeps a reference in the slot besides the one the parent holds on its child.
 */
#include "engine/nodes/MenuItem.h"

#include "engine/core/Log.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// MenuItem

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    return autoreleaseIfInitialised(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::init() {
    return initWithCallback({});
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    m_callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback)
        return;
    // The callback may remove the item (or the whole menu) from the tree.
    retain();
    // Running a copy keeps the function object intact even if m_callback changes during the call.
    const Callback callback = m_callback;
    callback(this);
    release();
}

void MenuItem::selected() {
    m_selected = true;
}

void MenuItem::unselected() {
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // The point goes through the inverse world transform, so the hit area follows the item's
    // position, scale and rotation. The rectangle starts at the local origin whatever the anchor
    // is.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

// ---------------------------------------------------------------------------------------------
// MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Callback callback) {
    return create(normalImage, selectedImage, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       Callback callback) {
    auto* item = new MenuItemSprite();
    return autoreleaseIfInitialised(
        item, item->initWithImages(normalImage, selectedImage, disabledImage, std::move(callback)));
}

// Gives back the slots' own references; the child list releases its references separately.
MenuItemSprite::~MenuItemSprite() {
    safeRelease(m_normalImage);
    safeRelease(m_selectedImage);
    safeRelease(m_disabledImage);
}

bool MenuItemSprite::initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                    Callback callback) {
    if (!normalImage) {
        logWarn("MenuItemSprite::create: a normal image is required");
        return false;
    }
    if (!initWithCallback(std::move(callback)))
        return false;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) {
        logWarn("MenuItemSprite::setNormalImage: null image refused");
        return;
    }
    replaceImage(m_normalImage, image);
    setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(m_disabledImage, image);
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the same image again must stop here, or the duplicate test below would refuse it
    // with a warning.
    if (image == slot)
        return;
    if (image && (image == m_normalImage || image == m_selectedImage || image == m_disabledImage)) {
        logWarn("MenuItemSprite: one node cannot serve as two images; ignored");
        return;
    }
    if (slot)
        removeChild(slot, true);  // nothing when the node has moved to another item
    // The slot has to take its reference before the image leaves its former parent, which may hold
    // the last one.
    assignRetained(slot, image);
    if (image) {
        // An icon reused for a new item leaves the item it was shown in before.
        image->removeFromParentAndCleanup(false);
        // With anchor and position at zero, the image's origin falls on the item's local origin,
        // where the rectangle in containsWorldPoint starts.
        image->setAnchorPoint(Vec2());
        image->setPosition(Vec2());
        addChild(image);
    }
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Falls back to the normal image when the wanted one is missing. Disabled takes precedence over
// selected: an item that is both, with no disabled image, shows the normal one.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normalImage;
    if (!isEnabled() && m_disabledImage)
        shown = m_disabledImage;
    else if (isEnabled() && isSelected() && m_selectedImage)
        shown = m_selectedImage;
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage}) {
        // A slot can still hold an image that has moved to another item, and that item now decides
        // its visibility.
        if (image && image->getParent() == this)
            image->setVisible(image == shown);
    }
}

}  // namespace eng
