// The icon grid: layout from the adapter, taps against drags, snapping to whole steps on the
// virtual clock, step moves, touches while locked, and the adapters' icons and chosen frames.

#include "framework/widgets/KDGridView.h"

#include <cmath>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "codebase/core/FileUtility.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "framework/widgets/DressAdapter.h"
#include "framework/widgets/IAPAdapter.h"
#include "framework/widgets/KSSimpleAdapter.h"
#include "support/HeadlessGL.h"

using namespace eng;
using Code = EventTouch::EventCode;

namespace {

// One step of the virtual clock. Thirty of these make the half second that snaps and step moves
// are measured against.
constexpr float kFrame = 1.f / 60.f;

// The sprites have a size but no picture, which is enough for layout and touches. The returned
// list holds a reference to each icon, so they stay alive when the pool drains.
RefVector<Sprite> gridViewIcons(int count, const Size& size = {100, 100}) {
    RefVector<Sprite> icons;
    for (int i = 0; i < count; ++i) {
        Sprite* icon = Sprite::create();
        icon->setContentSize(size);
        icons.pushBack(icon);
    }
    return icons;
}

// Keeps just the y offsets, in the order they were reported, because the lists watched here scroll
// vertically.
class GridViewRecordingCallback : public KDGridViewScrollCallback {
public:
    void onGridScrolling(float, float y) override { scrolling.push_back(y); }
    void onGridScrollStopped(float, float y) override { stopped.push_back(y); }
    std::vector<float> scrolling;
    std::vector<float> stopped;
};

// One call of the item click handler. The index counts from 0 at the first icon.
struct GridViewTap {
    int tag;
    MenuItem* item;
    int index;
};

// A grid 300 x 400 whose lower-left corner is at (100, 100) on the screen, one column of
// 100 x 100 icons 10 apart: with the first row at the top, icon i covers screen y from
// 400 - 110 i to 500 - 110 i (x 100 to 200).
class GridViewTest : public game_test::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // Taken before the grid exists, so that TearDown can tell whether the grid left listeners
        // behind.
        m_BaselineListeners = dispatcher->listenerCount();
        scene = Scene::create();
        director->runWithScene(scene);
        grid = KDGridView::create({300, 400});
        ASSERT_NE(grid, nullptr);
        // The position is the grid's centre: 250 - 150 and 300 - 200 give the lower-left corner
        // (100, 100).
        grid->setPosition(250, 300);
        grid->setTag(7);
        grid->setDirection(KDGridView::Direction::VERTICAL);
        grid->m_Columns = 1;
        // With 100 high icons this makes a row step of 110, the number behind most offsets
        // expected below.
        grid->m_VerticalSpacing = 10;
        grid->setItemClickCall([this](int tag, MenuItem* item, int index) {
            taps.push_back({tag, item, index});
        });
        scene->addChild(grid);
        adapter = IAPAdapter::create("");
        // The adapter and the touch are used after their creation scope, across frames and drains,
        // so the fixture takes a reference to each and returns it in TearDown.
        adapter->retain();
        touch = Touch::create();
        touch->retain();
    }
    void TearDown() override {
        touch->release();
        adapter->release();
        // The scene has to go first and the pool after it. Only when both have let go of the nodes
        // is the listener count comparable with the baseline.
        director->reset();
        AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(dispatcher->listenerCount(), m_BaselineListeners) << "listeners leaked";
        GameStateTest::TearDown();
    }

    // The data goes in before the adapter is set, because setting it lays the grid out. Calling
    // this again with another count lays out the new icons, even though the adapter is the same
    // object.
    void show(int icons) {
        adapter->setData(gridViewIcons(icons), "eye");
        grid->setAdapter(adapter);
    }
    // Advances the scheduler directly, so time passes without waiting and without drawing.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director->getScheduler()->update(kFrame);
    }
    // Vertical offsets run from the minimum, where the first row is at the top of the view, up to
    // 0, where the last row is at the bottom. Twelve icons are 1310 high, so the minimum is 400 -
    // 1310 = -910.
    float offset() const { return grid->getScrollView()->getContentOffset().y; }
    void setOffset(float y) { grid->getScrollView()->setContentOffset({0, y}); }

    // The same touch object with id 0 is reused for every phase, so the listeners see one
    // continuous finger. The handlers have run by the time this returns.
    void dispatch(Code code, const Vec2& at) {
        touch->setTouchInfo(0, at.x, at.y);
        EventTouch event(code, {touch});
        dispatcher->dispatchEvent(&event);
    }
    // A finger from `from` moving `dy` in moves of 10 to 20 points (each past the dead zone),
    // then lifting.
    void drag(const Vec2& from, float dy) {
        dispatch(Code::BEGAN, from);
        const float sign = dy < 0 ? -1.f : 1.f;
        // Stopping 10 short keeps the last move from being too small. For 55 the finger moves to
        // 10, 20, 30 and 40 and then by 15 to 55; for 170 it goes in tens up to 160 and then to
        // 170.
        for (float travelled = 10; travelled <= std::fabs(dy) - 10; travelled += 10)
            dispatch(Code::MOVED, from + Vec2(0, sign * travelled));
        dispatch(Code::MOVED, from + Vec2(0, dy));
        dispatch(Code::ENDED, from + Vec2(0, dy));
    }
    // Frames until the grid unlocks; the number run.
    int framesUntilUnlocked(int limit = 120) {
        // Returns 0 at once if the grid is not locked. The limit, two seconds of frames by
        // default, keeps a grid that never unlocks from hanging the test.
        int run = 0;
        while (grid->isLocked() && run < limit) {
            frames(1);
            ++run;
        }
        return run;
    }
    // Screen positions that hold while the first row is at the top: icon 0 is at y 450, icon 2 at
    // y 230. After scrolling by whole steps the same points still hit icon centres, but of other
    // icons.
    Vec2 iconCentre(int index) const { return {150.f, 450.f - 110.f * index}; }

    Director* director = Director::getInstance();
    // Initialised from the member above it, so director has to stay declared first.
    EventDispatcher* dispatcher = director->getEventDispatcher();
    Scene* scene = nullptr;
    KDGridView* grid = nullptr;
    IAPAdapter* adapter = nullptr;
    Touch* touch = nullptr;
    std::vector<GridViewTap> taps;

