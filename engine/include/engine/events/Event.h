#pragma once
// Events the dispatcher delivers: touches, keys and named custom events.

#include <string>
#include <vector>

namespace eng {

class Node;
class Touch;

/// The base of every event. Events are plain values, usually on the dispatching code's stack.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    virtual ~Event() = default;

    Type getType() const { return m_type; }
    /// Stops delivery to the listeners after the one being called.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    /// The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return m_currentTarget; }

protected:
    explicit Event(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

/// A change of one or more touches. The touches are not retained: they must outlive the
/// dispatch.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), m_code(code), m_touches(std::move(touches)) {}

    EventCode getEventCode() const { return m_code; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }
    /// A cancel the dispatcher sent on its own to take a claimed touch back while the finger
    /// is still down (input suspended, a modal box opened); the platform's cancels are not.
    bool isWithdrawal() const { return m_withdrawal; }

private:
    friend class EventDispatcher;

    EventCode m_code;
    std::vector<Touch*> m_touches;
    bool m_withdrawal = false;
};

/// Keys the game handles, with the platform's key code values.
enum class KeyCode { NONE = 0, BACK = 6, MENU = 15 };

/// A key going down or up.
class EventKeyboard : public Event {
public:
    using KeyCode = eng::KeyCode;

    EventKeyboard(KeyCode key, bool isPressed)
        : Event(Type::KEYBOARD), m_key(key), m_pressed(isPressed) {}

    KeyCode getKeyCode() const { return m_key; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_key;
    bool m_pressed;
};

/// A named event with an optional pointer the sender and the listeners agree on.
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name) : Event(Type::CUSTOM), m_name(name) {}

    const std::string& getEventName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

private:
    std::string m_name;
    void* m_userData = nullptr;
};

}  // namespace eng
