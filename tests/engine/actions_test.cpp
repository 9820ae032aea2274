// Actions on nodes: end states and timing, composites, easing, changes made from inside a
// running action, frame animations and the orbit camera.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessGL.h"

using namespace eng;

namespace {

// Checks engine actions by stepping the Director's action manager by hand in fixed time steps, so
// no scheduler or real clock takes part. A typical test makes a node that counts as running, gives
// it actions, steps a counted number of frames and compares the node with the expected state.
// Thirty default frames make 0.5 s, the length many of the actions are given. Nodes are left to
// the autorelease pool, so draining it in the middle of a test can free them. The frame animation
// tests need a GL context and are skipped without one.
constexpr float kFrame = 1.f / 60;

// Counts destructions, to tell a removed node was freed and not leaked or freed too early.
class CountedNode : public Node {
public:
    // The counter is set only after construction and initialisation, and the destructor writes
    // through it, so the int must outlive the node.
    static CountedNode* create(int* destroyed) {
        auto* node = createWithInit<CountedNode>();
        node->m_destroyed = destroyed;
        return node;
    }

protected:
    ~CountedNode() override { ++*m_destroyed; }

private:
    int* m_destroyed = nullptr;
};

// Shared by the plain action tests and, as a base class, by the frame animation tests. It holds no
// state of its own: what carries over between tests sits in the Director and the pool, which
// TearDown resets.
class ActionsTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, when locals captured by reference in callbacks are
    // already gone. Leftover actions are therefore removed first and never stepped again, and the
    // pool is drained last.
    void TearDown() override {
        manager()->removeAllActions();
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->drain();
    }

    // Asked of the Director on every call, so no pointer is kept across the reset in TearDown.
    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }

    // Updates only the action manager. The step count and dt fix the time exactly: step(30) is 0.5
    // s, step(3, 0.2f) is 0.6 s.
    static void step(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            manager()->update(dt);
    }

    // A node as if in a running scene, so its actions are not paused.
    static Node* runningNode() {
        Node* node = Node::create();
        // The node has no parent to enter it, so this is called by hand; without it the actions
        // would stay paused.
        node->onEnter();
        return node;
    }
};

// The node state that actions change.
struct NodeState {
    Vec2 position;
    float rotation = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
    bool visible = true;
};

// Writes every field of the state, so a table row starts from known values even for properties its
// action leaves alone.
void apply(Node* node, const NodeState& state) {
    node->setPosition(state.position);
    node->setRotation(state.rotation);
    node->setScale(state.scaleX, state.scaleY);
    node->setOpacity(state.opacity);
    node->setColor(state.color);
    node->setVisible(state.visible);
}

// Compares every field, so an action that also disturbs an unrelated property fails. Floats may
// differ by a few units in the last place, the rest must match exactly. The name tells which table
// row failed.
void expectState(Node* node, const NodeState& expected, const std::string& name) {
    EXPECT_FLOAT_EQ(node->getPositionX(), expected.position.x) << name;
    EXPECT_FLOAT_EQ(node->getPositionY(), expected.position.y) << name;
    EXPECT_FLOAT_EQ(node->getRotation(), expected.rotation) << name;
    EXPECT_FLOAT_EQ(node->getScaleX(), expected.scaleX) << name;
    EXPECT_FLOAT_EQ(node->getScaleY(), expected.scaleY) << name;
    EXPECT_EQ(node->getOpacity(), expected.opacity) << name;
    EXPECT_EQ(node->getColor(), expected.color) << name;
    EXPECT_EQ(node->isVisible(), expected.visible) << name;
}

NodeState at(float x, float y) {
    NodeState state;
    state.position = Vec2(x, y);
    return state;
}