private:
    size_t m_BaselineListeners = 0;
};

TEST_F(GridViewTest, LayoutSizesTheContentAndPlacesItemsByRowAndColumn) {
    struct Case {
        const char* name;
        KDGridView::Direction direction;
        int lines;  // columns when vertical, rows when horizontal
        float margin, hSpacing, vSpacing;
        Size view;
        int count;
        Size content;
        float minOffset, step;
        bool scrollable;
        Vec2 offset;
        int probe;
        Vec2 probeTopLeft;
        bool dressCells;  // 110 x 110 cells around the 100 x 100 icons
    };
    using D = KDGridView::Direction;
    // A content length is the cells plus the gaps between them, with no gap after the last: 7 *
    // 110 - 10 = 760. The minimum offset is view minus content, 400 - 760 = -360. When the list
    // fits, that value is positive, 800 - 760 = 40, and the list rests there so that it hangs from
    // the top edge.
    const Case cases[] = {
        // clang-format off
        {"one column",                    D::VERTICAL,   1, 0, 0,  10, {300, 400}, 7,
           {300, 760}, -360, 110, true,  {0, -360}, 0, {0, 760},                 false},
        {"fits the view",                 D::VERTICAL,   1, 0, 0,  10, {300, 800}, 7,
           {300, 760}, 40,   110, false, {0, 40},   6, {0, 100},                 false},
        // 7 icons in 3 columns: 3 rows; icon 4 is in row 1, column 1.
        {"three columns with margins",    D::VERTICAL,   3, 5, 8,  10, {400, 200}, 7,
           {400, 330}, -130, 110, true,  {0, -130}, 4, {5 + 100 + 8, 325 - 110}, false},
        // 5 icons in 2 rows: 3 columns, filled top to bottom; icon 3 is row 1, column 1. The
        // content and the step follow the adapter's cells, the positions the icons' own size.
        {"two rows",                      D::HORIZONTAL, 2, 0, 20, 10, {200, 300}, 5,
           {370, 300}, -170, 130, true,  {0, 0},    3, {100 + 20, 300 - 110},    true},
        {"both axes lay out as vertical", D::BOTH,       1, 0, 0,  10, {300, 400}, 2,
           {300, 210}, 190,  110, false, {0, 190},  1, {0, 100},                 false},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KDGridView* g = KDGridView::create(c.view);
        g->setDirection(c.direction);
        (c.direction == D::HORIZONTAL ? g->m_Rows : g->m_Columns) = c.lines;
        g->m_MarginTop = g->m_MarginLeft = g->m_MarginRight = g->m_MarginBottom = c.margin;
        g->m_HorizontalSpacing = c.hSpacing;
        g->m_VerticalSpacing = c.vSpacing;
        IAPAdapter* icons = IAPAdapter::create("");
        icons->setData(gridViewIcons(c.count), "eye");
        if (c.dressCells)
            g->setAdapter(DressAdapter::create(gridViewIcons(c.count), "hat"));
        else
            g->setAdapter(icons);
        // The minimum is read on the axis that scrolls. In the two-row case the 110 wide cells
        // give 3 * 110 + 2 * 20 = 370, so it is 200 - 370 = -170, with a step of 110 + 20 = 130.
        EXPECT_EQ(c.direction == D::HORIZONTAL ? g->getMinOffsetX() : g->getMinOffsetY(),
                  c.minOffset);
        EXPECT_EQ(g->getScrollView()->getContainer()->getContentSize(), c.content);
        EXPECT_EQ(g->getAdjustStep(), c.step);
        EXPECT_EQ(g->isScrollable(), c.scrollable);
        // Both directions start at the first icon, which means the minimum offset for a vertical
        // list but 0 for a horizontal one.
        EXPECT_EQ(g->getScrollView()->getContentOffset(), c.offset);
        ASSERT_EQ(g->getMenu()->getChildren().size(), static_cast<size_t>(c.count));
        // The box is in the menu's coordinates, where y grows upwards, so the top-left corner is
        // made of the smallest x and the largest y.
        const Rect box = g->getMenu()->getChildren().at(c.probe)->getBoundingBox();
        EXPECT_EQ(Vec2(box.minX(), box.maxY()), c.probeTopLeft);
    }
}

