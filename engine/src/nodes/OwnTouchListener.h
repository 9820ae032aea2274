#pragma once
// The one-touch listener a node registers for itself and whose handlers stay callable from
// outside, so an owner can remove the listener and forward touches instead.

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"

namespace eng {

/// A swallowing listener calling `owner`'s onTouchBegan/Moved/Ended/Cancelled.
template <class Owner>
EventListenerTouchOneByOne* createOwnTouchListener(Owner* owner) {
    return createTouchListener(owner, true, &Owner::onTouchBegan, &Owner::onTouchMoved,
                               &Owner::onTouchEnded, &Owner::onTouchCancelled);
}

/// Registers `listener` on `node` with scene-graph priority, or removes it. Safe to repeat, and
/// after someone else removed the listener through the dispatcher.
inline void setOwnTouchListenerRegistered(EventListener* listener, Node* node, bool registered) {
    EventDispatcher* dispatcher = node->getEventDispatcher();
    dispatcher->removeEventListener(listener);
    if (registered)
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
}

}  // namespace eng
