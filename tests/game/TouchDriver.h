/*
 * Drives the engine's input path by building touch and key events on the stack and handing them
 * straight to the shared director's dispatcher. The touch methods go through one sender that moves
 * the single stored touch to the new point first. A gesture has to be sent in order, beginning
 * with a press.
 */
#pragma once
// Sends touches and keys through the director's event dispatcher, as the platform view does.

#include "engine/core/Types.h"
#include "engine/director/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace salon::test {

/// One finger, kept for the driver's life.
class TouchDriver {
public:
    // The retain is matched by the release in the destructor; copying is deleted because two
    // drivers would release the same touch twice.
    TouchDriver() : m_touch(eng::Touch::create()) { m_touch->retain(); }
    ~TouchDriver() { m_touch->release(); }
    TouchDriver(const TouchDriver&) = delete;
    TouchDriver& operator=(const TouchDriver&) = delete;

    // Id 0 is reused for each send, so press, moves and release belong to one finger.
    void send(eng::EventTouch::EventCode code, const eng::Vec2& at) {
        m_touch->setTouchInfo(0, at.x, at.y);
        eng::EventTouch event(code, {m_touch});
        dispatcher()->dispatchEvent(&event);
    }
    void down(const eng::Vec2& at) { send(eng::EventTouch::EventCode::BEGAN, at); }
    void move(const eng::Vec2& at) { send(eng::EventTouch::EventCode::MOVED, at); }
    void up(const eng::Vec2& at) { send(eng::EventTouch::EventCode::ENDED, at); }
    void cancel(const eng::Vec2& at) { send(eng::EventTouch::EventCode::CANCELLED, at); }
    void tap(const eng::Vec2& at) {
        down(at);
        up(at);
    }

    /// Presses and releases the back key.
    static void backKey() {
        eng::EventKeyboard pressed(eng::KeyCode::BACK, true);
        dispatcher()->dispatchEvent(&pressed);
        eng::EventKeyboard released(eng::KeyCode::BACK, false);
        dispatcher()->dispatchEvent(&released);
    }

private:
    static eng::EventDispatcher* dispatcher() {
        return eng::Director::getInstance()->getEventDispatcher();
    }

    eng::Touch* m_touch;
};

}  // namespace salon::test