TEST_F(GridViewTest, EmptyOrMisconfiguredListsLayOutNothingAndKeepTheView) {
    show(7);
    grid->getScrollView()->setContentOffset({0, -250});
    GridViewRecordingCallback callback;
    grid->setScrollCallback(&callback);
    grid->setScrollCallback(nullptr);  // ignored: the first one stays
    EXPECT_EQ(grid->getScrollCallback(), &callback);

    // The earlier offset of -250 lies inside the range and is not a resting place, so any new
    // layout or reset of the view would show up in the checks that follow.
    adapter->setData({}, "eye");
    grid->refresh();
    EXPECT_EQ(grid->getMenu()->getChildren().size(), 0u);
    EXPECT_EQ(grid->getScrollView()->getContainer()->getContentSize(), Size(300, 760));
    EXPECT_EQ(offset(), -250.f);
    EXPECT_TRUE(callback.stopped.empty()) << "an empty list is not reported";

    // A null adapter is ignored, so the grid goes on using the one it has.
    grid->setAdapter(nullptr);
    EXPECT_EQ(grid->getAdapter(), adapter);

    // No column count: nothing is laid out instead of dividing by zero.
    grid->m_Columns = 0;
    adapter->setData(gridViewIcons(3), "eye");
    grid->refresh();
    EXPECT_EQ(grid->getMenu()->getChildren().size(), 0u);

    // A cell whose view is null stays empty and the others keep their cells.
    grid->m_Columns = 1;
    const RefVector<Sprite> icons = gridViewIcons(3);
    RefVector<Ref> mixed;
    mixed.pushBack(icons.at(0));
    // A plain node is not a sprite, so the adapter has no view to offer for this cell.
    mixed.pushBack(Node::create());
    mixed.pushBack(icons.at(1));
    mixed.pushBack(icons.at(2));
    grid->setAdapter(KSSimpleAdapter::create(mixed));
    ASSERT_EQ(grid->getMenu()->getChildren().size(), 3u);
    // The second menu item belongs to the third cell. Four cells are 4 * 110 - 10 = 430 high, so
    // its top is at 430 - 220 = 210; if the empty cell had been closed up it would be at 320.
    EXPECT_EQ(grid->getMenu()->getChildren().at(1)->getBoundingBox().maxY(), 430 - 2 * 110);
    // Laying out a list with icons does report a stop, unlike the empty refresh earlier.
    EXPECT_FALSE(callback.stopped.empty());
}

