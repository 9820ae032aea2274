#pragma once
// The event dispatcher: keeps the registered listeners and delivers events to them in order.

#include <functional>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/SceneGraph.h"
#include "engine/events/Touch.h"

namespace eng {

class Node;

/// Delivers events to listeners in this order: fixed priorities below zero (ascending), then
/// listeners attached to nodes of the running scene, front-most node first (several on one node:
/// the latest added first), then fixed priorities above zero (ascending). Listeners that are
/// paused or attached to a node outside the running scene receive nothing.
///
/// Adding and removing listeners from inside a callback is safe. A removal takes effect at once,
/// even for the event being delivered; an addition takes effect when the outermost dispatch
/// returns, so the new listener does not see the current event.
///
/// The director owns one: `EngineServices::get()->getEventDispatcher()`.
class EventDispatcher : public Ref {
public:
    /// Scene-graph listeners are ordered, paused and found by target through `sceneGraph`.
    explicit EventDispatcher(const SceneGraph& sceneGraph) : m_sceneGraph(sceneGraph) {}

    /// Attaches `listener` (retained) to `node`; it is paused while the node is not running.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers `listener` (retained) with a nonzero priority; lower priorities come first.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// Registers a custom listener with fixed priority 1 and returns it (null on bad input).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    /// Removes the listeners attached to `node` (and to its descendants when recursive).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    /// Pauses the listeners attached to `node` (and its descendants when recursive).
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    /// Delivers `event` synchronously to the listeners of its type.
    void dispatchEvent(Event* event);
    /// Delivers an `EventCustom` named `eventName` carrying `userData`.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    /// Holds player input back (a scene change is under way): touches and keys are dropped
    /// while custom events still go out. Suspending cancels every claimed touch, so a pressed
    /// button or a dragged tool lets go instead of waiting for an end that will not come.
    /// Suspensions nest; input flows again once each has been resumed.
    void suspendInput();
    void resumeInput();
    bool isInputSuspended() const { return m_inputSuspensions > 0; }
    /// Takes back every claimed touch: its claimers get a cancel marked as a withdrawal, and
    /// the finger's later moves and release reach nobody. A box that opens over the screen
    /// calls this, so a press that began before it cannot complete under it.
    void cancelClaimedTouches();

    /// Registered listeners, including those waiting to join after the current dispatch.
    size_t listenerCount() const { return m_listeners.size() + m_pendingListeners.size(); }

protected:
    ~EventDispatcher() override;

private:
    using TouchListener = EventListenerTouchOneByOne;

    /// Registered, enabled and not paused.
    static bool isLive(const EventListener* listener);
    void registerListener(EventListener* listener);
    void unregisterListener(EventListener* listener);
    void addPendingListeners();
    /// Live listeners for `event`, in delivery order.
    RefVector<EventListener> listenersInOrder(const Event& event);
    void dispatchTouchEvent(EventTouch& event);
    void dispatchTouchBegan(EventTouch& event, Touch* touch,
                            const RefVector<EventListener>& listeners);
    void dispatchTouchUpdate(EventTouch& event, Touch* touch);
    void dispatchKeyboardEvent(EventKeyboard& event);
    void dispatchCustom(EventCustom& event);
    /// Calls `apply` on every listener of `node` (and its descendants when recursive).
    void forEachListenerOfTarget(Node* node, bool recursive,
                                 const std::function<void(EventListener*)>& apply);

    const SceneGraph& m_sceneGraph;
    RefVector<EventListener> m_listeners;
    RefVector<EventListener> m_pendingListeners;
    /// A claimed touch (kept so that it can be cancelled) and the listeners that claimed it, in
    /// the order they claimed it.
    struct TouchClaim {
        RefPtr<Touch> touch;
        RefVector<TouchListener> claimers;
    };
    std::map<int, TouchClaim> m_touchClaims;
    int m_inputSuspensions = 0;
    int m_dispatchDepth = 0;
};

}  // namespace eng
