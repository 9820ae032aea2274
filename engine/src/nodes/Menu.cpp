/*
 * Follows one touch at a time over the menu's items. Its start selects the front-most usable item
 * beneath it, moves shift the selection, and its end activates the selected item, while a cancel,
 * disabling or leaving the stage just clears the state. The tracked touch and selected item are
 * retained while held.
 */
#include "engine/nodes/Menu.h"

#include "engine/events/Touch.h"
#include "engine/nodes/MenuItem.h"
#include "nodes/OwnTouchListener.h"

namespace eng {

Menu* Menu::create() {
    return createWithInit<Menu>();
}

bool Menu::init() {
    return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init())
        return false;
    for (MenuItem* item : items)
        addChild(item);
    m_touchListener = createOwnTouchListener(this);
    // Kept for the menu's lifetime, so setTouchEnabled can register it again after unregistering
    // it.
    m_touchListener->retain();
    setOwnTouchListenerRegistered(m_touchListener, this, true);
    return true;
}

Menu::~Menu() {
    safeRelease(m_selectedItem);
    safeRelease(m_trackedTouch);
    safeRelease(m_touchListener);
}

void Menu::setTouchEnabled(bool enabled) {
    setOwnTouchListenerRegistered(m_touchListener, this, enabled);
    if (!enabled)
        finishTouch();
}

MenuItem* Menu::getItemForWorldPoint(const Vec2& worldPoint) {
    sortAllChildren();
    const auto& children = getChildren().items();
    // Front-most first: the reverse of drawing order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // Hidden or disabled items are passed over, so an item behind one can be chosen.
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // The same touch object starting again means its earlier end never arrived.
    if (!touch || (m_trackedTouch && m_trackedTouch != touch) || !isVisibleWithAncestors())
        return false;
    MenuItem* item = getItemForWorldPoint(touch->getLocation());
    if (!item)
        return false;
    finishTouch();
    assignRetained(m_trackedTouch, touch);
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!touch || touch != m_trackedTouch)
        return;
    MenuItem* item = getItemForWorldPoint(touch->getLocation());
    // Off all items the selection becomes null, so ending there activates nothing; moving back
    // selects again.
    if (item != m_selectedItem)
        select(item);
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!touch || touch != m_trackedTouch)
        return;
    // The item's callback may remove the item or this menu from the tree.
    retain();
    // Held separately because finishTouch clears and releases m_selectedItem. Clearing before
    // activation lets the callback find the menu idle.
    MenuItem* item = m_selectedItem;
    if (item)
        item->retain();
    finishTouch();
    // Deselecting may already have taken the item out of this menu.
    if (item && item->getParent() == this)
        item->activate();
    safeRelease(item);
    release();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (!touch || touch != m_trackedTouch)
        return;
    finishTouch();
}

void Menu::select(MenuItem* item) {
    if (m_selectedItem)
        m_selectedItem->unselected();
    assignRetained(m_selectedItem, item);
    if (m_selectedItem)
        m_selectedItem->selected();
}

void Menu::finishTouch() {
    select(nullptr);
    safeRelease(m_trackedTouch);
}

void Menu::onExit() {
    // A touch in progress cannot end while the menu is off the stage.
    finishTouch();
    Layer::onExit();
}

}  // namespace eng
