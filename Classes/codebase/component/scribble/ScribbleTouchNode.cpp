/*
 * Turns single touches into paint calls on the inherited canvas: init() registers one listener,
 * its callbacks pass touch locations to the ScribbleNode::paint overloads, each behind its own
 * flag, and the destructor unregisters it.
 */
#include "codebase/component/scribble/ScribbleTouchNode.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

using namespace eng;

namespace {

// After the listeners ordered by scene position.
constexpr int kTouchPriority = 1;

}  // namespace

ScribbleTouchNode* ScribbleTouchNode::create(const Size& size) {
    return createWithInit<ScribbleTouchNode>(size);
}

bool ScribbleTouchNode::init(const Size& size) {
    if (!ScribbleNode::init(size))
        return false;
    EventListenerTouchOneByOne* listener =
        createTouchListener(this, true, &ScribbleTouchNode::touchBegan,
                            &ScribbleTouchNode::touchMoved, &ScribbleTouchNode::touchEnded);
    assignRetained(m_TouchListener, listener);
    getEventDispatcher()->addEventListenerWithFixedPriority(m_TouchListener, kTouchPriority);
    return true;
}

ScribbleTouchNode::~ScribbleTouchNode() {
    // Null when ScribbleNode::init failed. The listener calls into this object, so it has to be
    // unregistered before the node is gone.
    if (m_TouchListener) {
        getEventDispatcher()->removeEventListener(m_TouchListener);
        safeRelease(m_TouchListener);
    }
}

bool ScribbleTouchNode::touchBegan(Touch* touch, Event*) {
    if (!m_Enabled)
        return false;
    if (m_PaintOnBegan)
        paint(touch->getLocation());
    // Claimed even when no dab is painted here, so that the moves and the end still arrive.
    return true;
}

void ScribbleTouchNode::touchMoved(Touch* touch, Event*) {
    // The segment runs backwards: paint() leaves out its second point, here the previous location,
    // which the touch's earlier event had already reached.
    if (m_PaintOnMoved)
        paint(touch->getLocation(), touch->getPreviousLocation());
}

void ScribbleTouchNode::touchEnded(Touch* touch, Event*) {
    if (m_PaintOnEnded)
        paint(touch->getLocation());
}
