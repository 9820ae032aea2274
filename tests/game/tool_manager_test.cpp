// The tool manager on the virtual clock: which tool a touch takes, click against drag, the timed
// and the distance start of use, the active tool, the effect phases and the scene callbacks.

#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

using namespace eng;
using tool_test::calls;

namespace {

// Tools A at (100, 100), z 3, and B at (300, 100), z 7, registered in that order; the scene
// callbacks write down what they get; a listener below the manager notes touches it receives.
class ToolManagerTest : public tool_test::ToolSceneTest {
protected:
    // No view means that the base set nothing up, so there is no scene to fill.
    void SetUp() override {
        ToolSceneTest::SetUp();
        if (!view)
            return;
        // Scene-graph priority offers a touch to nodes in front first. This node lies at the back,
        // so its count rises only for touches that the manager lets through.
        Node* below = Node::create();
        scene->addChild(below, 0);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBelow;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        a = addTool("A", {100, 100}, 3);
        b = addTool("B", {300, 100}, 7);
        installCallbacks();
        // Registering a tool already runs its default effect, so the record is emptied for tests
        // to start with their own calls.
        calls().clear();
    }
    Tool* addTool(const char* name, const Vec2& at, int z,
                  const std::string& usingEffect = "ToolTest_Using") {
        Tool* tool = makeTool(at, usingEffect);
        tool->setName(name);
        // Set before registering, because the manager keeps the highest z order of its tools in
        // m_MaxZOrder.
        tool->setLocalZOrder(z);
        manager->registerTool(tool);
        return tool;
    }
    void installCallbacks() {
        // Builds a callback that records a fixed word. The pointer is copied into it and stays
        // valid because string literals are passed. The move and click callbacks say "call" to
        // stand apart from the logic's own "move" and "click".
        auto note = [](const char* what) {
            return [what](Tool* tool) { calls().push_back({what, tool}); };
        };
        manager->m_ToolBeginCall = note("begin");
        manager->m_ToolMoveCall = note("move call");
        manager->m_ToolEndCall = note("end");
        manager->m_ToolClickCall = note("click call");
    }
    // "what tool[ remote]" for every call since the last clear.
    std::vector<std::string> described() const {
        // Reads the record without clearing it. A remote before effect on H becomes "before effect
        // H remote", and a mark, having no tool, is just "|".
        std::vector<std::string> lines;
        for (const tool_test::Call& call : calls())
            lines.push_back(call.what + (call.tool ? " " + call.tool->getName() : "") +
                            (call.remote ? " remote" : ""));
        return lines;
    }

    // A gesture: press at a point, then steps.
    struct Step {
        enum Kind { Wait, Move, Release, Cancel, Mark, ShelfDrops, ShelfTakesBack };
        // Not explicit, so that a bare kind or a braced list can stand for a step in the tables.
        Step(Kind kind_, float x_ = 0, float y_ = 0) : kind(kind_), x(x_), y(y_) {}
        Kind kind;
        float x, y;  // seconds for Wait, the move for Move
    };
    // The point is a copy that the moves add to, so a release or cancel happens where the finger
    // has got to. With no such last step the finger stays down and the caller carries on with the
    // gesture.
    void perform(Vec2 at, const std::vector<Step>& steps) {
        press(at);
        for (const Step& step : steps) {
            switch (step.kind) {
                case Step::Wait:
                    seconds(step.x);
                    break;
                case Step::Move:
                    at = at + Vec2(step.x, step.y);
                    moveTo(at);
                    break;
                case Step::Release:
                    release(at);
                    break;
                case Step::Cancel:
                    cancel(at);
                    break;
                case Step::Mark:
                    // Splits the record at a moment of the gesture, so a test can tell when a call
                    // came and not just in what order.
                    calls().push_back({"|"});
                    break;
                case Step::ShelfDrops:
                    // Takes the tool out of use while the finger stays down. Before the use has
                    // started, this yields the after effect alone, with no "up" and no "end".
                    manager->toolExitUse();
                    manager->stopExecuteMoveEffect();
                    break;
                case Step::ShelfTakesBack:
                    manager->toolEnterUse();
                    break;
            }
        }
    }

