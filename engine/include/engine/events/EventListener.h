#pragma once
// Listeners: the callbacks the event dispatcher calls, one kind per event type.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"

namespace eng {

class Node;

/// The base of every listener. A listener is registered with the event dispatcher either
/// attached to a node (ordered by where the node draws) or with a fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return m_type; }
    /// True while the listener's node is off the stage or paused.
    bool isPaused() const { return m_paused; }
    /// The node a scene-graph listener is attached to, or null.
    Node* getAssociatedNode() const { return m_node; }
    /// The fixed priority, or 0 for a scene-graph listener.
    int getFixedPriority() const { return m_fixedPriority; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    // Where the listener is in the dispatcher: waiting to join after a dispatch, or live.
    enum class Registration { NONE, PENDING, ACTIVE };

    Type m_type;
    bool m_paused = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    Registration m_registration = Registration::NONE;
};

/// Receives touches one at a time. A touch whose `onTouchBegan` returns true is claimed: its
/// moves, end or cancellation then go to this listener. A swallowing listener hides the touches
/// it claims from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    bool m_swallowTouches = false;
    bool m_reportedMissingBegan = false;
};

namespace detail {
// Keeps `Owner` from being deduced from a member pointer, so members of a base class fit.
template <class T>
struct NotDeduced {
    using type = T;
};
}  // namespace detail

/// A member function handling one touch phase: `bool` for the beginning, which claims the touch.
template <class Owner>
using TouchBeganMember = bool (detail::NotDeduced<Owner>::type::*)(Touch*, Event*);
template <class Owner>
using TouchPhaseMember = void (detail::NotDeduced<Owner>::type::*)(Touch*, Event*);

/// A new, unregistered one-by-one listener whose phases call `owner`'s member functions; a null
/// member leaves its phase without a handler. The owner must outlive the listener's
/// registration (a node's own listener is removed with the node).
template <class Owner>
EventListenerTouchOneByOne* createTouchListener(Owner* owner, bool swallow,
                                                TouchBeganMember<Owner> began,
                                                TouchPhaseMember<Owner> moved = nullptr,
                                                TouchPhaseMember<Owner> ended = nullptr,
                                                TouchPhaseMember<Owner> cancelled = nullptr) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [owner, began](Touch* touch, Event* event) {
        return (owner->*began)(touch, event);
    };
    auto call = [owner](TouchPhaseMember<Owner> phase) -> std::function<void(Touch*, Event*)> {
        if (!phase)
            return nullptr;
        return [owner, phase](Touch* touch, Event* event) { (owner->*phase)(touch, event); };
    };
    listener->onTouchMoved = call(moved);
    listener->onTouchEnded = call(ended);
    listener->onTouchCancelled = call(cancelled);
    return listener;
}

/// Receives key presses and releases.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

/// Receives the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    /// Null (after a log line) when the name is empty or the callback unset.
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return m_eventName; }

private:
    friend class EventDispatcher;

    EventListenerCustom(const std::string& eventName, std::function<void(EventCustom*)> callback)
        : EventListener(Type::CUSTOM), m_eventName(eventName), m_callback(std::move(callback)) {}

    std::string m_eventName;
    std::function<void(EventCustom*)> m_callback;
};

}  // namespace eng
