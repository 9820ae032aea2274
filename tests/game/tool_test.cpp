// The tool: its three pictures, hit tests, the use picture under the finger and the world
// positions it hands its logic.

#include <cmath>

#include "ToolTestSupport.h"
#include "codebase/component/runtimetool/tool_core/ToolBean.h"
#include "engine/actions/ActionInterval.h"
#include "engine/events/Touch.h"

using namespace eng;
using tool_test::calls;
using tool_test::kPictures;

namespace {

::testing::AssertionResult near(const Vec2& actual, const Vec2& expected) {
    // World positions pass through float matrices, so points within a hundredth of a unit count as
    // equal.
    if (actual.distance(expected) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of ("
                                         << expected.x << ", " << expected.y << ")";
}

// One 40 x 60 tool (select 50 x 70, use 20 x 30) centred at (200, 300) on a page node.
class ToolTest : public tool_test::ToolSceneTest {
protected:
    // With no view this stops early and page, tool and touch stay null. Only the touch is retained
    // here; page and tool are held by the scene tree they are added to.
    void SetUp() override {
        ToolSceneTest::SetUp();
        if (!view)
            return;
        page = Node::create();
        content->addChild(page);
        tool =
            Tool::create(kPictures + "normal.png", kPictures + "select.png", kPictures + "use.png");
        ASSERT_NE(tool, nullptr);
        tool->setPosition(200, 300);
        page->addChild(tool);
        touch = Touch::create();
        // No node owns the touch, so without this reference it would go with the pool when a test
        // runs frames.
        touch->retain();
    }
    void TearDown() override {
        // Null when SetUp left early, either for want of a view or because its assertion on the
        // tool failed.
        if (touch)
            touch->release();
        ToolSceneTest::TearDown();
    }
    // The touch with its previous location at `from` and its current one at `to`.
    Touch* touchAt(const Vec2& to, const Vec2& from = Vec2(-1, -1)) {
        // Two calls are needed because the second turns the point set by the first into the
        // previous location. A negative coordinate in `from` stands for the one in `to`, so the
        // default gives a touch that has not moved.
        touch->setTouchInfo(0, from.x < 0 ? to.x : from.x, from.y < 0 ? to.y : from.y);
        touch->setTouchInfo(0, to.x, to.y);
        return touch;
    }
    // Takes fractions of the picture's size and sends them through its full transform, rotation
    // and scale included. On the 20 x 30 use picture (0.5, 1) becomes the local point (10, 30),
    // the middle of the top edge.
    Vec2 useWorld(const Vec2& normalised) const {
        const Size& size = tool->m_UseImg->getContentSize();
        return tool->m_UseImg->convertToWorldSpace(
            Vec2(normalised.x * size.width, normalised.y * size.height));
    }
    // A failed assertion here leaves only this helper, not the test that called it.
    void giveRecordingLogic() {
        tool->refreshLogic(manager->addLogic("ToolTest_Logic"));
        ASSERT_NE(tool->m_Logic, nullptr);
    }

    Node* page = nullptr;
    Tool* tool = nullptr;
    Touch* touch = nullptr;
};

TEST_F(ToolTest, CreationStacksThreeCentredPicturesAndTakesTheNormalPicturesSize) {
    EXPECT_EQ(tool->getContentSize().width, 40);
    EXPECT_EQ(tool->getContentSize().height, 60);
    EXPECT_EQ(tool->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(tool->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(tool->m_ResponsePoint, Vec2(0.5f, 0.5f));
    EXPECT_EQ(tool->m_UseImg->getAnchorPoint(), tool->m_DragPoint);
    struct Expect {
        Sprite* picture;
        int z;
        bool visible;
    };
    const Expect pictures[] = {
        {tool->m_NormalImg, 10, true}, {tool->m_SelectImg, 20, false}, {tool->m_UseImg, 30, false}};
    for (const Expect& e : pictures) {
        SCOPED_TRACE(e.z);
        EXPECT_EQ(e.picture->getParent(), tool);
        EXPECT_EQ(e.picture->getLocalZOrder(), e.z);
        EXPECT_EQ(e.picture->isVisible(), e.visible);
        // Half of 40 x 60, the same for all three, so pictures of different sizes share one
        // centre.
        EXPECT_EQ(e.picture->getPosition(), Vec2(20, 30));
    }
}

TEST_F(ToolTest, ANormalPictureIsRequiredTheOthersMayBeLeftOut) {
    EXPECT_EQ(Tool::create("", kPictures + "select.png", kPictures + "use.png"), nullptr);
    EXPECT_TRUE(logged("normal image shold not be nullptr!"));

    Tool* bare = Tool::create(kPictures + "normal.png", "", "");
    ASSERT_NE(bare, nullptr);
    // A picture left out is still a sprite, just without texture or size, so its pointer can be
    // used without a null check.
    EXPECT_EQ(bare->m_SelectImg->getTexture(), nullptr);
    EXPECT_EQ(bare->m_UseImg->getContentSize().width, 0);
    bare->setPosition(400, 300);
    page->addChild(bare);
    bare->m_SelectImg->setVisible(true);
    bare->m_UseImg->setVisible(true);
    EXPECT_TRUE(bare->toolTouchBegin(touchAt({400, 300}), nullptr));
    // With the normal picture hidden, the two empty ones are visible right under the touch and
    // still must not count as a hit.
    bare->m_NormalImg->setVisible(false);
    EXPECT_FALSE(bare->toolTouchBegin(touchAt({400, 300}), nullptr));
}

TEST_F(ToolTest, HitTestTakesVisiblePicturesAndRefusesLockedHiddenOrActiveUse) {
    // The use picture is moved away from the others so that a touch on it hits it alone.
    tool->m_UseImg->setPosition(Vec2(100, 30));
    // The tool's lower left corner is at (180, 270). The normal picture spans x 180 to 220 and the
    // select picture 175 to 225, so 222 hits only the latter. The moved use picture is centred on
    // (280, 300) and spans x 270 to 290, which leaves 320 outside everything.
    const Vec2 onNormal(200, 300), onSelectRim(222, 300), onUse(280, 300), beside(320, 300);
    struct Case {
        const char* name;
        bool selectShown, useShown, locked, pageHidden, active;
        Vec2 at;
        bool hit;
    };
    const Case cases[] = {
        {"normal", false, false, false, false, false, onNormal, true},
        {"beside", true, true, false, false, false, beside, false},
        {"select rim", true, false, false, false, false, onSelectRim, true},
        {"hidden select", false, false, false, false, false, onSelectRim, false},
        {"use", false, true, false, false, false, onUse, true},
        {"use of the active tool", false, true, false, false, true, onUse, false},
        {"normal of the active tool", false, true, false, false, true, onNormal, true},
        {"locked", false, false, true, false, false, onNormal, false},
        {"hidden page", false, false, false, true, false, onNormal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool->m_SelectImg->setVisible(c.selectShown);
        tool->m_UseImg->setVisible(c.useShown);
        tool->setActionLock(c.locked);
        // Hides the parent only: the tool and its pictures keep their own visible flags, so the
        // hit test has to look at the ancestors too.
        page->setVisible(!c.pageHidden);
        manager->enterActive(c.active ? tool : nullptr);
        // Set beforehand so that the last check can tell a touch that was cleared from one that
        // was never stored.
        tool->setTouch(touch);
        EXPECT_EQ(tool->toolTouchBegin(touchAt(c.at), nullptr), c.hit);
        // A plain miss clears the stored touch, while a locked tool or a hidden page refuses
        // before touching it and the earlier one remains.
        EXPECT_EQ(tool->m_Touch != nullptr, c.hit || c.locked || c.pageHidden);
    }
    manager->enterActive(nullptr);
}

TEST_F(ToolTest, HitTestIgnoresScaleAndRotationOfThePicture) {
    tool->m_NormalImg->setScale(3.f);
    tool->m_NormalImg->setRotation(90.f);
    // The rectangle tested stays 40 x 60 from where the picture's local origin lands.
    const Vec2 origin = tool->m_NormalImg->convertToWorldSpace(Vec2());
    // Scaled and turned about (200, 300), the picture's local origin lands at (110, 360) and the
    // picture is drawn from there to the right and downwards. The tested rectangle instead goes 40
    // right and 60 up, so this point, (149, 419), is a hit although it lies above the drawn
    // picture.
    EXPECT_TRUE(tool->isInNode(tool->m_NormalImg, origin + Vec2(39, 59)));
    EXPECT_FALSE(tool->isInNode(tool->m_NormalImg, origin + Vec2(41, 30)));
    EXPECT_FALSE(tool->isInNode(tool->m_NormalImg, origin + Vec2(-1, 30)));
}

TEST_F(ToolTest, TheDragPointOfTheUsePictureFollowsTheFinger) {
    tool->setDragPoint(Vec2(0.5f, 0.f));
    EXPECT_EQ(tool->m_UseImg->getAnchorPoint(), Vec2(0.5f, 0.f));
    // A move needs no preceding begin: it stores the touch itself.
    tool->toolTouchMove(touchAt({250, 400}), nullptr);
    EXPECT_EQ(tool->m_Touch, touch);
    EXPECT_TRUE(near(useWorld({0.5f, 0.f}), {250, 400}));
    // The bottom middle is held at (250, 400), so the top middle lies the full height of 30 above
    // it.
    EXPECT_TRUE(near(useWorld({0.5f, 1.f}), {250, 430}));
}

TEST_F(ToolTest, TheLogicGetsTheResponsePointThroughTheUsePicturesTransform) {
    giveRecordingLogic();
    tool->setResponsePoint(Vec2(0.5f, 1.f));
    tool->setActionPoint(Vec2(0.f, 0.f));
    tool->toolTouchMove(touchAt({250, 400}), nullptr);
    // The drag point is still the centre, so the lower left corner is half of 20 x 30 away: (250 -
    // 10, 400 - 15).
    EXPECT_TRUE(near(tool->getActionPos(), {240, 385}));
    // Turned a quarter clockwise and doubled: the top edge's middle lies 30 points right.
    tool->m_UseImg->setRotation(90.f);
    tool->m_UseImg->setScale(2.f);
    // The transform changed after the move, so each of these calls must work out the position
    // afresh; one remembered from the move would be (250, 415).
    tool->executeLogicDown();
    tool->executeLogicUp();
    tool->executeLogicClick();
    ASSERT_EQ(tool_test::callNames(), (std::vector<std::string>{"down", "up", "click"}));
    for (const tool_test::Call& call : calls()) {
        EXPECT_EQ(call.tool, tool);
        EXPECT_TRUE(near(call.a, {280, 400})) << call.what;
    }
}

TEST_F(ToolTest, LogicMoveGetsTheSegmentTheResponsePointTravelled) {
    giveRecordingLogic();
    tool->setResponsePoint(Vec2(1.f, 1.f));
    struct Case {
        Vec2 from, to;
    };
    // The response point is the upper right corner, (10, 15) from the held centre, so the first
    // segment runs from (110, 115) to (140, 155). The second has no length and must still reach
    // the logic.
    const Case cases[] = {{{100, 100}, {130, 140}}, {{300, 200}, {300, 200}}};
    for (const Case& c : cases) {
        // The recorded calls are shared, so without this the second case would find two entries
        // and read the first case's positions.
        calls().clear();
        tool->executeLogicMove(touchAt(c.to, c.from));
        ASSERT_EQ(calls().size(), 1u);
        EXPECT_TRUE(near(calls()[0].a, c.from + Vec2(10, 15)));
        EXPECT_TRUE(near(calls()[0].b, c.to + Vec2(10, 15)));
        // The move call also places the use picture; no toolTouchMove came before it.
        EXPECT_TRUE(near(useWorld(tool->m_DragPoint), c.to));
    }
}

TEST_F(ToolTest, WithoutALogicTheCallsDoNothing) {
    tool->executeLogicDown();
    tool->executeLogicMove(touchAt({10, 10}, {0, 0}));
    tool->executeLogicUp();
    tool->executeLogicClick();
    EXPECT_TRUE(calls().empty());
    // Only the logic is skipped: the use picture still follows the finger.
    EXPECT_TRUE(near(useWorld(tool->m_DragPoint), {10, 10}));
}

TEST_F(ToolTest, RefreshLogicReplacesTheLogicOnlyWhenTheManagerHasOne) {
    ToolBean* bean = ToolBean::create();
    // Set before any logic exists, so the tool has to hand the bean on when the logic arrives.
    tool->setLogicData(bean);
    giveRecordingLogic();
    OperateLogic* first = tool->m_Logic;
    EXPECT_EQ(first->getTool(), tool);
    EXPECT_EQ(first->getNode(), content);
    EXPECT_EQ(first->getData(), bean);
    frames(1);  // the frame's pool lets go of the new logic; the tool keeps it
    // Keeps the old logic readable after its replacement. It now has two references, the tool's
    // and this one, and the count of 1 below shows that the tool gave up its own. The frame must
    // run first, or the pool's reference would be counted as well.
    first->retain();
    tool->refreshLogic(manager->addLogic("ToolTest_NoSuchLogic"));
    tool->refreshLogic(-1);
    EXPECT_EQ(tool->m_Logic, first);
    EXPECT_TRUE(logged("无效的逻辑处理下标:-1"));

    giveRecordingLogic();
    // The retained old logic still occupies its memory, so a differing address really means
    // another object.
    EXPECT_NE(tool->m_Logic, first);
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the replaced logic is released";
    first->release();

    ToolBean* second = ToolBean::create();
    // Data set while a logic is in place must reach that logic at once, without another refresh.
    tool->setLogicData(second);
    EXPECT_EQ(tool->m_LogicData, second);
    EXPECT_EQ(tool->m_Logic->getData(), second);
}

TEST_F(ToolTest, MoveUseToTouchPosNeedsATouchAndGlidesInAThirdOfASecond) {
    const Vec2 start = tool->m_UseImg->getPosition();
    // No touch has been stored yet, so nothing may start, however many frames pass.
    tool->moveUseToTouchPos(true);
    frames(30);
    EXPECT_EQ(tool->m_UseImg->getPosition(), start);

    // Ending a touch stores it but leaves the use picture where it was, so the glide begins at
    // `start`.
    tool->toolTouchEnd(touchAt({260, 330}), nullptr);
    tool->moveUseToTouchPos(true);
    frames(9);
    const Vec2 target = tool->convertToNodeSpace({260, 330});
    // Steady speed puts the picture halfway after 9 of 18 frames. In the tool's space the target
    // is (80, 60), so from (20, 30) it should be at (50, 45).
    EXPECT_TRUE(near(tool->m_UseImg->getPosition(), (start + target) * 0.5f));
    frames(9);
    EXPECT_TRUE(near(tool->m_UseImg->getPosition(), target));

    tool->toolTouchEnd(touchAt({150, 250}), nullptr);
    tool->moveUseToTouchPos(false);
    // Without animation the picture arrives within the call; no frame is run before this check.
    EXPECT_TRUE(near(tool->m_UseImg->getPosition(), tool->convertToNodeSpace({150, 250})));
}

TEST_F(ToolTest, SaveOriginPosAndStopToolActionCoverAllThreePictures) {
    // Six different numbers, so that a swapped picture or axis shows.
    tool->m_NormalImg->setPosition(1, 2);
    tool->m_SelectImg->setPosition(3, 4);
    tool->m_UseImg->setPosition(5, 6);
    tool->saveOriginPos();
    EXPECT_EQ(tool->m_OriginNormal, Vec2(1, 2));
    EXPECT_EQ(tool->m_OriginSelect, Vec2(3, 4));
    EXPECT_EQ(tool->m_OriginUse, Vec2(5, 6));

    Node* nodes[] = {tool, tool->m_NormalImg, tool->m_SelectImg, tool->m_UseImg};
    for (Node* node : nodes)
        node->runAction(MoveTo::create(1.f, Vec2(50, 50)));
    // No frame has run, so the one-second moves cannot have ended by themselves and the zero
    // counts come from this call.
    tool->stopToolAction();
    for (Node* node : nodes)
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