TEST_F(ActionsTest, IntervalActionEndsExactlyOnTheStepThatReachesItsDuration) {
    Node* node = runningNode();
    node->runAction(MoveTo::create(0.5f, Vec2(100.f, 50.f)));
    // 29 frames are about 0.483 s, one short of the duration; the next frame must both land the
    // node on the target and remove the action.
    step(29);
    EXPECT_LT(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(node->getPosition(), Vec2(100.f, 50.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Three float steps of 0.1 s sum to a little under 0.3f and still finish the action.
    node->runAction(MoveTo::create(0.3f, Vec2(0.f, 0.f)));
    step(3, 0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(0.f, 0.f));
}

TEST_F(ActionsTest, ActionsReachTheirEndStates) {
    struct Case {
        const char* name;
        NodeState start;
        // A factory rather than a ready action, so the action is created only when its row runs.
        std::function<FiniteTimeAction*()> make;
        NodeState end;
    };
    NodeState rotated, scaled, faded, transparent, hidden;
    rotated.rotation = 30.f;
    scaled.scaleX = scaled.scaleY = 2.f;
    faded.opacity = 100;
    transparent.opacity = 0;
    hidden.visible = false;
    // Takes the state by value: the change applies to a copy, and the shared start state stays as
    // it was for other rows.
    auto with = [](NodeState state, const std::function<void(NodeState&)>& change) {
        change(state);
        return state;
    };
    // Relative actions build on the start state: RotateBy gives 30 + 45 = 75, and ScaleBy
    // multiplies, 2 * 1.5 = 3 and 2 * 0.5 = 1. The "To" actions end on their given value whatever
    // the start.
    const std::vector<Case> cases = {
        {"MoveBy", at(10, 20), [] { return MoveBy::create(0.5f, Vec2(5, -5)); }, at(15, 15)},
        {"MoveTo", at(10, 20), [] { return MoveTo::create(0.5f, Vec2(-3, 7)); }, at(-3, 7)},
        {"RotateBy", rotated, [] { return RotateBy::create(0.5f, 45.f); },
         with(rotated, [](NodeState& s) { s.rotation = 75.f; })},
        {"RotateTo", rotated, [] { return RotateTo::create(0.5f, -90.f); },
         with(rotated, [](NodeState& s) { s.rotation = -90.f; })},
        {"ScaleBy", scaled, [] { return ScaleBy::create(0.5f, 1.5f, 0.5f); },
         with(scaled, [](NodeState& s) { s.scaleX = 3.f, s.scaleY = 1.f; })},
        {"ScaleTo", scaled, [] { return ScaleTo::create(0.5f, 0.25f); },
         with(scaled, [](NodeState& s) { s.scaleX = s.scaleY = 0.25f; })},
        {"FadeTo", faded, [] { return FadeTo::create(0.5f, 128); },
         with(faded, [](NodeState& s) { s.opacity = 128; })},
        {"FadeIn", transparent, [] { return FadeIn::create(0.5f); }, NodeState()},
        {"FadeOut", NodeState(), [] { return FadeOut::create(0.5f); }, transparent},
        {"TintTo", NodeState(), [] { return TintTo::create(0.5f, 10, 20, 30); },
         with(NodeState(),
              [](NodeState& s) {
                  s.color = Color3B{10, 20, 30};
              })},
        {"JumpBy", at(10, 20), [] { return JumpBy::create(0.5f, Vec2(100, 0), 50.f, 3); },
         at(110, 20)},
        {"JumpTo", at(10, 20), [] { return JumpTo::create(0.5f, Vec2(-40, 5), 50.f, 2); },
         at(-40, 5)},
        {"Place", NodeState(), [] { return Place::create(Vec2(7, 8)); }, at(7, 8)},
        {"Hide", NodeState(), [] { return Hide::create(); }, hidden},
        {"Show", hidden, [] { return Show::create(); }, NodeState()},
        {"ToggleVisibility", hidden, [] { return ToggleVisibility::create(); }, NodeState()},
        {"MoveBy reversed", at(10, 20), [] { return MoveBy::create(0.5f, Vec2(5, -5))->reverse(); },
         at(5, 25)},
        {"Sequence reversed", at(0, 0),
         [] {
             // The parts last 0.25 + 0.1 + 0.15 = 0.5 s, so the reversed sequence also fits the 30
             // steps below. It moves by the negated sum of (10, 0) and (0, 10).
             return Sequence::create({MoveBy::create(0.25f, Vec2(10, 0)), DelayTime::create(0.1f),
                                      JumpBy::create(0.15f, Vec2(0, 10), 5.f, 1)})
                 ->reverse();
         },
         at(-10, -10)},
    };
    for (const Case& c : cases) {
        Node* node = runningNode();
        apply(node, c.start);
        FiniteTimeAction* action = c.make();
        ASSERT_NE(action, nullptr) << c.name;
        node->runAction(action);
        // Just enough for the 0.5 s actions. Instant ones finish on the first step, and the
        // remaining steps show that their result stays.
        step(30);
        expectState(node, c.end, c.name);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionsTest, RotateToTurnsTheShortWay) {
    struct Case {
        float start, destination, halfway, end;
    };
    // The end angle is not wrapped to 0..360. From 350 to 10 the short way is +20, ending at 370;
    // from 10 to 350 it is -20, ending at -10. A start of 720 counts as 0 for choosing the way, so
    // 90 ends at 810. An exact half turn goes in the positive direction, even when -180 is asked
    // for.
    const std::vector<Case> cases = {
        {350.f, 10.f, 360.f, 370.f}, {10.f, 350.f, 0.f, -10.f},   {0.f, 180.f, 90.f, 180.f},
        {0.f, -180.f, 90.f, 180.f},  {720.f, 90.f, 765.f, 810.f},
    };
    for (const Case& c : cases) {
        Node* node = runningNode();
        node->setRotation(c.start);
        node->runAction(RotateTo::create(0.5f, c.destination));
        step(15);
        // Half way allows for rounding in the accumulated time; the end angle is held to a much
        // tighter comparison.
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f) << c.start << " to " << c.destination;
        step(15);
        EXPECT_FLOAT_EQ(node->getRotation(), c.end) << c.start << " to " << c.destination;
    }
}

TEST_F(ActionsTest, JumpPeaksAtItsHeightAndLandsBetweenHops) {
    Node* node = runningNode();
    // Two hops in 1 s take 0.5 s each, so the first peak comes at 0.25 s, when x is 120 * 0.25 =
    // 30.
    node->runAction(JumpBy::create(1.f, Vec2(120.f, 0.f), 50.f, 2));
    step(15);  // a quarter: the top of the first hop
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3f);
    step(15);  // half: on the ground between the hops
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3f);
    step(30);
    EXPECT_EQ(node->getPosition(), Vec2(120.f, 0.f));
}

TEST_F(ActionsTest, MovesStartFromTheCurrentStateAndAddUp) {
    Node* node = runningNode();
    node->setPosition(10.f, 0.f);
    // Two moves at once both apply in full.
    node->runAction(MoveBy::create(0.5f, Vec2(30.f, 0.f)));
    // Ends after 15 of the 30 steps, while the other move is still running. Neither may overwrite
    // the other's share: x becomes 10 + 30 = 40 and y becomes 20.
    node->runAction(JumpBy::create(0.25f, Vec2(0.f, 20.f), 10.f, 1));
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 20.f);

    // A finished action run again starts from where the node is now.
    auto* move = MoveBy::create(0.25f, Vec2(5.f, 5.f));
    node->runAction(move);
    step(15);
    // The first run has just finished, so the same object can be started again. The pool is not
    // drained in between.
    node->runAction(move);
    step(15);
    // Two runs of (5, 5) on top of (40, 20). Had the action kept its first start point, the node
    // would end at (45, 25).
    EXPECT_EQ(node->getPosition(), Vec2(50.f, 30.f));
}