TEST_F(GridViewTest, ShortReleasesTapTheIconAndLongerOnesDragTheList) {
    // A listener behind the grid sees only the touches the grid leaves.
    int behind = 0;
    // The layer sits below the grid in drawing order, so its listener is asked after the grid and
    // hears of a touch only if the grid declined it.
    Layer* back = Layer::create();
    scene->addChild(back, -1);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++behind, true; };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, back);
    show(12);

    struct Case {
        const char* name;
        bool scrollEnabled;
        std::vector<Vec2> moves;  // finger positions relative to the start
        Vec2 release;
        bool taps;
        bool movesTheList;
    };
    // Two limits are at work. The dead zone applies to each move and each axis: two moves of 4
    // stay inside it although they add up to 8, while a single move of 6 leaves it. The release is
    // measured from the start of the touch: 9 away still taps, 10 away does not, even if the list
    // never moved.
    const Case cases[] = {
        // clang-format off
        {"still",                                       true,  {},                          {0, 0},  true,  false},
        {"moves inside the dead zone, released 9 away", true,  {{0, 4}, {0, 8}},            {0, 9},  true,  false},
        {"released 10 away",                            true,  {{0, 4}, {0, 8}},            {0, 10}, false, false},
        {"diagonal 4 and 4",                            true,  {{4, 4}},                    {4, 4},  true,  false},
        {"6 sideways cancels the press",                true,  {{6, 0}},                    {6, 0},  false, false},
        {"6 down scrolls and cancels",                  true,  {{0, -6}},                   {0, -6}, false, true},
        {"dragging up",                                 true,  {{0, 10}, {0, 20}, {0, 30}}, {0, 30}, false, true},
        // Without scrolling every release on the pressed icon is a tap.
        {"scrolling off, 40 along the icon",            false, {{0, 10}, {0, 20}, {0, 40}}, {0, 40}, true,  false},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        taps.clear();
        grid->setScrollEnable(c.scrollEnabled);
        // Each case starts from the top again, since iconCentre names the right icon only there.
        setOffset(grid->getMinOffsetY());
        // This is y 190 on an icon covering 180 to 280, so 6 down and 40 up both stay on it. When
        // a case does not tap, the reason is the movement and not a finger that left the icon.
        const Vec2 start = iconCentre(2) - Vec2(0, 40);
        dispatch(Code::BEGAN, start);
        for (const Vec2& move : c.moves)
            dispatch(Code::MOVED, start + move);
        // Checked before the finger lifts, because the release may start a snap that changes the
        // offset again.
        EXPECT_EQ(offset() != grid->getMinOffsetY(), c.movesTheList);
        dispatch(Code::ENDED, start + c.release);
        ASSERT_EQ(taps.size(), c.taps ? 1u : 0u);
        if (c.taps) {
            EXPECT_EQ(taps[0].tag, 7);
            EXPECT_EQ(taps[0].index, 2);
            EXPECT_EQ(taps[0].item, grid->getMenu()->getChildren().at(2));
        }
        // Fired or cancelled, the press must not leave an item selected, or the menu would still
        // be busy with it at the next touch.
        EXPECT_EQ(grid->getMenu()->getSelectedItem(), nullptr);
        // A case that scrolled may have locked the grid. Without this wait the next case's touch
        // would be swallowed.
        framesUntilUnlocked();
    }
    // The grid claims every touch that begins inside it, including those that ended up neither
    // tapping nor scrolling.
    EXPECT_EQ(behind, 0);
    taps.clear();
    dispatch(Code::BEGAN, {50, 50});
    dispatch(Code::ENDED, {50, 50});
    EXPECT_EQ(behind, 1) << "outside the grid the touch is not taken";
    grid->setVisible(false);
    // The point lies on the first icon, so being hidden is the one reason for the grid to decline
    // it.
    dispatch(Code::BEGAN, iconCentre(0));
    dispatch(Code::ENDED, iconCentre(0));
    EXPECT_EQ(behind, 2) << "a hidden grid takes no touches";
    EXPECT_TRUE(taps.empty());
}

