// Touches, keys and custom events: delivery order, claims and swallowing, pausing, and changes
// to the listeners while an event is being delivered.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Transition.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

using Journal = std::vector<std::string>;
using Code = EventTouch::EventCode;

// Gives each test a running scene on the shared director and checks afterwards that no listener
// stayed registered. A listener tied to a node is expected to go with its scene; fixed-priority
// ones have no node, so they are collected through addFixed and removed by hand. Handlers write to
// `journal`, and a test compares it with the exact sequence it expects.
class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Counted before the scene exists, so whatever the scene registers must also be gone at
        // the end.
        m_baselineListeners = dispatcher->listenerCount();
        scene = Scene::create();
        director->runWithScene(scene);
    }

    void TearDown() override {
        // The director lets go of the scene first. Some tests have removed their fixed listeners
        // already, so the loop below can ask for a removal a second time.
        director->reset();
        for (EventListener* listener : m_fixedListeners)
            dispatcher->removeEventListener(listener);
        if (m_customListener)
            dispatcher->removeEventListener(m_customListener);
        logs.stop();
        // Objects waiting in the pool are still referenced by it. They are released before the
        // count is compared, so anything that goes only with its last reference is gone by then.
        AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(dispatcher->listenerCount(), m_baselineListeners) << "listeners leaked";
    }

    // The parent keeps the node, so the pointer stays good while the node is in the tree. Nodes
    // with equal z are ordered by when they were added.
    Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // A touch listener that writes "<name>.<phase>" for every callback and claims the touch
    // when `claims` is set.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claims = true,
                                         bool swallows = false) {
        // The listener is only built here; the caller registers it. A test may replace single
        // handlers before or after that, as several below do.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name is copied into each handler, because the parameter is a reference that may end
        // with this call while the handlers run later.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name + ".began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) {
            journal.push_back(name + ".moved");
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) {
            journal.push_back(name + ".ended");
        };
        listener->onTouchCancelled = [this, name](Touch*, Event*) {
            journal.push_back(name + ".cancelled");
        };
        return listener;
    }

    // Registers the listener and also notes it for TearDown. A fixed listener added in another way
    // has to be removed by the test itself.
    void addFixed(EventListener* listener, int priority) {
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        m_fixedListeners.pushBack(listener);
    }

    // A test keeps the returned touch and sends it through all its phases, which preserves the
    // start point and the number. Two fingers in one test need different numbers.
    Touch* makeTouch(int id = 0, float x = 10.f, float y = 20.f) {
        Touch* touch = Touch::create();
        touch->setTouchInfo(id, x, y);
        return touch;
    }

    void send(Code code, std::vector<Touch*> touches) {
        // The event lives on the stack only for this call, which is enough because delivery
        // finishes before dispatchEvent returns. A handler must not keep the pointer.
        EventTouch event(code, std::move(touches));
        dispatcher->dispatchEvent(&event);
    }

    void send(Code code, Touch* touch) { send(code, std::vector<Touch*>{touch}); }

    Director* director = Director::getInstance();
    // Members are initialised in the order they are declared, so this has to stay below
    // `director`.
    EventDispatcher* dispatcher = director->getEventDispatcher();
    Scene* scene = nullptr;
    Journal journal;
    /// Captures log lines once a case starts it.
    test::LogCapture logs{false};
    // For a custom listener that a test leaves registered; TearDown removes it if it is set.
    EventListener* m_customListener = nullptr;

private:
    size_t m_baselineListeners = 0;
    RefVector<EventListener> m_fixedListeners;
};

// ---------------------------------------------------------------------------------------------
// Touch

TEST_F(EventsTest, TouchKeepsStartAndPreviousLocations) {
    Touch* touch = Touch::create();
    // The first position also becomes the start and the previous one, so a new touch has no delta.
    touch->setTouchInfo(3, 10, 20);
    EXPECT_EQ(touch->getStartLocation(), Vec2(10, 20));
    EXPECT_EQ(touch->getPreviousLocation(), Vec2(10, 20));
    EXPECT_EQ(touch->getDelta(), Vec2(0, 0));

    // After two moves the previous point is that of the last step, not the start: (18, 26) minus
    // (15, 30) gives the delta (3, -4), while the start stays at (10, 20).
    touch->setTouchInfo(3, 15, 30);
    touch->setTouchInfo(3, 18, 26);
    EXPECT_EQ(touch->getId(), 3);
    EXPECT_EQ(touch->getStartLocation(), Vec2(10, 20));
    EXPECT_EQ(touch->getPreviousLocation(), Vec2(15, 30));
    EXPECT_EQ(touch->getLocation(), Vec2(18, 26));
    EXPECT_EQ(touch->getDelta(), Vec2(3, -4));
}

