// The tool shelf on the virtual clock: placing tools on pages, the page dots, the drag-or-scroll
// decision for a finger on a tool, and the page turn or snap back on release.

#include <cmath>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

const std::string kPictures = std::string(SALON_TEST_FIXTURES_DIR) + "/tools/";

// A 640 x 200 shelf whose own space is the world's (its centre at (320, 100)), with the tool
// manager registered in the same scene. Tools are 100 x 80.
class ToolShelfTest : public game_test::ToolSceneTest {
protected:
    void SetUp() override {
        ToolSceneTest::SetUp();
        if (IsSkipped())
            return;
        shelf = ToolPageControl::create(200);
        shelf->setPosition(320, 100);
        shelf->setMarginBottom(20);
        shelf->setPageChangeCall([this](int page) { turnedTo.push_back(page); });
        scene->addChild(shelf);
    }

    // One tool per entry, on the given 0-based page, then the drawing pass's layout.
    void addTools(const std::vector<int>& pages) {
        for (int page : pages) {
            Tool* tool = Tool::create(kPictures + "normal.png", kPictures + "select.png",
                                      kPictures + "use.png");
            tool->m_DefaultEffectIndex = manager->addDefaultEffect("Default_1");
            tool->m_BeforeEffectIndex = manager->addBeforeEffect("BeforeEffect_None");
            tool->m_UsingEffectIndex = manager->addUsingEffect("Using_1");
            tool->m_AfterEffectIndex = manager->addAfterEffect("After_3");
            tool->m_ClickEffectIndex = manager->addClickEffect("Click_3");
            shelf->addTool(tool, page);
            manager->registerTool(tool);
        }
        shelf->doLayout();
    }
    bool down(float x, float y) {
        touch->setTouchInfo(0, x, y);
        return shelf->maskTouchBegin(touch, nullptr);
    }
    void moveBy(float dx, float dy) {
        const Vec2 at = touch->getLocation();
        touch->setTouchInfo(0, at.x + dx, at.y + dy);
        shelf->maskTouchMove(touch, nullptr);
    }
    void up() { shelf->maskTouchEnd(touch, nullptr); }
    float pageX(int index) const { return shelf->getPages().at(index)->getPositionX(); }

    ToolPageControl* shelf = nullptr;
    std::vector<int> turnedTo;
};

TEST_F(ToolShelfTest, ToolsSpreadEvenlyOnTheirPagesAndAreFoundByPageAndPlace) {
    // Rows naming pages 1, 1 and 3 put the third tool on a new second page.
    addTools({0, 0, 2});
    ASSERT_EQ(shelf->getPageCount(), 2);
    const Tool* first = shelf->getTool(1, 1);
    const Tool* second = shelf->getTool(1, 2);
    const Tool* third = shelf->getTool(2, 1);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->getPosition(), Vec2(160, 20));
    EXPECT_EQ(second->getPosition(), Vec2(480, 20));
    EXPECT_EQ(third->getPosition(), Vec2(320, 20));
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0.f));
    EXPECT_EQ(pageX(1), 640.f);
    for (auto [page, index] : {std::pair{0, 1}, {1, 0}, {1, 3}, {3, 1}, {-1, 1}})
        EXPECT_EQ(shelf->getTool(page, index), nullptr) << page << "," << index;
}

TEST_F(ToolShelfTest, PageDotsAreCentredAndShowTheCurrentPage) {
    addTools({0, 1, 2});
    shelf->setIndicate(kPictures + "dot_normal.png", kPictures + "dot_selected.png");
    shelf->setPage(2);
    shelf->doLayout();
    const auto& dots = shelf->getDots();
    ASSERT_EQ(dots.size(), 3u);
    // Three 40-point dots with 20 between them: a row 160 wide, centred on the 640 shelf.
    const float centres[] = {260, 320, 380};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dots.at(i)->getPosition(), Vec2(centres[i], 20));
        EXPECT_EQ(dots.at(i)->getChildByTag(ToolPageControl::kDotSelectedTag)->isVisible(), i == 1);
    }
    EXPECT_EQ(pageX(1), 0.f);

    // A missing dot picture leaves the shelf without dots and says which picture.
    ToolPageControl* bare = ToolPageControl::create(200);
    eng::test::LogCapture logs;
    bare->setIndicate(kPictures + "no_such_dot.png", kPictures + "dot_selected.png");
    bare->createPage();
    EXPECT_TRUE(bare->getDots().empty());
    EXPECT_TRUE(logs.contains("not found img:" + kPictures + "no_such_dot.png"));
}