TEST_F(GridViewTest, DragsSnapToTheNearestWholeStepWithinHalfASecond) {
    show(12);  // content 1310 high: offsets from -910 to 0, step 110
    GridViewRecordingCallback callback;
    grid->setScrollCallback(&callback);
    struct Case {
        const char* name;
        float start, drag, target, seconds;
    };
    // Steps are counted from where the drag began, and the snap travels one step length, 110
    // points, per second. From -910 a drag of 170 ends at -740, which is 50 from -690 and 60 from
    // -800, so it goes on to -690 in 50 / 110 s. The last case aims at -105 + 110 = 5, is held at
    // 0, and still takes the time for the full 15 points from -10.
    const Case cases[] = {
        {"170 up completes two steps", -910, 170, -690, 50.f / 110},
        {"40 up falls back", -910, 40, -910, 40.f / 110},
        {"170 down completes two steps", -470, -170, -690, 50.f / 110},
        {"55 is half a step: completes", -910, 55, -800, 55.f / 110},
        {"exactly two steps", -910, 220, -690, 0},
        // Started between boundaries near the top: the next boundary lies past the end.
        {"never rests past the end", -105, 95, 0, 15.f / 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOffset(c.start);
        // Moving the offset by hand may be reported as well, and the check below expects exactly
        // one stop for the snap.
        callback.stopped.clear();
        drag({150, 300}, c.drag);
        // A drag that ends exactly on a boundary locks the grid too, with no distance left to
        // travel. It unlocks on the first frame, which the upper bound of one extra frame allows.
        EXPECT_TRUE(grid->isLocked());
        // The small subtraction keeps rounding from adding a frame: 55 / 110 s is exactly 30
        // frames and must not become 31. For 50 / 110 s the result is 27.3, rounded up to 28.
        const int expectedFrames = static_cast<int>(std::ceil(c.seconds * 60 - 1e-3f));
        const int run = framesUntilUnlocked();
        EXPECT_GE(run, expectedFrames);
        EXPECT_LE(run, expectedFrames + 1);
        EXPECT_LE(run, 31) << "no snap takes more than half a second";
        EXPECT_FLOAT_EQ(offset(), c.target);
        ASSERT_EQ(callback.stopped.size(), 1u);
        EXPECT_FLOAT_EQ(callback.stopped[0], c.target);
        frames(30);
        EXPECT_FLOAT_EQ(offset(), c.target) << "the fling of the release must not go on";
    }
    EXPECT_FALSE(callback.scrolling.empty());

    // Past an end the list does not snap; the scroll view's bounce brings it back.
    setOffset(-910);
    drag({150, 300}, -60);
    // The list is still out of place here, at about -970 before the bounce. Being unlocked
    // therefore does not mean that the list is at rest.
    EXPECT_FALSE(grid->isLocked());
    frames(60);
    EXPECT_FLOAT_EQ(offset(), -910);
}

TEST_F(GridViewTest, ListsThatFitOrScrollBothWaysNeverSnap) {
    show(3);
    // Three icons are 320 high in a view of 400, so the resting offset is 80, not 0.
    const float top = offset();
    drag({150, 300}, -50);
    EXPECT_FALSE(grid->isLocked());
    frames(60);
    EXPECT_FLOAT_EQ(offset(), top) << "a list that fits goes back to the top";

    grid->setDirection(KDGridView::Direction::BOTH);
    // Laid out again because the direction has changed. The drag below then ends inside the range,
    // where a vertical list would lock and snap.
    show(12);
    setOffset(-500);
    drag({150, 300}, -50);
    EXPECT_FALSE(grid->isLocked());
}

TEST_F(GridViewTest, WhileLockedATouchIsClaimedButNeitherScrollsNorTaps) {
    show(12);
    drag({150, 300}, 170);  // snaps over about 0.45 s
    ASSERT_TRUE(grid->isLocked());
    // Five of about 28 frames, so the new touch begins in the middle of the snap.
    frames(5);
    dispatch(Code::BEGAN, iconCentre(1));
    dispatch(Code::MOVED, iconCentre(1) + Vec2(0, 30));
    // The snap ends while the finger is still down; the rest of that touch is ignored too.
    framesUntilUnlocked();
    EXPECT_FLOAT_EQ(offset(), -690);
    // The grid is unlocked by now, but a touch is judged by its beginning, and this one began
    // under the lock.
    dispatch(Code::MOVED, iconCentre(1) + Vec2(0, 60));
    dispatch(Code::ENDED, iconCentre(1) + Vec2(0, 60));
    frames(30);
    EXPECT_FLOAT_EQ(offset(), -690);
    EXPECT_FALSE(grid->isLocked());
    EXPECT_TRUE(taps.empty());

    // A press released during a step move fires nothing and leaves the menu free.
    dispatch(Code::BEGAN, iconCentre(1));
    // The step starts between press and release, so the lock arrives while an icon is already held
    // down.
    grid->moveNextStep();
    dispatch(Code::ENDED, iconCentre(1));
    EXPECT_TRUE(taps.empty());
    framesUntilUnlocked();
    // The list has moved by one whole step, so this point is again the centre of an icon. The tap
    // gets through only if the earlier press was fully let go.
    dispatch(Code::BEGAN, iconCentre(1));
    dispatch(Code::ENDED, iconCentre(1));
    ASSERT_EQ(taps.size(), 1u);
}

TEST_F(GridViewTest, ASecondFingerDoesNotStealTheFirstOnesPress) {
    show(12);
    dispatch(Code::BEGAN, iconCentre(0));
    Touch* second = Touch::create();
    // A different id makes this a separate finger, pressed and lifted on icon 1 while the first is
    // still down on icon 0.
    second->setTouchInfo(1, iconCentre(1).x, iconCentre(1).y);
    EventTouch secondBegan(Code::BEGAN, {second});
    dispatcher->dispatchEvent(&secondBegan);
    EventTouch secondEnded(Code::ENDED, {second});
    dispatcher->dispatchEvent(&secondEnded);
    dispatch(Code::ENDED, iconCentre(0));
    // Had the second finger taken over the press, there would be a tap with index 1, or none when
    // the first finger lifted.
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].index, 0);
}

