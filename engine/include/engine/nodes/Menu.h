#pragma once
// A layer of menu items that turns one finger at a time into item taps.

#include <vector>

#include "engine/nodes/Layer.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

/// Holds MenuItems as children and handles one touch at a time: the start selects the
/// enabled, visible item under the finger (front-most first); moving off it un-selects it and
/// moving onto another selects that one; lifting activates the selected item; a cancel
/// un-selects without activating. An item removed from the menu during the touch is not
/// activated. Its own swallowing touch listener drives the
/// `onTouch...` handlers; an owner can turn it off (`setTouchEnabled(false)`) and call them
/// itself. Children that are not MenuItems are drawn but never hit.
class Menu : public Layer {
public:
    static Menu* create();
    bool init() override;
    virtual bool initWithItems(const std::vector<MenuItem*>& items);

    /// Adds or removes the menu's own touch listener (on by default).
    void setTouchEnabled(bool enabled);

    /// Takes the touch when the menu is visible with its ancestors, not holding another touch,
    /// and an item lies under the finger; that item shows selected.
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    /// The item currently shown selected, or null.
    MenuItem* getSelectedItem() const { return m_selectedItem; }
    /// The enabled, visible item under a world point, or null.
    MenuItem* getItemForWorldPoint(const Vec2& worldPoint);

    void onExit() override;

    Menu() = default;

protected:
    ~Menu() override;

private:
    void select(MenuItem* item);
    /// Forgets the touch and un-selects the selected item.
    void finishTouch();

    EventListenerTouchOneByOne* m_touchListener = nullptr;
    Touch* m_trackedTouch = nullptr;
    MenuItem* m_selectedItem = nullptr;
};

}  // namespace eng