TEST_F(ToolShelfTest, MoveThatPassesTenPointsDecidesBetweenDraggingAndScrolling) {
    struct Case {
        int pages;
        float holdSeconds;
        Vec2 crossing;
        bool drags;
    };
    const Case cases[] = {
        {2, 0, {12, 3}, false},     // flat: swipes the pages
        {2, 0, {3, 12}, true},      // steep: pulls the tool out
        {2, 0, {-9, -9}, false},    // exactly 45 degrees still swipes
        {2, 0, {8, -9}, true},      // downward steep counts too
        {1, 0, {12, 3}, true},      // one page never scrolls
        {2, 0.35f, {12, 3}, true},  // the timed start has run: always a drag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, crossing " << c.crossing.x << ","
                                        << c.crossing.y << ", held " << c.holdSeconds);
        manager->clear(true);
        manager->registerManager(scene, 49);
        shelf->removeFromParent();
        shelf = ToolPageControl::create(200);
        shelf->setPosition(320, 100);
        scene->addChild(shelf);
        addTools(c.pages == 1 ? std::vector<int>{0} : std::vector<int>{0, 1});
        Tool* tool = shelf->getTool(1, 1);

        ASSERT_TRUE(down(320, 60));
        moveBy(0, 4);  // 4 points: not yet decided
        EXPECT_EQ(manager->m_CurrentTool, tool);
        advance(c.holdSeconds);
        moveBy(c.crossing.x, c.crossing.y);
        // A further flat move: a dragged tool follows it, a dropped one lets the pages scroll.
        moveBy(-20, 0);
        moveBy(-20, 0);
        EXPECT_EQ(manager->m_InUse, c.drags);
        EXPECT_EQ(pageX(0), c.drags || c.pages == 1 ? 0.f : -40.f);
        if (c.drags) {
            EXPECT_EQ(tool->m_UseImg->convertToWorldSpaceAR(Vec2()), touch->getLocation());
        }
        up();
        advance(0.2f);
        EXPECT_EQ(pageX(0), 0.f) << "a short swipe snaps back";
    }
}

TEST_F(ToolShelfTest, TenthOfTheWidthTurnsThePageAndLessSnapsBack) {
    struct Case {
        int startPage;  // from 1
        float swipe;
        int endIndex;
        std::vector<int> heard;
    };
    const Case cases[] = {
        {1, -64, 1, {2}}, {1, -63.5f, 0, {}},
        {2, 64, 0, {1}},  {2, -100, 1, {}},  // the last page always snaps back
        {1, 100, 0, {}},                     // page 1 cannot be pulled right at all
    };
    addTools({0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.startPage << ", swipe " << c.swipe);
        shelf->setPage(c.startPage);
        shelf->doLayout();
        turnedTo.clear();
        // Away from the tools, so the touch only scrolls.
        ASSERT_TRUE(down(30, 180));
        moveBy(c.swipe / 2, 0);
        moveBy(c.swipe / 2, 0);
        up();
        EXPECT_EQ(shelf->getCurPageIndex(), c.endIndex);
        EXPECT_EQ(turnedTo, c.heard);
        advance(0.2f);
        EXPECT_EQ(pageX(c.endIndex), 0.f);
        EXPECT_EQ(pageX(1 - c.endIndex), c.endIndex == 0 ? 640.f : -640.f);
    }
}

TEST_F(ToolShelfTest, FingerRisingWhileSwipingPicksTheToolUpAgain) {
    addTools({0, 1});
    Tool* tool = shelf->getTool(1, 1);
    ASSERT_TRUE(down(320, 60));
    moveBy(12, 3);  // flat: the tool is dropped
    EXPECT_FALSE(manager->m_InUse);
    moveBy(-30, 10);
    moveBy(-30, 15);
    EXPECT_FALSE(manager->m_InUse) << "25 points up is not enough";
    EXPECT_LT(pageX(0), -50.f);
    moveBy(-10, 5);
    EXPECT_TRUE(manager->m_InUse);
    advance(0.2f);
    EXPECT_EQ(pageX(0), 0.f) << "the pages settle back under the picked-up tool";
    EXPECT_EQ(shelf->getCurPageIndex(), 0);
    // The manager's own travel did not grow while the pages scrolled: this move starts the use,
    // the next one is followed.
    moveBy(0, 40);
    moveBy(0, 5);
    EXPECT_EQ(tool->m_UseImg->convertToWorldSpaceAR(Vec2()), touch->getLocation());
    up();
}

TEST_F(ToolShelfTest, LockedOrOutsideTouchesFallThrough) {
    addTools({0});
    shelf->m_TouchLocked = true;
    EXPECT_FALSE(down(320, 60));
    shelf->m_TouchLocked = false;
    EXPECT_FALSE(down(320, 230)) << "above the shelf";
    shelf->setVisible(false);
    EXPECT_FALSE(down(320, 60));
}

TEST_F(ToolShelfTest, TimedScrollToAPageCallsBackWhenItArrives) {
    addTools({0, 1, 2});
    std::vector<int> arrived;
    auto record = [&arrived](int page) { arrived.push_back(page); };
    shelf->scrollToPage(4, 1.0f, record);
    shelf->scrollToPage(2, -1.0f, record);
    shelf->scrollToPage(3, 1.0f, record);
    advance(0.5f);
    EXPECT_NEAR(pageX(2), 640.f, 1.f);
    EXPECT_TRUE(arrived.empty());
    advance(0.5f);
    EXPECT_EQ(pageX(2), 0.f);
    EXPECT_EQ(arrived, std::vector<int>{3});
    EXPECT_TRUE(turnedTo.empty()) << "a timed scroll is not a page turn";
    shelf->scrollToPage(1, 0.f, record);
    shelf->doLayout();
    EXPECT_EQ(pageX(0), 0.f);
    EXPECT_EQ(arrived, (std::vector<int>{3, 1}));
}

}  // namespace