TEST_F(GridViewTest, CancelledTouchesSnapInRangeAndOtherwiseReturnToTheNearestEnd) {
    show(12);
    struct Case {
        const char* name;
        float start, drag, rest;
    };
    // A drag of 70 from -910 is more than half a step of 55 and goes on to -800. The other two end
    // at 70 and -960, outside the range of -910 to 0, and come back to the nearer end.
    const Case cases[] = {
        {"in range snaps", -910, 70, -800},
        {"past the top", -50, 120, 0},
        {"past the bottom", -900, -60, -910},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOffset(c.start);
        dispatch(Code::BEGAN, iconCentre(0) - Vec2(0, 40));
        // Subtracting 40 - drag puts the finger at its start plus the drag, so one single move
        // carries the whole distance.
        dispatch(Code::MOVED, iconCentre(0) - Vec2(0, 40 - c.drag));
        dispatch(Code::CANCELLED, iconCentre(0) - Vec2(0, 40 - c.drag));
        // Runs frames only for the case that snaps. The 30 frames after it give the same time to
        // the returns, which do not lock the grid.
        framesUntilUnlocked();
        frames(30);
        EXPECT_FLOAT_EQ(offset(), c.rest);
    }
    // A pressed icon is released without firing.
    dispatch(Code::BEGAN, iconCentre(1));
    dispatch(Code::CANCELLED, iconCentre(1));
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(grid->getMenu()->getSelectedItem(), nullptr);

    // A list that fits goes back to its place at the top, not to its bottom edge.
    show(3);
    dispatch(Code::BEGAN, iconCentre(0));
    dispatch(Code::MOVED, iconCentre(0) - Vec2(0, 30));
    dispatch(Code::CANCELLED, iconCentre(0) - Vec2(0, 30));
    // No frame has run since the cancel, so the return has to be immediate. The resting offset is
    // 400 - 320 = 80.
    EXPECT_FLOAT_EQ(offset(), grid->getMinOffsetY());
}

