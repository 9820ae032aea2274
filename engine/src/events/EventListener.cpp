/*
 * Factories for the touch, keyboard and custom listeners, which hand back autoreleased objects: a
 * caller that wants to keep one must retain it or register it before the autorelease pool drains.
 */
#include "engine/events/EventListener.h"

#include "engine/core/Log.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    // Both arguments are checked before anything is allocated, so a refused call has nothing to
    // release.
    if (eventName.empty()) {
        logWarn("EventListenerCustom::create: empty event name");
        return nullptr;
    }
    if (!callback) {
        logWarn("EventListenerCustom::create: no callback for '%s'", eventName.c_str());
        return nullptr;
    }
    auto* listener = new EventListenerCustom(eventName, std::move(callback));
    listener->autorelease();
    return listener;
}

}  // namespace eng