TEST_F(ActionsTest, SequenceRunsACallbackAfterADelayOnTheBoundaryStep) {
    Node* node = runningNode();
    std::vector<int> callSteps;
    // The callback captures this by reference, so the loop below must count with this very
    // variable for the recorded step to be right.
    int stepNumber = 0;
    node->runAction(Sequence::create(
        {DelayTime::create(0.5f), CallFunc::create([&] { callSteps.push_back(stepNumber); })}));
    // Goes ten steps past the boundary, so a callback run a second time would show up in the list.
    for (stepNumber = 1; stepNumber <= 40; ++stepNumber)
        step(1);
    EXPECT_EQ(callSteps, (std::vector<int>{30}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Instant actions at the start and back to back run on the first step, in order.
    std::string order;
    node->runAction(Sequence::create(
        {CallFunc::create([&] { order += "a"; }),
         CallFuncN::create([&](Node* target) { order += target == node ? "b" : "?"; }),
         MoveBy::create(0.5f, Vec2(10.f, 0.f)), CallFunc::create([&] { order += "c"; })}));
    // One step has to pass through both callbacks and go on into the move; the last callback waits
    // for the move to end.
    step(1);
    EXPECT_EQ(order, "ab");
    step(29);
    EXPECT_EQ(order, "abc");
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestAction) {
    Node* node = runningNode();
    // The null entry is left out, and the other two actions still run.
    node->runAction(Spawn::create(
        {MoveBy::create(0.25f, Vec2(10.f, 0.f)), RotateBy::create(0.5f, 90.f), nullptr}));
    step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
    EXPECT_NEAR(node->getRotation(), 45.f, 1e-3f);
    step(14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.f);
    // The move ended 15 steps earlier; its end position must hold while the rotation finishes.
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Node* node = runningNode();
    std::vector<int> callSteps;
    int stepNumber = 0;
    node->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.25f, Vec2(10.f, 0.f)),
                          CallFunc::create([&] { callSteps.push_back(stepNumber); })}),
        3));
    for (stepNumber = 1; stepNumber <= 60; ++stepNumber)
        step(1);
    // One call at the end of each 0.25 s run, and none in the 15 steps after the third. Each run
    // moves on from where the last ended, giving 3 * 10 = 30.
    EXPECT_EQ(callSteps, (std::vector<int>{15, 30, 45}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingAndCarriesOverTime) {
    Node* node = runningNode();
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })})));
    step(60);
    // Each loop is 0.1 s, or six frames, so 60 frames make ten calls. Rounding must not push the
    // tenth call past the last step.
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The loop never ends by itself and would otherwise run on beside the one started next.
    node->stopAllActions();

    // 0.6 s of a 0.5 s loop: a full run plus 0.1 s into the next.
    node->setPosition(0.f, 0.f);
    node->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(50.f, 0.f))));
    // The third step goes from 0.4 s to 0.6 s, across the end of the loop. The 0.1 s left over is
    // a fifth of the next run: 50 + 10 = 60. Dropping it would leave the node at 50.
    step(3, 0.2f);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
}