TEST_F(GridViewTest, StepMovesGoOneStepUntilTheEnd) {
    show(5);  // content 540: offsets from -140 to 0
    // The sides follow the offset range: at the minimum, with the first icon in view, the
    // right-bottom check is the true one. The left-top check becomes true at the other end, once
    // the offset reaches 0 or more.
    EXPECT_TRUE(grid->isNearToRightBottomSide());
    EXPECT_FALSE(grid->isNearToLeftTopSide());
    grid->movePreStep();
    EXPECT_TRUE(grid->isLocked());
    grid->movePreStep();  // ignored while locked
    // A step move takes half a second for a full step of 110, here from -140 to -30, so it is
    // faster than a snap over the same distance.
    EXPECT_NEAR(framesUntilUnlocked(), 30, 1);
    EXPECT_FLOAT_EQ(offset(), -30);
    grid->movePreStep();  // not clamped to the end
    framesUntilUnlocked();
    EXPECT_FLOAT_EQ(offset(), 80);
    EXPECT_TRUE(grid->isNearToLeftTopSide());
    grid->movePreStep();
    EXPECT_FALSE(grid->isLocked()) << "at the end nothing moves";
    // The next step subtracts and the previous one adds. From 80, beyond the end, this brings the
    // list back to 80 - 110 = -30.
    grid->moveNextStep();
    framesUntilUnlocked();
    EXPECT_FLOAT_EQ(offset(), -30);

    // A fixed step replaces the computed one; a negative value computes it again.
    grid->setAdjustStep(50);
    // The step is settled during layout, so each change is followed by a refresh before it is read
    // back.
    grid->refresh();
    EXPECT_EQ(grid->getAdjustStep(), 50);
    grid->setAdjustStep(-1);
    grid->refresh();
    EXPECT_EQ(grid->getAdjustStep(), 110);
}

TEST_F(GridViewTest, TheGridLetsGoOfItsAdapter) {
    KDGridView* g = KDGridView::create({300, 400});
    // This grid is never added to a scene, so the test's own reference is what keeps it alive
    // through the drain.
    g->retain();
    g->m_Columns = 1;
    g->setAdapter(adapter);
    IAPAdapter* other = IAPAdapter::create("");
    other->retain();
    g->setAdapter(other);
    // The counts below are absolute numbers, which is possible only once the pool has dropped its
    // references.
    AutoreleasePool::getInstance()->drain();
    // What is left is the fixture's reference; the grid gave its own back when it changed
    // adapters.
    EXPECT_EQ(adapter->getReferenceCount(), 1u);
    // One reference belongs to the test and one to the grid. The grid's goes when the grid is
    // destroyed by the release below.
    EXPECT_EQ(other->getReferenceCount(), 2u);
    g->release();
    EXPECT_EQ(other->getReferenceCount(), 1u);
    other->release();
}

// ---------------------------------------------------------------------------------------------
// Adapters with real pictures (the selection frame is a picture file)

class GridViewPictureTest : public GridViewTest {
protected:
    void SetUp() override {
        GridViewTest::SetUp();
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL on this machine";
        // Set before the adapter is created, so that the relative picture paths in these tests are
        // looked up in the fixture folder.
        FileUtils::getInstance()->setResourceRoot(SALON_TEST_FIXTURES_DIR "/grid_view");
        framed = IAPAdapter::create("content/makeup/border.png");
        framed->retain();
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, and then the adapter was never created.
        if (framed)
            framed->release();
        GridViewTest::TearDown();
    }

