/*
 * Keeps the registered listeners and delivers touch, keyboard and custom events to them. A new
 * listener joins m_listeners at once, or waits in m_pendingListeners while m_dispatchDepth is
 * above zero. dispatchEvent picks a route by event type; listenersInOrder then takes a retained
 * snapshot of the live, matching listeners, and isLive is asked again before a callback because
 * earlier ones can remove or pause listeners. Touches have a second stage: a listener that returns
 * true for BEGAN is stored in m_touchClaims under the touch id, and later phases go to those
 * claimers instead of the full list.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/events/Touch.h"

namespace eng {

namespace {

bool listensTo(const EventListener* listener, const Event& event) {
    switch (event.getType()) {
        case Event::Type::TOUCH:
            return listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE;
        case Event::Type::KEYBOARD:
            return listener->getType() == EventListener::Type::KEYBOARD;
        case Event::Type::CUSTOM:
            // The listener's type is tested before the cast, and && keeps it that way. Custom
            // events match on the exact name, case included.
            return listener->getType() == EventListener::Type::CUSTOM &&
                   static_cast<const EventListenerCustom*>(listener)->getEventName() ==
                       static_cast<const EventCustom&>(event).getEventName();
    }
    return false;
}

// Lower numbers come first, and the stable sort keeps equal priorities in the order they were
// added: 5, 1, 5 becomes 1 followed by the two 5s in their old order.
void sortByFixedPriority(std::vector<EventListener*>& listeners) {
    std::stable_sort(listeners.begin(), listeners.end(),
                     [](const EventListener* a, const EventListener* b) {
                         return a->getFixedPriority() < b->getFixedPriority();
                     });
}

// Scene-graph listeners front-most node first; on one node, the latest added first.
std::vector<EventListener*> sortBySceneGraph(const SceneGraph& graph,
                                             const std::vector<EventListener*>& inAddOrder) {
    const SceneGraph::DrawOrder order = graph.drawOrder();
    std::vector<std::pair<int, EventListener*>> ranked;
    // Walking backwards puts later additions first, and the stable sort below keeps that for equal
    // ranks. If A, C, B were added, with A and B on a node ranked 3 and C on one ranked 7, ranked
    // starts as B, C, A and ends as C, B, A.
    for (auto it = inAddOrder.rbegin(); it != inAddOrder.rend(); ++it) {
        auto found = order.find((*it)->getAssociatedNode());
        // A listener whose node has no place in the draw order is left out of this delivery but
        // stays registered.
        if (found != order.end())
            ranked.emplace_back(found->second, *it);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<EventListener*> sorted;
    for (const auto& entry : ranked)
        sorted.push_back(entry.second);
    return sorted;
}

}  // namespace

// Listeners kept alive by other owners end up with registration NONE, so they can be added again.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// ---------------------------------------------------------------------------------------------
// Registration

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logWarn("EventDispatcher: scene-graph listener needs a listener and a node");
        return;
    }
    // NONE is the one state that permits adding, which keeps a listener from being registered
    // twice. To change its node or priority, remove it first.
    if (listener->m_registration != EventListener::Registration::NONE) {
        logWarn("EventDispatcher: listener already added; ignored");
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    // A listener on a node that is not running starts paused; Node::onEnter wakes it through
    // resumeEventListenersForTarget.
    listener->m_paused = !m_sceneGraph.isRunning(node);
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        logWarn("EventDispatcher: null listener");
        return;
    }
    // Negative priorities run before the scene-graph listeners and positive ones after them, so 0
    // has no place in either group.
    if (priority == 0) {
        logWarn("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; ignored");
        return;
    }
    if (listener->m_registration != EventListener::Registration::NONE) {
        logWarn("EventDispatcher: listener already added; ignored");
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    // Without a node there is no onEnter to resume this listener, so it has to start unpaused.
    listener->m_paused = false;
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // create returns null for an empty name or callback, and the caller gets that null back.
    // Priority 1 places the listener after the scene-graph ones.
    if (listener)
        addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// A listener added from a callback gets no events, nested ones included, until the outermost
// delivery has ended. This also keeps m_listeners from growing while a delivery is under way.
void EventDispatcher::registerListener(EventListener* listener) {
    if (m_dispatchDepth > 0) {
        listener->m_registration = EventListener::Registration::PENDING;
        m_pendingListeners.pushBack(listener);
    } else {
        listener->m_registration = EventListener::Registration::ACTIVE;
        m_listeners.pushBack(listener);
    }
}

void EventDispatcher::addPendingListeners() {
    // The move has to leave m_pendingListeners empty, or the next call would add the same
    // listeners a second time.
    RefVector<EventListener> pending = std::move(m_pendingListeners);
    for (EventListener* listener : pending) {
        listener->m_registration = EventListener::Registration::ACTIVE;
        m_listeners.pushBack(listener);
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) {
        logWarn("EventDispatcher::removeEventListener: null listener");
        return;
    }
    // Removing a listener twice, or one that was never added, does nothing and logs nothing.
    if (listener->m_registration == EventListener::Registration::NONE)
        return;
    unregisterListener(listener);
}

void EventDispatcher::unregisterListener(EventListener* listener) {
    listener->retain();  // the lists may hold the last references
    // This also ends the listener's part in a delivery under way: the snapshot still holds it, but
    // isLive now fails.
    listener->m_registration = EventListener::Registration::NONE;
    listener->m_node = nullptr;
    m_listeners.eraseObject(listener);
    m_pendingListeners.eraseObject(listener);
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        auto* touchListener = static_cast<TouchListener*>(listener);
        // A removed listener gets no further phases of the touches it had claimed, and no cancel
        // call either. An entry without claimers is erased, which also drops its reference to the
        // touch.
        for (auto it = m_touchClaims.begin(); it != m_touchClaims.end();) {
            it->second.claimers.eraseObject(touchListener);
            it = it->second.claimers.empty() ? m_touchClaims.erase(it) : std::next(it);
        }
    }
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOfTarget(node, recursive,
                            [this](EventListener* listener) { unregisterListener(listener); });
}

void EventDispatcher::removeAllEventListeners() {
    // unregisterListener erases from both lists, so the loop runs over a separate, retained copy.
    RefVector<EventListener> all = m_listeners;
    for (EventListener* listener : m_pendingListeners)
        all.pushBack(listener);
    for (EventListener* listener : all)
        unregisterListener(listener);
    m_touchClaims.clear();
}

// Paused listeners keep their registration and their touch claims. A phase that arrives while they
// are paused is skipped, not saved for later.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOfTarget(node, recursive,
                            [](EventListener* listener) { listener->m_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOfTarget(node, recursive,
                            [](EventListener* listener) { listener->m_paused = false; });
}

// Matching listeners are collected first and handled afterwards, because unregisterListener edits
// the lists being scanned. Pending listeners are included, so one added during a delivery can be
// paused or removed before it has received anything.
void EventDispatcher::forEachListenerOfTarget(Node* node, bool recursive,
                                              const std::function<void(EventListener*)>& apply) {
    if (!node) {
        logWarn("EventDispatcher: null target node");
        return;
    }
    const std::vector<const Node*> subtree = m_sceneGraph.subtree(node, recursive);
    const std::unordered_set<const Node*> targets(subtree.begin(), subtree.end());
    RefVector<EventListener> matching;
    for (const RefVector<EventListener>* list : {&m_listeners, &m_pendingListeners}) {
        for (EventListener* listener : *list) {
            if (targets.count(listener->m_node))
                matching.pushBack(listener);
        }
    }
    for (EventListener* listener : matching)
        apply(listener);
}

// ---------------------------------------------------------------------------------------------
// Dispatch

bool EventDispatcher::isLive(const EventListener* listener) {
    return listener->m_registration == EventListener::Registration::ACTIVE && !listener->m_paused;
}

// Orders the listeners for one event: negative fixed priorities, then scene-graph listeners, then
// positive ones. Fixed priorities 2, -1 and 1 plus one listener on a node give -1, the node's
// listener, 1, 2. The result holds references, so a listener removed by a callback remains a valid
// object until the delivery is over.
RefVector<EventListener> EventDispatcher::listenersInOrder(const Event& event) {
    std::vector<EventListener*> below, sceneGraph, above;
    for (EventListener* listener : m_listeners) {
        if (!isLive(listener) || !listensTo(listener, event))
            continue;
        if (listener->m_node) {
            sceneGraph.push_back(listener);
        } else {
            (listener->m_fixedPriority < 0 ? below : above).push_back(listener);
        }
    }
    sortByFixedPriority(below);
    sortByFixedPriority(above);
    RefVector<EventListener> ordered;
    for (EventListener* listener : below)
        ordered.pushBack(listener);
    // Avoids building the draw order when no scene-graph listener matched.
    if (!sceneGraph.empty()) {
        for (EventListener* listener : sortBySceneGraph(m_sceneGraph, sceneGraph))
            ordered.pushBack(listener);
    }
    for (EventListener* listener : above)
        ordered.pushBack(listener);
    return ordered;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) {
        logWarn("EventDispatcher::dispatchEvent: null event");
        return;
    }
    // Suspension holds back touch and keyboard events; custom events still go through.
    if (isInputSuspended() && event->getType() != Event::Type::CUSTOM)
        return;
    // Callbacks may dispatch events of their own, so this is a count and not a flag. Pending
    // listeners join when the outermost call brings it back to zero.
    ++m_dispatchDepth;
    switch (event->getType()) {
        case Event::Type::TOUCH:
            dispatchTouchEvent(static_cast<EventTouch&>(*event));
            break;
        case Event::Type::KEYBOARD:
            dispatchKeyboardEvent(static_cast<EventKeyboard&>(*event));
            break;
        case Event::Type::CUSTOM:
            dispatchCustom(static_cast<EventCustom&>(*event));
            break;
    }
    event->m_currentTarget = nullptr;
    if (--m_dispatchDepth == 0)
        addPendingListeners();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack for the length of this call, so listeners must not keep the
    // pointer they are given.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    // BEGAN needs the full ordered list; the other phases find their receivers in m_touchClaims.
    const bool began = event.getEventCode() == EventTouch::EventCode::BEGAN;
    // The order is fixed when the event starts; callbacks may reorder the tree.
    const RefVector<EventListener> listeners =
        began ? listenersInOrder(event) : RefVector<EventListener>();
    for (Touch* touch : event.getTouches()) {
        if (!touch) {
            logWarn("EventDispatcher: touch event with a null touch");
            continue;
        }
        if (began) {
            dispatchTouchBegan(event, touch, listeners);
        } else {
            dispatchTouchUpdate(event, touch);
        }
        if (event.isStopped())
            break;
    }
}

// Offers a new touch to the listeners in order until one of them claims and swallows it, or the
// event is stopped. If A claims without swallowing, B claims and swallows, and C comes last, the
// claimers are A and B, and C is not asked.
void EventDispatcher::dispatchTouchBegan(EventTouch& event, Touch* touch,
                                         const RefVector<EventListener>& listeners) {
    // A touch id that goes down again without ending drops its old claims.
    m_touchClaims.erase(touch->getId());
    for (EventListener* listener : listeners) {
        if (!isLive(listener))
            continue;
        auto* touchListener = static_cast<TouchListener*>(listener);
        if (!touchListener->onTouchBegan) {
            // The flag limits the warning to one per listener instead of one per touch.
            if (!touchListener->m_reportedMissingBegan) {
                logWarn("EventDispatcher: touch listener without onTouchBegan is skipped");
                touchListener->m_reportedMissingBegan = true;
            }
            continue;
        }
        event.m_currentTarget = listener->m_node;
        const bool claimed = touchListener->onTouchBegan(touch, &event);
        // The callback may have removed its own listener. A claim stored after that would escape
        // the clearing in unregisterListener.
        if (claimed && listener->m_registration == EventListener::Registration::ACTIVE) {
            TouchClaim& claim = m_touchClaims[touch->getId()];
            // The claim holds a reference to the touch because cancelClaimedTouches needs the
            // object later, outside the event that brought it.
            claim.touch = RefPtr<Touch>(touch);
            claim.claimers.pushBack(touchListener);
        }
        if (event.isStopped() || (claimed && touchListener->isSwallowTouches()))
            break;
    }
}

// Sends a move, end or cancel to the claimers in the order they claimed. A touch that nobody
// claimed has no entry and is dropped.
void EventDispatcher::dispatchTouchUpdate(EventTouch& event, Touch* touch) {
    const int id = touch->getId();
    auto found = m_touchClaims.find(id);
    if (found == m_touchClaims.end())
        return;
    // A copy: callbacks may remove claimers, which then get nothing more.
    const RefVector<TouchListener> claimers = found->second.claimers;
    const bool finishes = event.getEventCode() != EventTouch::EventCode::MOVED;
    // A finishing touch leaves the claims first, so a callback that takes the claimed touches
    // back (a box opened on a release) does not cancel the touch it is answering.
    if (finishes)
        m_touchClaims.erase(found);
    // The handler is chosen once, as a pointer to member, and applied to each claimer in the loop.
    // MOVED is the default case.
    std::function<void(Touch*, Event*)> TouchListener::*handler = &TouchListener::onTouchMoved;
    if (event.getEventCode() == EventTouch::EventCode::ENDED) {
        handler = &TouchListener::onTouchEnded;
    } else if (event.getEventCode() == EventTouch::EventCode::CANCELLED) {
        handler = &TouchListener::onTouchCancelled;
    }
    for (TouchListener* listener : claimers) {
        if (!isLive(listener))
            continue;
        event.m_currentTarget = listener->m_node;
        // A claimer without this handler gets no call, but its swallow setting below still counts.
        if (listener->*handler)
            (listener->*handler)(touch, &event);
        if (event.isStopped() || listener->isSwallowTouches())
            break;
        // A move whose touch a callback took back goes no further.
        if (!finishes && m_touchClaims.count(id) == 0)
            break;
    }
}

// Suspensions nest: after two calls here, one resumeInput still leaves input held. The first call
// alone cancels the claimed touches, since no new ones can begin while the count is above zero.
void EventDispatcher::suspendInput() {
    if (m_inputSuspensions++ == 0)
        cancelClaimedTouches();
}

void EventDispatcher::resumeInput() {
    // An unmatched call must not lower the count, or a later suspendInput would start from the
    // wrong value.
    if (m_inputSuspensions == 0) {
        logWarn("EventDispatcher::resumeInput: input is not suspended");
        return;
    }
    --m_inputSuspensions;
}

void EventDispatcher::cancelClaimedTouches() {
    RefVector<Touch> touches;  // cancelling edits the claims
    for (const auto& entry : m_touchClaims)
        touches.pushBack(entry.second.touch.get());
    // This path goes around dispatchEvent, which turns touch events away during a suspension, so
    // it keeps the depth itself. Listeners added by a cancel handler therefore wait as usual.
    ++m_dispatchDepth;
    for (Touch* touch : touches) {
        // A separate event for each touch means that a handler stopping one cancel does not hold
        // back the others.
        EventTouch cancel(EventTouch::EventCode::CANCELLED, {touch});
        cancel.m_withdrawal = true;
        dispatchTouchUpdate(cancel, touch);
    }
    if (--m_dispatchDepth == 0)
        addPendingListeners();
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard& event) {
    // The loop keeps the returned snapshot alive until it ends, so the listener and the handler
    // reference taken from it outlast a removal by the callback.
    for (EventListener* listener : listenersInOrder(event)) {
        if (!isLive(listener))
            continue;
        auto* keyListener = static_cast<EventListenerKeyboard*>(listener);
        const auto& handler =
            event.isPressed() ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        event.m_currentTarget = listener->m_node;
        if (handler)
            handler(event.getKeyCode(), &event);
        if (event.isStopped())
            break;
    }
}

void EventDispatcher::dispatchCustom(EventCustom& event) {
    for (EventListener* listener : listenersInOrder(event)) {
        if (!isLive(listener))
            continue;
        event.m_currentTarget = listener->m_node;
        // The callback needs no test here, because EventListenerCustom::create refuses an empty
        // one.
        static_cast<EventListenerCustom*>(listener)->m_callback(&event);
        if (event.isStopped())
            break;
    }
}

}  // namespace eng
