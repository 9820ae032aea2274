/*
 * Draws a two-state box as a background with a cross on top, and flips its state when a touch is
 * released inside. The background picture passes its size on to the widget, and both layers are
 * stretched over the whole content box.
 */
#include "engine/ui/CheckBox.h"

#include "engine/nodes/Sprite.h"
#include "ui/Picture.h"

namespace eng::ui {

CheckBox* CheckBox::create() {
    return createWithInit<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross) {
    CheckBox* box = create();
    if (box) {
        box->loadTextureBackGround(background);
        box->loadTextureFrontCross(cross);
    }
    return box;
}

bool CheckBox::init() {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

CheckBox::~CheckBox() {
    safeRelease(m_background);
    safeRelease(m_backgroundSelected);
    safeRelease(m_cross);
}

void CheckBox::loadTextureBackGround(const std::string& path) {
    if (replacePicture(m_background, path, getName()))
        adaptToPictureSize(m_background->getContentSize());
}

void CheckBox::loadTextureBackGroundSelected(const std::string& path) {
    replacePicture(m_backgroundSelected, path, getName());
}

void CheckBox::loadTextureFrontCross(const std::string& path) {
    replacePicture(m_cross, path, getName());
}

void CheckBox::onReleasedInside() {
    // The state flips before the callback runs, so a callback that reads it sees the new value.
    m_selected = !m_selected;
    if (m_eventCallback) {
        // The local copy keeps the running function alive if the callback replaces or clears
        // m_eventCallback.
        const EventCallback callback = m_eventCallback;
        callback(this, m_selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

void CheckBox::draw(Renderer* renderer, const Mat4& transform) {
    const Rect box(Vec2(), getContentSize());
    // The selected background shows while the box is highlighted, not while it is checked; without
    // that picture the normal one stays.
    Sprite* background =
        isHighlighted() && m_backgroundSelected ? m_backgroundSelected : m_background;
    if (background)
        drawPart(background, renderer, transform, box, getDisplayedColor());
    if (m_selected && m_cross)
        drawPart(m_cross, renderer, transform, box, getDisplayedColor());
}

}  // namespace eng::ui