    Tool* a = nullptr;
    Tool* b = nullptr;
    int touchesBelow = 0;
};

TEST_F(ToolManagerTest, GesturesRunThePhasesInOrderOnTheVirtualClock) {
    const Step release{Step::Release}, mark{Step::Mark};
    auto waitFor = [](float s) { return Step{Step::Wait, s}; };
    auto move = [](float dx, float dy) { return Step{Step::Move, dx, dy}; };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // The before effect belongs to a click too: it runs on the press, when it is still open
    // whether a click or a drag will follow.
    const std::vector<std::string> click = {"before effect A", "click A", "click call A",
                                            "click effect A"};
    // Travel is the summed length of the moves, and only more than 10 starts the use: 6 + 4 is a
    // click, 6 + 5 is not. In the shelf row the 40 points made while dropped do not count, so 5 +
    // 5 = 10 is still short and the last point makes 11. The timed start runs the effect before
    // the begin callback, the distance start after it.
    const Case cases[] = {
        {"released at 0.2 s without moving is a click",
         {waitFor(0.2f), release, waitFor(0.5f)},
         click},
        {"exactly 10 points of travel is still a click",
         {move(6, 0), move(4, 0), release, waitFor(0.5f)},
         click},
        {"held still, the use starts at 0.3 s",
         {waitFor(0.25f), mark, waitFor(0.1f), mark, release},
         {"before effect A", "|", "down A", "using effect A", "begin A", "|", "up A",
          "after effect A", "end A"}},
        {"the move past 10 points starts the use, callback before effect",
         {move(6, 0), move(5, 0), mark, move(0, 20), release},
         {"before effect A", "down A", "begin A", "using effect A", "|", "move A", "move call A",
          "up A", "after effect A", "end A"}},
        {"a rest and then a drag start the use once",
         {waitFor(0.4f), move(12, 0), move(0, 12), release},
         {"before effect A", "down A", "using effect A", "begin A", "move A", "move call A", "up A",
          "after effect A", "end A"}},
        {"a cancel ends the logic and the timed start never comes",
         {waitFor(0.1f), Step{Step::Cancel}, waitFor(0.5f)},
         {"before effect A", "up A", "after effect A", "end A"}},
        {"the shelf drops the tool, moves are ignored until it takes it back",
         {move(5, 0), Step{Step::ShelfDrops}, move(40, 0), waitFor(0.5f), mark,
          Step{Step::ShelfTakesBack}, move(0, 5), move(0, 1), mark, release},
         {"before effect A", "after effect A", "|", "down A", "begin A", "using effect A", "|",
          "up A", "after effect A", "end A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls().clear();
        perform({100, 100}, c.steps);
        EXPECT_EQ(described(), c.expected);
        // Holds after a cancel as well as a release, so no gesture leaves a tool in hand for the
        // next row.
        EXPECT_EQ(manager->m_CurrentTool, nullptr);
        EXPECT_EQ(touchesBelow, 0);
        // Time for anything still pending to run out before the next case empties the record.
        seconds(0.5f);
    }
}

TEST_F(ToolManagerTest, ADragHandsTheLogicEachSegmentAndTheUsePictureFollowsFromTheNextMove) {
    // No release, so the finger rests at (106, 100) with 6 points of travel. The move to (111,
    // 100) makes 11 and starts the use.
    perform({100, 100}, {{Step::Move, 6, 0}});
    const Vec2 useBefore = a->m_UseImg->getPosition();
    moveTo({111, 100});
    EXPECT_EQ(a->m_UseImg->getPosition(), useBefore) << "the crossing move leaves it";
    calls().clear();
    moveTo({111, 130});
    // Must stop the test when it fails, since reading the first element of an empty vector is
    // undefined.
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls()[0].what, "move");
    EXPECT_EQ(calls()[0].a, Vec2(111, 100));
    EXPECT_EQ(calls()[0].b, Vec2(111, 130));
    // The picture's position is in the tool's space, so it is turned into world space to compare
    // it with the finger.
    EXPECT_EQ(a->convertToWorldSpace(a->m_UseImg->getPosition()), Vec2(111, 130));
    release({111, 130});
}

TEST_F(ToolManagerTest, TouchesTakeTheFirstRegisteredHitRaiseItAndGiveBackItsZOrder) {
    Tool* over = addTool("C", {100, 100}, 1);
    // B's 7 remains the highest, since C comes in with 1.
    EXPECT_EQ(manager->m_MaxZOrder, 7);
    calls().clear();
    press({100, 100});
    EXPECT_EQ(manager->m_CurrentTool, a);
    // One above the highest z order, 7 + 1, so the held tool is drawn over all others. The release
    // below restores its own 3.
    EXPECT_EQ(a->getLocalZOrder(), 8);
    EXPECT_EQ(over->getLocalZOrder(), 1);
    release({100, 100});
    EXPECT_EQ(a->getLocalZOrder(), 3);

    press({500, 500});
    EXPECT_EQ(touchesBelow, 1) << "a touch on no tool without an active tool falls through";
    release({500, 500});
    // Only A's click is on record: the press on empty ground ran no phase at all.
    EXPECT_EQ(described(), (std::vector<std::string>{"before effect A", "click A", "click call A",
                                                     "click effect A"}));
}

TEST_F(ToolManagerTest, TheActiveToolIsDrivenFromAfarAndGivenUpByATouchOnAnother) {
    // Its using effect makes the tool active, so it stays in use after the finger is lifted.
    Tool* held = addTool("H", {500, 100}, 0, "ToolTest_Hold");
    calls().clear();
    // 0.4 s is past the timed start at 0.3 s, so the hold effect has run before the release.
    perform({500, 100}, {{Step::Wait, 0.4f}, {Step::Release}});
    EXPECT_TRUE(manager->isActive(held));
    // No tool lies at this point. The active one takes the touch, and its effects are run as
    // remote.
    perform({400, 600}, {{Step::Wait, 0.4f}, {Step::Release}});
    EXPECT_TRUE(manager->isActive(held));
    // Neither touch reached the node below, so with an active tool the manager keeps even a touch
    // on empty ground.
    EXPECT_EQ(touchesBelow, 0);
    perform({100, 100}, {{Step::Release}});
    EXPECT_FALSE(manager->isActive(held));
    // Giving H up adds "up" and the after effect but no "end", and both come before A's own before
    // effect.
    EXPECT_EQ(described(),
              (std::vector<std::string>{"before effect H", "down H", "hold effect H", "begin H",
                                        "up H", "after effect H", "end H",
                                        // the touch far away drives the active tool
                                        "before effect H remote", "down H", "hold effect H remote",
                                        "begin H", "up H", "after effect H remote", "end H",
                                        // a touch on A gives the held tool up first
                                        "up H", "after effect H", "before effect A", "click A",
                                        "click call A", "click effect A"}));
}

TEST_F(ToolManagerTest, TouchingTheActiveToolItselfLetsItsUsingEffectGiveItUp) {
    Tool* held = addTool("H", {500, 100}, 0, "ToolTest_Hold");
    perform({500, 100}, {{Step::Wait, 0.4f}, {Step::Release}});
    calls().clear();
    // Not released yet: the checks below show that the tool is given up while the finger is still
    // down.
    perform({500, 100}, {{Step::Wait, 0.4f}});
    EXPECT_FALSE(manager->isActive(held));
    EXPECT_EQ(manager->m_CurrentTool, nullptr);
    // With no current tool left the release adds nothing, so the list ends at the after effect.
    release({500, 100});
    EXPECT_EQ(described(), (std::vector<std::string>{"before effect H", "down H", "hold effect H",
                                                     "up H", "after effect H"}))
        << "no begin callback once the effect gave the tool up";
}

TEST_F(ToolManagerTest, EffectTablesGrowOnceByNameAndBadEntriesAreLogged) {
    // Adding a name that is already in the table returns its old index, so tools with the same
    // effect share one entry.
    EXPECT_EQ(manager->addUsingEffect("ToolTest_Using"), a->m_UsingEffectIndex);
    EXPECT_EQ(manager->addLogic("ToolTest_Logic"), a->m_LogicIndex);
    EXPECT_EQ(manager->isContain(manager->m_UsingEffects, "ToolTest_NotThere"), -1);

    // Three entries, so 5 and -1 in the cases below fall outside on either side, while 2 is a
    // valid index whose name has no class.
    const std::vector<std::string> table = {"none", "", "ToolTest_NoSuchEffect"};
    struct Case {
        int index;
        const char* line;
    };
    const Case cases[] = {{5, "无效的效果下标:5"},
                          {-1, "无效的效果下标:-1"},
                          {0, "无效果"},
                          {1, "没有找到名为的效果"},
                          {2, "没有找到名为ToolTest_NoSuchEffect的效果"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Emptied for each case, so a line left by an earlier one cannot satisfy the check.
        logs.clear();
        manager->executeEffect(a, c.index, table, false);
        EXPECT_TRUE(logged(c.line));
    }
    a->setActionLock(true);
    // A valid index that would otherwise record a click effect, so the empty record below is due
    // to the lock. Nothing has cleared the record since SetUp, so it also shows that the bad
    // entries ran no effect.
    manager->executeEffect(a, a->m_ClickEffectIndex, manager->m_ClickEffects, false);
    press({100, 100});
    EXPECT_EQ(touchesBelow, 1) << "a locked tool cannot be taken";
    EXPECT_TRUE(calls().empty()) << "a locked tool gets no effect";
    // An index outside the table gives null and a log line, so callers have to check the result.
    EXPECT_EQ(manager->getLogic(99), nullptr);
    EXPECT_TRUE(logged("无效的逻辑处理下标:99"));
}

TEST_F(ToolManagerTest, RegisteringATwiceOrUnregisteredChangesNothing) {
    manager->registerTool(a);
    EXPECT_EQ(manager->m_Tools.size(), 2u);
    EXPECT_TRUE(calls().empty()) << "the default effect runs once";

    // A second registration without clear() is logged and otherwise ignored: the manager stays
    // under its first parent.
    manager->registerManager(scene, 10);
    EXPECT_TRUE(logged("Assert failed: ToolManager 已注册,要重新注册请先调用clear()"));
    EXPECT_EQ(manager->getParent(), content);

    // Pressed first, so that clear() has to deal with a tool in hand.
    press({100, 100});
    manager->clear(false);
    EXPECT_EQ(manager->m_CurrentTool, nullptr);
    EXPECT_EQ(manager->getParent(), nullptr);
    // With false the tools stay in the list, which is what lets B be used again below without
    // registering it anew.
    EXPECT_EQ(manager->m_Tools.size(), 2u);
    release({100, 100});
    press({300, 100});
    EXPECT_EQ(touchesBelow, 1) << "the manager no longer listens";
    release({300, 100});
    logs.clear();
    Tool* late = makeTool({200, 200});
    // Refused while the manager itself is not registered: the list keeps its two tools and the log
    // says why.
    manager->registerTool(late);
    EXPECT_TRUE(logged("ToolManager 未注册..."));
    EXPECT_EQ(manager->m_Tools.size(), 2u);
    // Called directly, without the dispatcher, so the refusal comes from the manager and not from
    // a missing listener.
    EXPECT_FALSE(manager->toolTouchBegin(Touch::create(), nullptr));

    manager->registerManager(content, 49);
    // Drops the scene callbacks but not the logic or the effects, so the click of B below lacks
    // its "click call" line.
    manager->clearToolfnCall();
    calls().clear();
    perform({300, 100}, {{Step::Release}});
    EXPECT_EQ(described(),
              (std::vector<std::string>{"before effect B", "click B", "click effect B"}));
}

}  // namespace