TEST_F(ActionsTest, SineEasedMoveIsSlowAtBothEndsAndKeepsItsEndpoints) {
    Node* node = runningNode();
    node->setPosition(20.f, 0.f);
    ActionInterval* eased = EaseSineInOut::create(MoveTo::create(1.f, Vec2(120.f, 0.f)));
    ASSERT_NE(eased, nullptr);
    // Bypasses the manager, so update() below takes a fraction of the whole action instead of a
    // time step.
    eased->startWithTarget(node);
    // The curve is (1 - cos(pi * t)) / 2. At 0.1 that is about 0.02447, which over the distance of
    // 100 from x = 20 gives 22.447.
    const std::vector<std::pair<float, float>> expected = {
        {0.f, 20.f}, {0.1f, 22.447f}, {0.5f, 70.f}, {0.9f, 117.553f}, {1.f, 120.f}};
    for (const auto& [t, x] : expected) {
        eased->update(t);
        EXPECT_NEAR(node->getPositionX(), x, 1e-3f) << "at " << t;
    }
    EXPECT_EQ(EaseSineInOut::create(nullptr), nullptr);
}

TEST_F(ActionsTest, CallbackMayStopEveryActionOfItsNode) {
    Node* node = runningNode();
    Node* other = runningNode();
    // Added before the sequence, with the scaling added after it, so the callback stops actions on
    // both sides of the one being stepped.
    node->runAction(RotateBy::create(1.f, 90.f));
    // The sequence stops itself too: its own 1000 point move must never start, although the
    // sequence has not finished.
    node->runAction(Sequence::create({CallFunc::create([&] {
                                          node->stopAllActions();
                                          // Runs from the next update on.
                                          node->runAction(MoveBy::create(0.5f, Vec2(30.f, 0.f)));
                                      }),
                                      MoveBy::create(0.5f, Vec2(1000.f, 0.f))}));
    node->runAction(ScaleTo::create(1.f, 3.f));
    other->runAction(MoveBy::create(0.5f, Vec2(0.f, 10.f)));

    step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getPositionX(), 0.f);    // neither move has stepped yet
    EXPECT_FLOAT_EQ(node->getScale(), 1.f);  // stopped before its first step
    EXPECT_GT(other->getPositionY(), 0.f);   // later targets still step
    // The replacement move gets its full 0.5 s from here, as the step that added it did not count.
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, NodeRemovedByItsOwnActionIsFreedAfterTheStep) {
    Node* parent = runningNode();
    parent->retain();  // kept past the pool drains below
    int destroyed = 0;
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*(Node*)> make;
    };
    const std::vector<Case> cases = {
        {"removeFromParent in a callback",
         [](Node* child) {
             // Drops the parent's reference, the last one to the child, while the child's own
             // sequence is being stepped and still has a move to come.
             return Sequence::create({CallFunc::create([child] { child->removeFromParent(); }),
                                      MoveBy::create(0.5f, Vec2(10.f, 0.f))});
         }},
        {"RemoveSelf",
         [](Node*) {
             // The removal comes on about the sixth frame, inside the ten stepped below.
             return Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()});
         }},
        {"RemoveSelf in a spawn",
         [](Node*) {
             // The removal happens on the first step while the rotation beside it still has most
             // of its time left.
             return Spawn::create({RemoveSelf::create(), RotateBy::create(0.5f, 10.f)});
         }},
    };
    for (const Case& c : cases) {
        destroyed = 0;
        CountedNode* child = CountedNode::create(&destroyed);
        parent->addChild(child);
        AutoreleasePool::getInstance()->drain();  // only the parent holds the child now
        child->runAction(c.make(child));
        // A second action that is still unfinished when the node goes, so the removal must drop it
        // as well.
        child->runAction(FadeOut::create(0.5f));
        step(10);
        EXPECT_EQ(parent->getChildrenCount(), 0u) << c.name;
        // The pool has not been drained since the action started, so the node must be freed by the
        // stepping alone. 0 would mean it leaked.
        EXPECT_EQ(destroyed, 1) << c.name;
    }
    parent->release();
}

