// Tool effects on the virtual clock: where the pictures end, when, and the action lock and active
// tool around them. Effects are made by class name, as the tool manager makes them.

#include <cmath>
#include <string>

#include "GameTestSupport.h"
#include "codebase/component/runtimetool/tool_core/RuntimeFactory.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_effect/Effect.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "support/HeadlessGL.h"

using namespace eng;

namespace {

// One step of the virtual clock. The use-start test stops this far short of an effect's duration,
// at about 0.283 s for 0.3 s, and then adds the step, which pins the end to a single frame.
constexpr float kFrame = 1.f / 60.f;
const std::string kPictures = std::string(SALON_TEST_FIXTURES_DIR) + "/tools/";

::testing::AssertionResult near(const Vec2& actual, const Vec2& expected) {
    // Positions come out of float transforms and action steps, so points closer than 0.01 count as
    // equal. At exactly 0.01 they differ.
    if (actual.distance(expected) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of ("
                                         << expected.x << ", " << expected.y << ")";
}

// A 100 x 80 tool (use picture 60 x 40) at (200, 300) in a running scene, with the tool manager
// registered there and a touch ready to hand to the tool.
class ToolEffectTest : public game_test::ToolSceneTest {
protected:
    // A skip in the base SetUp leaves only that function, so it is asked for again here before the
    // scene is used.
    void SetUp() override {
        ToolSceneTest::SetUp();
        if (!IsSkipped())
            replaceTool();
    }

    // A new tool, never touched, in place of the old one.
    void replaceTool() {
        // Null on the first call, from SetUp. Tests that loop over effects call this again so that
        // no origin, rotation or touch carries over from the case before.
        if (tool)
            tool->removeFromParent();
        tool =
            Tool::create(kPictures + "normal.png", kPictures + "select.png", kPictures + "use.png");
        ASSERT_NE(tool, nullptr);
        tool->setPosition(200, 300);
        scene->addChild(tool);
    }
    void run(const std::string& effect, bool remote = false) {
        // The cast is unchecked, so the name must be that of an Effect class. An unknown name
        // gives null and fails with the name in the message. Nothing moves until the test advances
        // the clock.
        auto* object =
            static_cast<Effect*>(RuntimeFactory::getInstance()->getRuntimeByName(effect));
        ASSERT_NE(object, nullptr) << effect;
        object->execute(tool, remote);
    }
    // Puts the tool's touch at `world`.
    void touchAt(const Vec2& world) {
        // Goes straight to the tool and past the manager, so a test can hand over a touch without
        // a whole gesture.
        touch->setTouchInfo(0, world.x, world.y);
        tool->toolTouchEnd(touch, nullptr);
    }
    // Picture positions are in the tool's own space while touches are in world space, so expected
    // points pass through here first.
    Vec2 inTool(const Vec2& world) const { return tool->convertToNodeSpace(world); }

    // The scene holds the tool as a child. After replaceTool this points to another object, so
    // pointers to the old tool or its pictures must not be kept.
    Tool* tool = nullptr;
};

using ToolEffectRegistryTest = game_test::GameStateTest;

TEST_F(ToolEffectRegistryTest, EveryEffectIsMadeByItsClassNameAsANewObject) {
    const char* const names[] = {
        "Effect",          "Default_1",       "Default_2",       "Default_3",
        "Default_4",       "DefaultShadow_1", "DefaultShadow_3", "DefaultShadow_4",
        "DefaultShadow_6", "DefaultShadow_7", "DefaultNext",     "BeforeEffect_None",
        "BeforeEffect_3",  "Before_1",        "Before_2",        "Before_3",
        "BeforeNext",      "Using_1",         "Using_2",         "Using_3",
        "Using_4",         "Using_5",         "Using_6",         "UsingShadow_3",
        "UsingShadow_4",   "UsingShadow_5",   "UsingShadow_6",   "UsingShadow_7",
        "UsingShadow_8",   "UsingShadow_9",   "UsingShadow_10",  "UsingShadow_11",
        "After_1",         "After_2",         "After_3",         "After_4",
        "After_5",         "After_6",         "AfterShadow_1",   "AfterShadow_2",
        "AfterShadow_4",   "AfterNext",       "Click_1",         "Click_2",
        "Click_3",         "Click_4",         "ClickShadow_1",   "ClickShadow_2",
        "ClickShadow_3"};
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    for (const char* name : names) {
        void* first = factory->getRuntimeByName(name);
        void* second = factory->getRuntimeByName(name);
        EXPECT_NE(first, nullptr) << name;
        // Both objects must still be alive here: had the first been freed, the second could get
        // the same address and the comparison would say nothing.
        EXPECT_NE(first, second) << name;
    }
    // The lookup depends on case: Using_1 is in the list above, using_1 is not a class name.
    EXPECT_EQ(factory->getRuntimeByName("using_1"), nullptr);
    AutoreleasePool::getInstance()->drain();
}

TEST_F(ToolEffectTest, DefaultEffectsPlaceThePicturesAndSaveThemAsOrigins) {
    // The use picture is held by the middle of its bottom edge, as a row may ask.
    struct Case {
        // The expected place is in tool space, where (50, 40) is the middle of the 100 x 80 tool.
        // For Default_4, a 40-high picture held by its bottom edge at y 20 covers 20 to 60, so it
        // is centred on the tool's 40.
        const char* effect;
        Vec2 use;
        bool normalShown, selectShown, useShown;
    };
    const Case cases[] = {
        {"Default_1", {50, 40}, true, false, false},
        {"Default_2", {100, 0}, true, false, true},
        {"Default_3", {135, 0}, true, false, true},
        {"Default_4", {50, 20}, true, false, true},
        {"DefaultShadow_4", {50, 40}, true, true, false},
        {"DefaultShadow_6", {50, 40}, true, true, true},
        {"DefaultShadow_7", {50, 0}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        replaceTool();
        // Set before the effect runs, since the placement depends on it, and once per case because
        // each case has a new tool.
        tool->setDragPoint({0.5f, 0.f});
        run(c.effect);
        EXPECT_TRUE(near(tool->m_UseImg->getPosition(), c.use));
        // The saved origin has to match the place just given, because later effects bring the
        // picture back to it.
        EXPECT_TRUE(near(tool->m_OriginUse, c.use));
        EXPECT_EQ(tool->m_NormalImg->isVisible(), c.normalShown);
        EXPECT_EQ(tool->m_SelectImg->isVisible(), c.selectShown);
        EXPECT_EQ(tool->m_UseImg->isVisible(), c.useShown);
    }
    // The top-edge placement also hands the select picture the use picture's anchor.
    EXPECT_EQ(tool->m_SelectImg->getPosition(), Vec2(50, 40));
}

TEST_F(ToolEffectTest, PickedUpToolLiftsAndWobblesUntilItsUseStarts) {
    // Runs first to save the origins from which the lift is measured below.
    run("Default_1");
    touchAt({400, 500});
    run("Before_1");
    EXPECT_FALSE(tool->m_NormalImg->isVisible());
    EXPECT_TRUE(tool->m_SelectImg->isVisible());
    advance(0.3f);
    EXPECT_TRUE(near(tool->m_UseImg->getPosition(), inTool({400, 500})));
    // Now 0.5 s after pick-up: the lift ends later than the use picture's 0.3 s trip to the touch.
    advance(0.2f);
    EXPECT_TRUE(near(tool->m_SelectImg->getPosition(), tool->m_OriginSelect + Vec2(0, 20)));
    advance(1.f);
    // The wobble is at one extreme at 1.5 s and at the other at 3.5 s, so a swing across takes 2
    // s. Half a degree is allowed because a frame need not fall exactly on the extreme.
    EXPECT_NEAR(tool->m_SelectImg->getRotation(), 15.f, 0.5f);
    advance(2.f);
    EXPECT_NEAR(tool->m_SelectImg->getRotation(), -15.f, 0.5f);

    // A different point from the pick-up, so the last check shows that Using_1 goes to the new
    // touch and not to the old one.
    touchAt({420, 560});
    run("Using_1");
    EXPECT_FALSE(tool->m_SelectImg->isVisible());
    // Hiding a node does not stop its actions, so the count is checked apart from the visibility.
    EXPECT_EQ(tool->m_SelectImg->getNumberOfRunningActions(), 0u) << "the wobble goes on";
    advance(0.3f);
    EXPECT_TRUE(near(tool->m_UseImg->getPosition(), inTool({420, 560})));
}

TEST_F(ToolEffectTest, ReturnToTheShelfLocksTheToolUntilTheNormalPictureIsBack) {
    run("Default_1");
    // The manager has to know the tool, or the refused touch below would prove nothing about the
    // lock.
    manager->registerTool(tool);
    touchAt({400, 500});
    run("Before_1");
    // Long enough for the lift to finish, so the return starts from a raised picture.
    advance(1.f);
    run("After_1");
    // The lock is there before the clock moves, which leaves no frame in which the tool could be
    // taken again.
    EXPECT_TRUE(tool->isActionLock());
    EXPECT_FALSE(tool->m_UseImg->isVisible());

    // A touch on the normal picture's place within the return is refused.
    Touch* again = Touch::create();
    again->setTouchInfo(1, 200, 300);
    advance(0.3f);
    EXPECT_NEAR(tool->m_SelectImg->getRotation(), 0.f, 0.01f);
    EXPECT_TRUE(near(tool->m_UseImg->getPosition(), tool->m_OriginUse));
    EXPECT_FALSE(manager->toolTouchBegin(again, nullptr));
    // The return is caught between two moments: at 0.3 + 0.45 = 0.75 s the tool is still locked,
    // and 0.05 s later, at 0.8 s, the pictures are swapped and the lock is gone.
    advance(0.45f);
    EXPECT_TRUE(tool->isActionLock());
    EXPECT_FALSE(tool->m_NormalImg->isVisible());
    advance(0.05f);
    EXPECT_TRUE(near(tool->m_SelectImg->getPosition(), tool->m_OriginSelect));
    EXPECT_FALSE(tool->m_SelectImg->isVisible());
    EXPECT_TRUE(tool->m_NormalImg->isVisible());
    EXPECT_FALSE(tool->isActionLock());
}

TEST_F(ToolEffectTest, ToolKeptInHandIsGivenUpOnlyByATouchOnItself) {
    run("Default_1");
    manager->registerTool(tool);
    // The tool keeps an index into the manager's table, through which its after effect is found
    // when the tool is given up.
    tool->m_AfterEffectIndex = manager->addAfterEffect("After_4");
    touchAt({400, 500});
    run("Using_3");
    ASSERT_TRUE(manager->isActive(tool));
    advance(0.5f);
    EXPECT_TRUE(near(tool->m_SelectImg->getPosition(), tool->m_OriginSelect + Vec2(0, 20)));

    // Letting go leaves an active tool where it is.
    run("After_4");
    // The same After_4 that sends the tool home below does nothing to it while it is active.
    EXPECT_TRUE(tool->m_UseImg->isVisible());
    // A remote run stands for a touch away from the tool, and this keeps it active. Only the local
    // run that follows gives it up.
    run("Using_3", true);
    EXPECT_TRUE(manager->isActive(tool));

    // A touch on the tool's own select picture gives it up, and its after effect sends it home.
    run("Using_3", false);
    EXPECT_FALSE(manager->isActive(tool));
    EXPECT_FALSE(tool->m_UseImg->isVisible());
    advance(0.8f);
    EXPECT_TRUE(tool->m_NormalImg->isVisible());
    EXPECT_TRUE(near(tool->m_SelectImg->getPosition(), tool->m_OriginSelect));
}

TEST_F(ToolEffectTest, UseStartTurnsTheUsePictureAndBringsItToTheTouch) {
    struct Case {
        const char* effect;
        float duration, degrees;
    };
    const Case cases[] = {
        {"Using_4", 0.3f, -90},         {"Using_5", 0.3f, -45},
        {"Using_6", 0.3f, -45},         {"UsingShadow_3", 0.15f, -45},
        {"UsingShadow_6", 0.15f, 45},   {"UsingShadow_7", 0.3f, -45},
        {"UsingShadow_8", 0.15f, 45},   {"UsingShadow_9", 0.15f, -120},
        {"UsingShadow_11", 0.15f, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        replaceTool();
        // The new tool has no touch yet, and the pass without one must come first, since touchAt
        // leaves its touch with the tool for the second pass.
        run("Default_1");
        // Without a touch the use picture only turns.
        for (bool withTouch : {false, true}) {
            // The previous pass left the picture turned and perhaps moved. Without the reset it
            // would already be at the goal and fail the too-early check.
            tool->m_UseImg->setRotation(0);
            tool->m_UseImg->setPosition(tool->m_OriginUse);
            if (withTouch)
                touchAt({380, 520});
            run(c.effect);
            // One frame before the end. At constant speed, 45 degrees in 0.3 s is 2.5 degrees a
            // frame, so more than the 1 degree of margin would still be missing.
            advance(c.duration - kFrame);
            EXPECT_GT(std::fabs(c.degrees - tool->m_UseImg->getRotation()), 1.f) << "too early";
            advance(kFrame);
            EXPECT_NEAR(tool->m_UseImg->getRotation(), c.degrees, 0.01f);
            EXPECT_TRUE(near(tool->m_UseImg->getPosition(),
                             withTouch ? inTool({380, 520}) : tool->m_OriginUse));
        }
    }
}

TEST_F(ToolEffectTest, MidScreenToolRisesAndFadesItsNormalPicture) {
    run("Default_1");
    run("UsingShadow_10");
    EXPECT_TRUE(manager->isActive(tool));
    // The zero vector stands for the picture's anchor point. Checked before the clock moves, so
    // the picture is placed at once and not carried there.
    EXPECT_TRUE(near(tool->m_UseImg->convertToWorldSpaceAR(Vec2()), Vec2(320, 480)));
    advance(0.4f);
    EXPECT_TRUE(near(tool->m_SelectImg->getPosition(), tool->m_OriginSelect + Vec2(0, 40)));
    advance(0.4f);
    EXPECT_EQ(tool->m_NormalImg->getOpacity(), 0);
    EXPECT_TRUE(near(tool->m_NormalImg->getPosition(), tool->m_OriginNormal + Vec2(0, -5)));
    // Leaves the manager without an active tool when the test ends.
    manager->exitActive();
}

TEST_F(ToolEffectTest, BlinkingNormalPictureHasAPeriodOf2Point2Seconds) {
    for (const char* effect : {"DefaultNext", "AfterNext"}) {
        SCOPED_TRACE(effect);
        run(effect);
        advance(1.1f);
        // The opacity falls from 255 to 25 in 1.1 s and climbs back in the next 1.1 s. The third
        // check, at 3.3 s, shows that it repeats.
        EXPECT_EQ(tool->m_NormalImg->getOpacity(), 25);
        advance(1.1f);
        EXPECT_EQ(tool->m_NormalImg->getOpacity(), 255);
        advance(1.1f);
        EXPECT_EQ(tool->m_NormalImg->getOpacity(), 25);
        // Started while the picture is dimmest, so the full opacity right after it must come from
        // this effect. A blink still running would be back near 25 after 1.1 s.
        run("Click_3");
        EXPECT_EQ(tool->m_NormalImg->getOpacity(), 255);
        advance(1.1f);
        EXPECT_EQ(tool->m_NormalImg->getOpacity(), 255) << "the blink outlived the next effect";
    }
}

TEST_F(ToolEffectTest, ClickHopsNeverLeaveTheToolLocked) {
    // With the use picture hidden no hop runs, so no lock may be taken.
    for (const char* effect : {"Click_1", "ClickShadow_2"}) {
        SCOPED_TRACE(effect);
        run("Default_1");
        run(effect);
        EXPECT_FALSE(tool->isActionLock());
    }
    // With it shown the hop ends on the use origin and only then frees the tool.
    run("Default_4");
    // Moved 30 points aside, so that ending on the origin shows the hop carries the picture there.
    tool->m_UseImg->setPosition(tool->m_OriginUse + Vec2(30, 0));
    run("Click_1");
    EXPECT_TRUE(tool->isActionLock());
    advance(0.15f);
    EXPECT_GT(tool->m_UseImg->getPositionY(), tool->m_OriginUse.y + 20) << "no hop";
    advance(0.35f);
    EXPECT_TRUE(near(tool->m_UseImg->getPosition(), tool->m_OriginUse));
    EXPECT_FALSE(tool->isActionLock());
}

TEST_F(ToolEffectTest, RemoteTouchLeavesTheDimmedNormalPictureAlone) {
    run("Default_1");
    // The remote run comes first, while the opacity is still full; after the local one it would be
    // 150 already.
    run("Before_3", true);
    EXPECT_EQ(tool->m_NormalImg->getOpacity(), 255);
    run("Before_3", false);
    EXPECT_EQ(tool->m_NormalImg->getOpacity(), 150);
}

}  // namespace