// ---------------------------------------------------------------------------------------------
// Delivery order

struct NodeRow {
    // A parent's row must come before its children's, since the parent is looked up by name while
    // the tree is being built.
    std::string name;
    std::string parent;  // "" for the scene, "-" for a node outside the running scene
    int z;
};

struct ListenerRow {
    std::string name;
    std::string node;  // "" for a fixed-priority listener, "scene" for the scene itself
    // Read only when `node` is empty; a listener on a node takes its place from the tree.
    int priority;
};

struct OrderCase {
    const char* label;
    std::vector<NodeRow> nodes;
    std::vector<ListenerRow> listeners;
    // Names in the order in which the listeners are asked, front to back. Every handler declines
    // the touch, so all that can be reached appear.
    Journal expected;
};

TEST_F(EventsTest, TouchBeganFollowsPriorityAndDrawOrder) {
    // Negative priorities come first, then the scene graph, then positive ones. Within the graph
    // the node drawn last is asked first. In the subtree case q comes before c although c has z 5,
    // because z orders siblings only: q and p are equal, and q was added later, so it covers all
    // of p's subtree.
    const std::vector<OrderCase> cases = {
        {"fixed below zero, scene graph, fixed above zero",
         {{"a", "", 0}},
         {{"p5", "", 5}, {"a", "a", 0}, {"m3", "", -3}, {"m10", "", -10}, {"p2", "", 2}},
         {"m10", "m3", "a", "p2", "p5"}},
        {"later sibling is in front",
         {{"a", "", 0}, {"b", "", 0}},
         {{"a", "a", 0}, {"b", "b", 0}},
         {"b", "a"}},
        {"higher z is in front whatever the insertion order",
         {{"a", "", 2}, {"b", "", 1}},
         {{"b", "b", 0}, {"a", "a", 0}},
         {"a", "b"}},
        {"child above its parent",
         {{"p", "", 0}, {"c", "p", 0}},
         {{"p", "p", 0}, {"c", "c", 0}},
         {"c", "p"}},
        {"negative-z child below its parent",
         {{"p", "", 0}, {"c", "p", -1}},
         {{"c", "c", 0}, {"p", "p", 0}},
         {"p", "c"}},
        {"a later sibling covers an earlier sibling's subtree",
         {{"p", "", 0}, {"c", "p", 5}, {"q", "", 0}},
         {{"c", "c", 0}, {"q", "q", 0}, {"p", "p", 0}},
         {"q", "c", "p"}},
        {"scene behind its children",
         {{"a", "", 0}},
         {{"scene", "scene", 0}, {"a", "a", 0}},
         {"a", "scene"}},
        {"on one node the later-added listener first",
         {{"a", "", 0}},
         {{"first", "a", 0}, {"second", "a", 0}},
         {"second", "first"}},
        {"node outside the running scene is skipped",
         {{"a", "", 0}, {"orphan", "-", 0}},
         {{"orphan", "orphan", 0}, {"a", "a", 0}},
         {"a"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case builds its tree on a new scene; nodes left from the previous case would
        // otherwise be asked as well.
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
        // "scene" is entered beforehand so that a listener row can name it like any other node.
        std::map<std::string, Node*> nodes{{"scene", scene}};
        RefVector<Node> orphans;
        for (const NodeRow& row : c.nodes) {
            Node* node = Node::create();
            // An orphan has no parent to keep it, so the RefVector holds it for the length of the
            // case.
            if (row.parent == "-") {
                orphans.pushBack(node);
            } else {
                Node* parent = row.parent.empty() ? scene : nodes.at(row.parent);
                parent->addChild(node, row.z);
            }
            nodes[row.name] = node;
        }
        RefVector<EventListener> caseListeners;
        for (const ListenerRow& row : c.listeners) {
            Node* node = row.node.empty() ? nullptr : nodes.at(row.node);
            auto* listener = EventListenerTouchOneByOne::create();
            // `node` is null for a fixed listener, and the event's current target must then be
            // null too. Returning false leaves the touch unclaimed, so the next listener is asked.
            listener->onTouchBegan = [this, name = row.name, node](Touch*, Event* event) {
                EXPECT_EQ(event->getCurrentTarget(), node);
                journal.push_back(name);
                return false;
            };
            if (node) {
                dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
            } else {
                dispatcher->addEventListenerWithFixedPriority(listener, row.priority);
            }
            caseListeners.pushBack(listener);
        }
        // Resuming an orphan lifts its pause, so only its place outside the tree keeps it out.
        for (Node* orphan : orphans)
            orphan->resume();
        journal.clear();
        send(Code::BEGAN, makeTouch());
        EXPECT_EQ(journal, c.expected);
        // These were registered directly and not through addFixed, so TearDown does not know them.
        // A fixed one would also answer in the next case.
        for (EventListener* listener : caseListeners)
            dispatcher->removeEventListener(listener);
    }
}

// ---------------------------------------------------------------------------------------------
// Claims and swallowing

struct SwallowCase {
    const char* label;
    bool frontClaims;
    bool frontSwallows;
    bool backClaims;
    // The phase that finishes the touch; both a normal end and a cancel must reach the claimers
    // and drop their claims.
    Code last;
    Journal expected;
};

TEST_F(EventsTest, OnlyClaimersSeeTheRestOfATouch) {
    // The front listener has priority -1 and is asked before the back one at 1. Swallowing works
    // only together with a claim: in the third row the front declines, so the back is asked
    // despite the flag. Whoever declined sees none of the later phases.
    const std::vector<SwallowCase> cases = {
        // clang-format off
        {"claimed and swallowed",             true,  true,  true,  Code::ENDED,
           {"front.began", "front.moved", "front.ended"}},
        {"claimed without swallowing",        true,  false, true,  Code::ENDED,
           {"front.began", "back.began", "front.moved", "back.moved", "front.ended", "back.ended"}},
        {"declined by a swallowing listener", false, true,  true,  Code::ENDED,
           {"front.began", "back.began", "back.moved", "back.ended"}},
        {"claimed by the front only",         true,  false, false, Code::CANCELLED,
           {"front.began", "back.began", "front.moved", "front.cancelled"}},
        // clang-format on
    };
    for (const SwallowCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto* front = recorder("front", c.frontClaims, c.frontSwallows);
        auto* back = recorder("back", c.backClaims);
        addFixed(front, -1);
        addFixed(back, 1);
        journal.clear();
        // One Touch object serves all the phases, as the claims are made for a particular touch.
        Touch* touch = makeTouch();
        send(Code::BEGAN, touch);
        send(Code::MOVED, touch);
        send(c.last, touch);
        EXPECT_EQ(journal, c.expected);

        journal.clear();
        // This move has no new began before it. Nobody may hear it, because the ended or cancelled
        // above finished all claims.
        send(Code::MOVED, touch);
        EXPECT_TRUE(journal.empty()) << "the claim outlived the end of the touch";
        // The next case registers a new pair at the same priorities, so this one has to leave
        // first.
        dispatcher->removeEventListener(front);
        dispatcher->removeEventListener(back);
    }
}

// Records its phases; `ended` lives in the base, as a widget's handlers may.
struct PhaseBase : Node {
    // Set by the test before any touch is sent; the handlers write through it without checking.
    Journal* journal = nullptr;
    void ended(Touch*, Event*) { journal->push_back("ended"); }
};
// The middle class brings `began` and a virtual `moved`. Together with the inherited `ended` this
// tests handlers that sit at different levels of one class tree.
struct PhaseOwner : PhaseBase {
    bool began(Touch*, Event*) {
        journal->push_back("began");
        return true;
    }
    virtual void moved(Touch*, Event*) { journal->push_back("moved"); }
};
struct PhaseOverride : PhaseOwner {
    void moved(Touch*, Event*) override { journal->push_back("moved here"); }
};

TEST_F(EventsTest, MemberListenerCallsTheGivenMembersAndLeavesTheRestUnhandled) {
    // Made with new and not put into any parent, so the test holds the reference and gives it back
    // at the end.
    auto* owner = new PhaseOverride();
    owner->journal = &journal;
    // The members stand for began, moved and ended; no fourth is given, so the cancelled handler
    // stays empty. PhaseOwner::moved is virtual, and calling it through the pointer runs the
    // override, hence "moved here" in the journal.
    auto* listener = createTouchListener(owner, true, &PhaseOwner::began, &PhaseOwner::moved,
                                         &PhaseOwner::ended);
    EXPECT_TRUE(listener->isSwallowTouches());
    EXPECT_FALSE(listener->onTouchCancelled);
    addFixed(listener, 1);
    Touch* touch = makeTouch();
    send(Code::BEGAN, touch);
    send(Code::MOVED, touch);
    send(Code::ENDED, touch);
    EXPECT_EQ(journal, (Journal{"began", "moved here", "ended"}));
    // Built only to read its flag and never registered. Giving just the began member is enough.
    EXPECT_FALSE(createTouchListener(owner, false, &PhaseOwner::began)->isSwallowTouches());
    // The handlers call through `owner`, so it is released only after the last touch has been
    // sent.
    owner->release();
}

TEST_F(EventsTest, ClaimsAreKeptPerTouch) {
    auto* claimsFirst = EventListenerTouchOneByOne::create();
    // Each listener claims one number and declines the other, so each touch has exactly one
    // claimer.
    claimsFirst->onTouchBegan = [](Touch* touch, Event*) { return touch->getId() == 1; };
    claimsFirst->onTouchMoved = [this](Touch* touch, Event*) {
        journal.push_back("first moved " + std::to_string(touch->getId()));
    };
    auto* claimsSecond = EventListenerTouchOneByOne::create();
    claimsSecond->onTouchBegan = [](Touch* touch, Event*) { return touch->getId() == 2; };
    claimsSecond->onTouchMoved = [this](Touch* touch, Event*) {
        journal.push_back("second moved " + std::to_string(touch->getId()));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(claimsFirst, addNode(scene));
    dispatcher->addEventListenerWithSceneGraphPriority(claimsSecond, addNode(scene));

    Touch* one = makeTouch(1);
    Touch* two = makeTouch(2);
    // Both touches travel in one event and are still offered one by one. If a claim counted for
    // the listener as a whole, the move below would give four entries instead of two.
    send(Code::BEGAN, {one, two});
    send(Code::MOVED, {one, two});
    EXPECT_EQ(journal, (Journal{"first moved 1", "second moved 2"}));
}

TEST_F(EventsTest, ListenerWithoutBeganIsSkippedWithOneLogLine) {
    // Without a began handler there is nothing that could claim a touch, so this listener is
    // passed over and the one behind it is still asked.
    auto* silent = EventListenerTouchOneByOne::create();
    addFixed(silent, -1);
    addFixed(recorder("other", false), 1);
    logs.start();
    send(Code::BEGAN, makeTouch());
    send(Code::BEGAN, makeTouch());
    logs.stop();
    EXPECT_EQ(journal, (Journal{"other.began", "other.began"}));
    // Two touches were sent, but the fault is noted only once for the listener, which keeps the
    // log from filling up with every tap.
    EXPECT_EQ(logs.lines().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Pausing

TEST_F(EventsTest, ListenersOfNodesOffStageGetNothing) {
    // The node has no parent yet, so it is not part of the running scene.
    Node* node = Node::create();
    auto* listener = recorder("node");
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    EXPECT_TRUE(listener->isPaused()) << "a node off stage starts paused";
    send(Code::BEGAN, makeTouch());
    EXPECT_TRUE(journal.empty());

    // Joining the running scene resumes the listener without any further call.
    scene->addChild(node);
    EXPECT_FALSE(listener->isPaused());
    send(Code::BEGAN, makeTouch());
    EXPECT_EQ(journal, (Journal{"node.began"}));

    // Removal takes away the parent's reference, so the test holds one of its own for the time in
    // between.
    node->retain();
    // False means no cleanup: the listener stays registered and is only paused.
    node->removeFromParentAndCleanup(false);
    EXPECT_TRUE(listener->isPaused());
    journal.clear();
    send(Code::BEGAN, makeTouch());
    EXPECT_TRUE(journal.empty());
    // The node goes back to the scene before the extra reference is dropped, so it ends together
    // with the scene and its listener is not counted as leaked.
    scene->addChild(node);
    node->release();
}

TEST_F(EventsTest, PausedClaimerMissesTheRestOfItsTouch) {
    Node* node = addNode(scene);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("node"), node);
    Touch* touch = makeTouch();
    send(Code::BEGAN, touch);
    // The pause comes between the claim and the next phase. The claim does not get the touch past
    // it, and no cancelled is delivered either: the journal ends with "began".
    node->pause();
    send(Code::MOVED, touch);
    send(Code::ENDED, touch);
    EXPECT_EQ(journal, (Journal{"node.began"}));
}

TEST_F(EventsTest, RecursiveTargetCallsReachDescendants) {
    Node* parent = addNode(scene);
    Node* child = addNode(parent);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("parent"), parent);
    // The child declines, so the touch goes on to the parent and one began shows whether both are
    // reachable.
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("child", false), child);
    const size_t before = dispatcher->listenerCount();

    // The flag extends the call to descendants. With the parent alone paused, "child.began" would
    // appear.
    dispatcher->pauseEventListenersForTarget(parent, true);
    send(Code::BEGAN, makeTouch());
    EXPECT_TRUE(journal.empty());
    dispatcher->resumeEventListenersForTarget(parent, true);
    send(Code::BEGAN, makeTouch());
    EXPECT_EQ(journal, (Journal{"child.began", "parent.began"}));

    // Without the flag only the parent's own listener goes, one less than before. The recursive
    // call then finds the child's, which makes two.
    dispatcher->removeEventListenersForTarget(parent);
    EXPECT_EQ(dispatcher->listenerCount(), before - 1) << "non-recursive removal reached a child";
    dispatcher->removeEventListenersForTarget(parent, true);
    EXPECT_EQ(dispatcher->listenerCount(), before - 2);
}

// ---------------------------------------------------------------------------------------------
// Changes during dispatch

TEST_F(EventsTest, RemovalDuringDispatchTakesEffectAtOnce) {
    auto* front = recorder("front");
    auto* back = recorder("back");
    auto* last = recorder("last");
    // This replaces the recorder's handler. `back` is next in line at -1, and it must not be asked
    // although it was registered when the dispatch began.
    front->onTouchBegan = [this, back](Touch*, Event*) {
        journal.push_back("front.began");
        dispatcher->removeEventListener(back);
        return true;
    };
    // Removes itself while holding a claim: it gets nothing more.
    last->onTouchBegan = [this, last](Touch*, Event*) {
        // The handler still returns true after the removal. That answer must not create a claim,
        // so ENDED goes to `front` alone.
        journal.push_back("last.began");
        dispatcher->removeEventListener(last);
        return true;
    };
    // `front` claims but does not swallow, so the touch still travels on to `last`.
    addFixed(front, -2);
    addFixed(back, -1);
    addFixed(last, 1);
    Touch* touch = makeTouch();
    send(Code::BEGAN, touch);
    send(Code::ENDED, touch);
    EXPECT_EQ(journal, (Journal{"front.began", "last.began", "front.ended"}));
}

TEST_F(EventsTest, ClaimerRemovedDuringMoveGetsNothingMore) {
    auto* first = recorder("first");
    auto* second = recorder("second");
    // Both hold a claim on the touch. Removing `second` while `first` handles the move must drop
    // it from the same move and from the end that follows.
    first->onTouchMoved = [this, second](Touch*, Event*) {
        journal.push_back("first.moved");
        dispatcher->removeEventListener(second);
    };
    addFixed(first, 1);
    addFixed(second, 2);
    Touch* touch = makeTouch();
    send(Code::BEGAN, touch);
    send(Code::MOVED, touch);
    send(Code::ENDED, touch);
    EXPECT_EQ(journal, (Journal{"first.began", "second.began", "first.moved", "first.ended"}));
}

TEST_F(EventsTest, NodesDestroyedDuringDispatchAreSafe) {
    // Added first, so this node lies behind the other one and is asked later.
    Node* back = addNode(scene);
    Node* front = addNode(scene);
    auto* backListener = recorder("back");
    auto* frontListener = recorder("front");
    // The front node removes the node behind it, then itself; both are destroyed mid-dispatch.
    frontListener->onTouchBegan = [this, back, front](Touch*, Event*) {
        journal.push_back("front.began");
        back->removeFromParent();
        // Comes last in the handler, because it takes away the node that the running listener
        // belongs to. The dispatcher has to carry on even so.
        front->removeFromParent();
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(backListener, back);
    dispatcher->addEventListenerWithSceneGraphPriority(frontListener, front);
    // Positive priorities follow the scene graph, so "fixed.began" shows that the dispatch went on
    // after both nodes had gone.
    addFixed(recorder("fixed", false), 1);
    Touch* touch = Touch::create();
    // The pool is about to be drained, which would release the touch too; this reference keeps it
    // for both sends.
    touch->retain();
    touch->setTouchInfo(0, 1, 1);
    AutoreleasePool::getInstance()->drain();  // the parent now holds the only reference

    send(Code::BEGAN, touch);
    // The front handler claimed the touch, but its listener went with its node, so the end has no
    // receiver and adds nothing.
    send(Code::ENDED, touch);
    EXPECT_EQ(journal, (Journal{"front.began", "fixed.began"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    touch->release();
}

TEST_F(EventsTest, ListenersAddedDuringDispatchJoinAfterIt) {
    auto* added = recorder("added", false);
    auto* adder = recorder("adder", false);
    adder->onTouchBegan = [this, added](Touch*, Event*) {
        journal.push_back("adder.began");
        // A fixed priority of 0 means the listener is not registered yet. The check keeps the
        // second dispatch from adding it again.
        if (!added->getFixedPriority())
            addFixed(added, -5);
        return false;
    };
    addFixed(adder, 1);
    addFixed(recorder("after", false), 2);
    // The new listener gets -5, ahead of the running one, but is not heard in this dispatch. In
    // the next it comes first.
    send(Code::BEGAN, makeTouch());
    EXPECT_EQ(journal, (Journal{"adder.began", "after.began"}));
    journal.clear();
    send(Code::BEGAN, makeTouch());
    EXPECT_EQ(journal, (Journal{"added.began", "adder.began", "after.began"}));
}

TEST_F(EventsTest, NestedDispatchRunsInsideTheOuterOne) {
    // Built here but not registered; the first "ping" does that. It must exist beforehand because
    // the other handler captures it.
    auto* lateCustom = EventListenerCustom::create(
        "ping", [this](EventCustom*) { journal.push_back("late ping"); });
    EventListenerCustom* ping =
        dispatcher->addCustomEventListener("ping", [this, lateCustom](EventCustom*) {
            journal.push_back("ping");
            // The same test for 0 as in the case above: "ping" is sent three times, and the
            // listener may be added only once.
            if (!lateCustom->getFixedPriority())
                addFixed(lateCustom, 2);
        });
    auto* toucher = recorder("touch", false);
    toucher->onTouchBegan = [this](Touch*, Event*) {
        journal.push_back("touch.began");
        // The listener the first ping adds waits for the outer dispatch to finish.
        dispatcher->dispatchCustomEvent("ping");
        // The second nested "ping" starts after the listener was added, yet does not reach it,
        // because the outer touch dispatch is still running.
        dispatcher->dispatchCustomEvent("ping");
        journal.push_back("touch.after ping");
        return false;
    };
    addFixed(toucher, 1);
    send(Code::BEGAN, makeTouch());
    EXPECT_EQ(journal, (Journal{"touch.began", "ping", "ping", "touch.after ping"}));
    journal.clear();
    // With the outer dispatch finished, the waiting listener is in place and answers after the
    // first one.
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(journal, (Journal{"ping", "late ping"}));
    // This one did not pass through addFixed, so the test removes it; the late listener is left to
    // TearDown.
    dispatcher->removeEventListener(ping);
}

// ---------------------------------------------------------------------------------------------
// Keyboard and custom events

TEST_F(EventsTest, CustomEventsCarryUserDataToMatchingNames) {
    int payload = 0;
    EventListenerCustom* score =
        dispatcher->addCustomEventListener("score", [this](EventCustom* event) {
            // User data travels as an untyped pointer, so sender and handler must agree on its
            // type. The handler changes the sender's variable, and the check after the dispatch
            // shows that it already ran.
            ++*static_cast<int*>(event->getUserData());
            journal.push_back("score:" + event->getEventName());
        });
    EventListenerCustom* other = dispatcher->addCustomEventListener(
        "other", [this](EventCustom*) { journal.push_back("other"); });
    dispatcher->dispatchCustomEvent("score", &payload);
    EXPECT_EQ(payload, 1) << "delivery is synchronous";
    EXPECT_EQ(journal, (Journal{"score:score"}));

    dispatcher->removeEventListener(score);
    // The payload stays at 1 because no listener for that name is left; an event without a
    // receiver is allowed.
    dispatcher->dispatchCustomEvent("score", &payload);
    EXPECT_EQ(payload, 1);
    dispatcher->removeEventListener(other);
}

TEST_F(EventsTest, StopPropagationEndsDelivery) {
    auto* stopper = EventListenerCustom::create("go", [this](EventCustom* event) {
        journal.push_back("stopper");
        event->stopPropagation();
    });
    auto* skipped =
        EventListenerCustom::create("go", [this](EventCustom*) { journal.push_back("skipped"); });
    // The stopper has to come first, or the other listener would be called before delivery is
    // stopped.
    addFixed(stopper, -1);
    addFixed(skipped, 1);
    dispatcher->dispatchCustomEvent("go");

    auto* touchStopper = recorder("touch stopper", false);
    // The handler declines the touch and stops the event. Declining alone would let the next
    // listener be asked, so its absence from the journal comes from the stop.
    touchStopper->onTouchBegan = [this](Touch*, Event* event) {
        journal.push_back("touch stopper");
        event->stopPropagation();
        return false;
    };
    addFixed(touchStopper, -1);
    addFixed(recorder("touch skipped"), 1);
    send(Code::BEGAN, makeTouch());
    EXPECT_EQ(journal, (Journal{"stopper", "touch stopper"}));
}

TEST_F(EventsTest, KeyboardListenersGetBackPressAndRelease) {
    EXPECT_EQ(static_cast<int>(KeyCode::BACK), 6);
    auto* first = EventListenerKeyboard::create();
    // Stopping the press affects that event only. The release is an event of its own and reaches
    // both listeners, the one on the node before the fixed one at 1.
    first->onKeyPressed = [this](KeyCode key, Event* event) {
        journal.push_back("pressed " + std::to_string(static_cast<int>(key)));
        event->stopPropagation();
    };
    first->onKeyReleased = [this](KeyCode key, Event*) {
        journal.push_back("released " + std::to_string(static_cast<int>(key)));
    };
    // It has no handler for a press, so that phase is left unset.
    auto* second = EventListenerKeyboard::create();
    second->onKeyReleased = [this](KeyCode, Event*) { journal.push_back("second released"); };
    dispatcher->addEventListenerWithSceneGraphPriority(first, addNode(scene));
    addFixed(second, 1);

    EventKeyboard press(KeyCode::BACK, true);
    dispatcher->dispatchEvent(&press);
    EventKeyboard release(KeyCode::BACK, false);
    dispatcher->dispatchEvent(&release);
    EXPECT_EQ(journal, (Journal{"pressed 6", "released 6", "second released"}));
}

TEST_F(EventsTest, PlayerInputIsHeldBackWhileATransitionRuns) {
    addFixed(recorder("fixed"), 1);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { journal.push_back("key"); };
    addFixed(keys, 2);
    auto* custom = dispatcher->addCustomEventListener(
        "ping", [this](EventCustom*) { journal.push_back("ping"); });
    // Handed to TearDown, since addCustomEventListener does not go through addFixed.
    m_customListener = custom;
    Touch* held = makeTouch(0);
    send(Code::BEGAN, held);

    // The fade starts at the next frame: the touch held on the old scene is cancelled.
    director->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    // A single frame starts the transition. The claim made just above must be finished with a
    // cancelled, as the ended that follows is held back.
    director->mainLoop(1.f / 60);
    EXPECT_EQ(journal, (Journal{"fixed.began", "fixed.cancelled"}));
    EXPECT_TRUE(dispatcher->isInputSuspended());

    journal.clear();
    // The end of the old touch, a new touch and the key release are all dropped, not kept for
    // later: none of them appears once input is allowed again.
    send(Code::ENDED, held);
    send(Code::BEGAN, makeTouch(1));
    EventKeyboard back(KeyCode::BACK, false);
    dispatcher->dispatchEvent(&back);
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(journal, (Journal{"ping"}));  // custom events still go out

    // 31 frames of a sixtieth of a second are about 0.517 seconds, just over the fade's 0.5.
    for (int i = 0; i < 31; ++i)
        director->mainLoop(1.f / 60);
    EXPECT_FALSE(dispatcher->isInputSuspended());
    journal.clear();
    send(Code::BEGAN, makeTouch(2));
    dispatcher->dispatchEvent(&back);
    EXPECT_EQ(journal, (Journal{"fixed.began", "key"}));
}

// A release that opens a box takes back the other fingers' claims; the touch being released
// finishes as a release, and the platform's own cancels are told apart from withdrawals.
TEST_F(EventsTest, TakingClaimsBackCancelsTheOtherFingersAsWithdrawals) {
    auto* listener = recorder("box");
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        // The journal entry comes before the claims are taken back, so "ended 1" stands ahead of
        // the withdrawal it causes.
        journal.push_back("ended " + std::to_string(touch->getId()));
        dispatcher->cancelClaimedTouches();
    };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) {
        // Touch handlers receive a plain Event, but this one was delivered as an EventTouch, so
        // the cast is valid and gives access to the withdrawal flag.
        const bool withdrawn = static_cast<EventTouch*>(event)->isWithdrawal();
        journal.push_back((withdrawn ? "withdrawn " : "cancelled ") + std::to_string(touch->getId()));
    };
    addFixed(listener, 1);
    Touch* opener = makeTouch(1);
    Touch* held = makeTouch(2);
    Touch* platformCancelled = makeTouch(3);
    // One listener claims all three touches, so there are three claims to end in three different
    // ways.
    send(Code::BEGAN, {opener, held, platformCancelled});
    // This cancel is sent from outside and is not marked as a withdrawal. It also ends the claim
    // on touch 3, which is why that touch is not withdrawn later.
    send(Code::CANCELLED, platformCancelled);
    // Touch 1 is being released while the claims are taken back. It must not get a cancelled as
    // well, so touch 2 is the only one withdrawn.
    send(Code::ENDED, opener);
    EXPECT_EQ(journal, (Journal{"box.began", "box.began", "box.began", "cancelled 3", "ended 1",
                                "withdrawn 2"}));
    journal.clear();
    // The finger is still down after its claim was taken, and its later phases go unheard until a
    // new began.
    send(Code::MOVED, held);
    send(Code::ENDED, held);
    EXPECT_TRUE(journal.empty()) << "a withdrawn touch reaches nobody";
}

// ---------------------------------------------------------------------------------------------
// Bad input

TEST_F(EventsTest, BadRegistrationsAreLoggedAndIgnored) {
    auto* listener = recorder("once", false);
    addFixed(listener, 1);
    const size_t registered = dispatcher->listenerCount();
    // Capturing starts after the valid registration, so only the bad calls are counted.
    logs.start();
    // A listener can be registered once: neither another priority nor a node is accepted for it
    // afterwards.
    dispatcher->addEventListenerWithFixedPriority(listener, 2);
    dispatcher->addEventListenerWithSceneGraphPriority(listener, scene);
    // Zero is refused as a fixed priority; elsewhere in these tests it marks a listener that is
    // not registered.
    dispatcher->addEventListenerWithFixedPriority(recorder("zero"), 0);
    dispatcher->addEventListenerWithFixedPriority(nullptr, 1);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("no node"), nullptr);
    EXPECT_EQ(dispatcher->addCustomEventListener("", [](EventCustom*) {}), nullptr);
    EXPECT_EQ(dispatcher->addCustomEventListener("unset", nullptr), nullptr);
    dispatcher->dispatchEvent(nullptr);
    logs.stop();
    // Eight calls and one line for each: two repeats, priority zero, no listener, no node, an
    // empty name, no callback and no event.
    EXPECT_EQ(logs.lines().size(), 8u);
    EXPECT_EQ(dispatcher->listenerCount(), registered);

    // The single entry shows that the refused repeats left the first registration working and did
    // not double it.
    send(Code::BEGAN, makeTouch());
    EXPECT_EQ(journal, (Journal{"once.began"}));
}

}  // namespace