TEST_F(ActionsTest, PausedTargetKeepsItsActionsWaiting) {
    Node* node = runningNode();
    node->runAction(MoveBy::create(0.5f, Vec2(10.f, 0.f)));
    node->pause();
    step(30);
    // Time spent paused is not saved up: after the resume the move still needs its full 30 steps.
    EXPECT_EQ(node->getPositionX(), 0.f);
    node->resume();
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);

    // A node not in a running scene gets its actions paused until it enters one.
    Node* offstage = Node::create();
    offstage->runAction(MoveBy::create(0.5f, Vec2(10.f, 0.f)));
    step(30);
    EXPECT_EQ(offstage->getPositionX(), 0.f);
    offstage->onEnter();
    step(30);
    EXPECT_FLOAT_EQ(offstage->getPositionX(), 10.f);
}

TEST_F(ActionsTest, ActionsAreFoundAndRemovedByTag) {
    Node* node = runningNode();
    // runAction() returns the action it was given, so it can be tagged after it has started.
    Action* move = node->runAction(MoveBy::create(1.f, Vec2(10.f, 0.f)));
    move->setTag(7);
    node->runAction(RotateBy::create(1.f, 10.f));
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, BadInputIsRefused) {
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    // An animation without frames gives nothing to show.
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    EXPECT_EQ(OrbitCamera::create(1.f, 0.f, 0.f, 0.f, 90.f, 0.f, 0.f), nullptr);
    // Scaling by zero cannot be undone, as the reverse would need the factor 1 / 0.
    EXPECT_EQ(ScaleBy::create(1.f, 0.f)->reverse(), nullptr);
    // One part without a reverse makes the whole sequence irreversible. MoveBy does reverse, as
    // the end state table shows, so it is Show that prevents it.
    EXPECT_EQ(Sequence::create({MoveBy::create(1.f, Vec2()), Show::create()})->reverse(), nullptr);
    // A negative duration counts as zero: done on the first step.
    Node* node = runningNode();
    node->runAction(MoveTo::create(-1.f, Vec2(5.f, 5.f)));
    step(1);
    EXPECT_EQ(node->getPosition(), Vec2(5.f, 5.f));
}