    // Which icons show their frame, as a string of 0 and 1; '-' for an icon without a frame.
    static std::string framedIcons(const RefVector<Sprite>& icons) {
        // For example, 0010 means four icons with the frame shown on the third.
        std::string shown;
        for (Sprite* icon : icons) {
            Node* frame = icon->getChildByTag(IAPAdapter::kFrameTag);
            shown += frame ? (frame->isVisible() ? '1' : '0') : '-';
        }
        return shown;
    }
    void fill(const RefVector<Sprite>& icons, const std::string& category) {
        framed->setData(icons, category);
        // The first fill hands the adapter to the grid. Later ones change the data of the same
        // adapter, so a refresh is enough to lay out the new icons.
        if (grid->getAdapter())
            grid->refresh();
        else
            grid->setAdapter(framed);
        // Comes after setData, which names the category: the frame goes to the icon remembered for
        // it, or to the first one if nothing was chosen yet.
        framed->defaultChoose();
    }

    IAPAdapter* framed = nullptr;
};

TEST_F(GridViewPictureTest, EachCategoryKeepsItsChosenIconFramed) {
    // Held by the test, so that the same sprites, frames included, can be shown again after
    // another category.
    const RefVector<Sprite> eyes = gridViewIcons(4);
    const RefVector<Sprite> hair = gridViewIcons(2);
    fill(eyes, "eye");
    EXPECT_EQ(framedIcons(eyes), "1000") << "first visit: the first icon is chosen";
    Node* frame = eyes.at(0)->getChildByTag(IAPAdapter::kFrameTag);
    EXPECT_EQ(frame->getPosition(), Vec2(50, 50));

    // Choices count from 1, so 3 is the third icon. That leaves 0 free to mean that nothing is
    // chosen.
    framed->setChoose(3);
    EXPECT_EQ(framedIcons(eyes), "0010");
    fill(hair, "hair_style");
    EXPECT_EQ(framedIcons(hair), "10");
    fill(eyes, "eye");
    EXPECT_EQ(framedIcons(eyes), "0010") << "the earlier choice comes back";
    EXPECT_EQ(grid->getMenu()->getChildren().size(), 4u);
    for (Sprite* icon : eyes) {
        int frameCount = 0;
        // The comparison adds 1 for each child with the frame tag. These icons have been filled
        // twice by now, so a frame added on every visit would give 2.
        for (Node* child : icon->getChildren())
            frameCount += child->getTag() == IAPAdapter::kFrameTag;
        EXPECT_EQ(frameCount, 1) << "a shown icon keeps its one frame";
    }

    framed->setChoose(0);
    EXPECT_EQ(framedIcons(eyes), "0000");
    fill(hair, "hair_style");
    fill(eyes, "eye");
    EXPECT_EQ(framedIcons(eyes), "0000") << "0 is remembered as no choice";

    // Without a frame picture nothing is framed or remembered.
    adapter->setData(hair, "other");
    adapter->setChoose(2);
    adapter->defaultChoose();
    // The frames on these icons came from the other adapter and still mark the first one. A choice
    // of 2 that took effect would have read 01.
    EXPECT_EQ(framedIcons(hair), "10");
}

TEST_F(GridViewPictureTest, IconsCountedInTheirFolderFillTheGrid) {
    const std::string folder = "content/makeup/eye/icon";
    const int count = FileUtility::getImgFileCount(folder);
    // The loop below builds the names from this count, 1.png to 3.png, so a wrong count would ask
    // for pictures that do not exist.
    ASSERT_EQ(count, 3);
    RefVector<Sprite> icons;
    for (int i = 1; i <= count; ++i)
        icons.pushBack(Sprite::create(folder + "/" + std::to_string(i) + ".png"));
    ASSERT_EQ(icons.size(), 3u);
    fill(icons, "eye");
    EXPECT_EQ(framed->getItemWidth(), 100);
    EXPECT_EQ(grid->getMenu()->getChildren().size(), 3u);
    // Three icons need 3 * 110 - 10 = 320 of the 400 available.
    EXPECT_FALSE(grid->isScrollable());
    dispatch(Code::BEGAN, iconCentre(2));
    dispatch(Code::ENDED, iconCentre(2));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].index, 2);
    // The grid reports indices from 0 and the adapter counts from 1, so the tapped index 2 becomes
    // choice 3.
    framed->setChoose(taps[0].index + 1);
    EXPECT_EQ(framedIcons(icons), "001");
}

}  // namespace