// ---------------------------------------------------------------------------------------------
// Frame animations

class AnimateTest : public ActionsTest {
protected:
    // A skip here keeps the test body from running, but TearDown still runs, so it must not rely
    // on the texture or frames.
    void SetUp() override {
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        // Every pixel is the same opaque white. The frames differ only in their rectangles, which
        // is enough because the tests compare frames and never pixels.
        const std::vector<uint8_t> pixels(64 * 16 * 4, 255);
        m_texture = Texture2D::createWithData(pixels.data(), 64, 16, true);
        ASSERT_NE(m_texture, nullptr);
        for (int i = 0; i < 4; ++i) {
            m_frames.pushBack(SpriteFrame::create(m_texture, Rect(16.f * i, 0.f, 16.f, 16.f)));
        }
    }

    // Which of the frames the sprite shows, or -1.
    int shownFrame(Sprite* sprite) const {
        for (size_t i = 0; i < m_frames.size(); ++i) {
            if (sprite->isFrameDisplayed(m_frames.at(i)))
                return static_cast<int>(i);
        }
        return -1;
    }

    Texture2D* m_texture = nullptr;
    RefVector<SpriteFrame> m_frames;
};

TEST_F(AnimateTest, ShowsEachFrameFromItsStartAndRestoresTheOriginal) {
    // Frame 3 is not among the played frames, so seeing it at the end can only come from the
    // restore.
    Sprite* sprite = Sprite::createWithSpriteFrame(m_frames.at(3));
    sprite->onEnter();
    RefVector<SpriteFrame> played;
    for (size_t i = 0; i < 3; ++i)
        played.pushBack(m_frames.at(i));
    // Three frames of 0.1 s played twice take 0.6 s, the 36 steps below. getDuration() covers a
    // single loop, hence 0.3.
    Animation* animation = Animation::createWithSpriteFrames(played, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);

    sprite->runAction(Animate::create(animation));
    std::vector<int> shown, expected;
    for (int stepNumber = 1; stepNumber <= 36; ++stepNumber) {
        step(1);
        shown.push_back(shownFrame(sprite));
        // Frame n of a loop starts once 0.1 * n s of it have run: six steps per frame.
        expected.push_back((stepNumber / 6) % 3);
    }
    // The last step ends the animation and brings back the frame shown before.
    expected.back() = 3;
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // Float steps of 0.1 s land on the frame starts (their sums fall a little short).
    animation->setLoops(1);
    sprite->runAction(Animate::create(animation));
    step(1, 0.1f);
    EXPECT_EQ(shownFrame(sprite), 1);
    step(1, 0.1f);
    EXPECT_EQ(shownFrame(sprite), 2);
}

TEST_F(AnimateTest, DelayUnitsLengthenFramesAndTheCacheKeepsAnimationsByName) {
    Sprite* sprite = Sprite::createWithSpriteFrame(m_frames.at(0));
    sprite->onEnter();
    Animation* animation = Animation::create();
    // One unit is three steps. The frames last 1, 2 and 1 units, so they start after 0, 3 and 9
    // steps and the animation ends after 12, or 0.2 s.
    animation->setDelayPerUnit(0.05f);
    animation->addSpriteFrame(m_frames.at(1));
    animation->addFrame(AnimationFrame::create(m_frames.at(2), 2.f));
    animation->addSpriteFrame(m_frames.at(3));
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.2f);
    AnimationCache::getInstance()->addAnimation(animation, "walk");
    ASSERT_EQ(AnimationCache::getInstance()->getAnimation("walk"), animation);

    sprite->runAction(Animate::create(AnimationCache::getInstance()->getAnimation("walk")));
    // Pairs of total steps run and the frame then shown, taken on both sides of each change.
    const std::vector<std::pair<int, int>> framesAfterSteps = {{2, 1}, {3, 2}, {8, 2}, {9, 3}};
    int stepsRun = 0;
    for (const auto& [steps, frame] : framesAfterSteps) {
        // The table holds totals, so only the difference from the previous row is stepped.
        step(steps - stepsRun);
        stepsRun = steps;
        EXPECT_EQ(shownFrame(sprite), frame) << "after " << steps << " steps";
    }
    step(3);
    // Without the restore flag the last frame stays.
    EXPECT_EQ(shownFrame(sprite), 3);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // The cache is shared by the whole process, so the entry would otherwise still be there for
    // later tests.
    AnimationCache::getInstance()->removeAnimation("walk");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("walk"), nullptr);
}

TEST_F(AnimateTest, SpriteDestroyedMidAnimationTakesItsActionsWithIt) {
    Sprite* sprite = Sprite::createWithSpriteFrame(m_frames.at(0));
    sprite->onEnter();
    Animation* animation = Animation::createWithSpriteFrames(m_frames, 0.1f);
    // With this flag the end of the animation changes the sprite's frame, which makes a sprite
    // destroyed halfway the harder case.
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    step(3);
    // The pool held the only reference: the sprite goes, and its running animation with it.
    AutoreleasePool::getInstance()->drain();
    // The sprite is gone by now; the pointer only names the target to look up and must not be
    // dereferenced here.
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(sprite), 0u);
    // An action left behind would be stepped here on a freed sprite.
    step(10);
}

// ---------------------------------------------------------------------------------------------
// Orbit camera

TEST_F(ActionsTest, OrbitCameraIsIdentityAtRestAndEdgeOnAtNinetyDegrees) {
    Node* node = runningNode();
    // A width of 100 puts the centre line at x = 50, which the edge-on and mirror checks rely on.
    node->setContentSize(Size(100.f, 200.f));
    const Mat4 atRest = node->getNodeToParentTransform();

    auto* turn = OrbitCamera::create(1.f, 1.f, 0.f, 0.f, 180.f, 0.f, 0.f);
    node->runAction(turn);
    // runAction() has already bound the action to the node, so it can be set to a fraction
    // directly. With a turn of 180 degrees, 0.25 is 45 degrees and 0.5 is 90.
    turn->update(0.f);
    EXPECT_EQ(node->getNodeToParentTransform(), atRest);

    // Half way the node is edge-on: every corner lands on the vertical centre line.
    turn->update(0.5f);
    const Mat4 edgeOn = node->getNodeToParentTransform();
    for (const Vec2& corner : {Vec2(0, 0), Vec2(100, 0), Vec2(0, 200), Vec2(100, 200)}) {
        EXPECT_NEAR(edgeOn.transformPoint(corner).x, 50.f, 1e-3f);
    }

    // Turned round, the node shows its mirror image at its own size.
    turn->update(1.f);
    const Mat4 back = node->getNodeToParentTransform();
    // At rest this corner is at (0, 0). Mirrored about x = 50 it lands at (100, 0), with its
    // height unchanged.
    const Vec2 lowerLeft = back.transformPoint(Vec2(0, 0));
    EXPECT_NEAR(lowerLeft.x, 100.f, 1e-3f);
    EXPECT_NEAR(lowerLeft.y, 0.f, 1e-3f);

    // At 45 degrees the near edge grows and the far edge shrinks.
    turn->update(0.25f);
    const Mat4 turning = node->getNodeToParentTransform();
    // The two top corners share y = 200 at rest, so any difference between them comes from the
    // perspective: the left edge has turned towards the viewer and the right edge away.
    const Vec2 left = turning.transformPoint(Vec2(0, 200));
    const Vec2 right = turning.transformPoint(Vec2(100, 200));
    EXPECT_GT(left.y, 200.f);
    EXPECT_LT(right.y, 200.f);
}

}  // namespace
