// Scrolling: the offset arithmetic of ScrollMotion and the ScrollView built on it (limits,
// timed moves on the virtual clock, drags, flings, bounces, forwarded touches and zoom).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollMotion.h"
#include "engine/nodes/ScrollView.h"
#include "support/TouchSceneTest.h"

using namespace eng;

namespace {

// One step of the virtual clock, so thirty steps make half a second and sixty a full one; the
// frame counts expected below rest on this.
constexpr float kFrame = 1.f / 60.f;

// ---------------------------------------------------------------------------------------------
// ScrollMotion

TEST(ScrollMotionTest, DragsAlongTheScrollingAxesAndHoldsTheRangeUnlessBounceable) {
    struct Case {
        ScrollDirection direction;
        bool bounceable;
        Vec2 from, delta, expected;
    };
    // Each expected value is `from` plus `delta`, with the component across the scrolling axis
    // dropped. A vertical drag of (30, 40) from (0, -100) gives (0, -60). When the view can't
    // bounce the sum is then held to the range: (-190, -290) plus (-50, -50) is (-240, -340),
    // which becomes (-200, -300).
    const Case cases[] = {
        {ScrollDirection::VERTICAL, true, {0, -100}, {30, 40}, {0, -60}},
        {ScrollDirection::HORIZONTAL, true, {-50, 0}, {30, 40}, {-20, 0}},
        {ScrollDirection::BOTH, true, {-50, -100}, {30, 40}, {-20, -60}},
        // Past the upper end: free when bounceable, held at the end otherwise.
        {ScrollDirection::VERTICAL, true, {0, -10}, {0, 50}, {0, 40}},
        {ScrollDirection::VERTICAL, false, {0, -10}, {0, 50}, {0, 0}},
        {ScrollDirection::BOTH, false, {-190, -290}, {-50, -50}, {-200, -300}},
    };
    for (const Case& c : cases) {
        ScrollMotion motion;
        motion.setDirection(c.direction);
        motion.setRange({-200, -300}, {0, 0});
        // In the vertical case that is held, the finger moves 50 but the offset only 10, from -10
        // to 0, so the speed expected below comes from 10.
        const Vec2 moved = motion.drag(c.from, c.delta, c.bounceable);
        EXPECT_EQ(moved, c.expected) << "from " << c.from.x << "," << c.from.y;
        // The fling speed is what the offset actually travelled.
        EXPECT_EQ(motion.getVelocity(), (moved - c.from) * ScrollMotion::kMoveEventsPerSecond);
    }
    // A range given the wrong way round is the same range.
    ScrollMotion motion;
    // The x limits arrive swapped and the y limits are equal, which pins y. Clamping (5, 0)
    // therefore brings x down to 0 and lifts y to 40.
    motion.setRange({0, 40}, {-10, 40});
    EXPECT_EQ(motion.clamp({5, 0}), Vec2(0, 40));
    EXPECT_TRUE(motion.isInRange({-10, 40}));
}

TEST(ScrollMotionTest, FlingSlowsToAStopOverTheSameDistanceAtAnyFrameRate) {
    // Drags once by 20 and then decelerates with the given frame time until the motion reports
    // that it has stopped. The start lies in the middle of a huge range, so neither end takes part
    // and only the slowing itself decides the distance.
    auto flingDistance = [](float frame, int* frames) {
        ScrollMotion motion;
        motion.setDirection(ScrollDirection::VERTICAL);
        motion.setRange({0, -100000}, {0, 0});
        Vec2 offset = motion.drag({0, -50000}, {0, 20}, true);
        *frames = 0;
        // The cap keeps a fling that never stops from hanging the test; the frame count checked
        // below then fails instead.
        while (motion.isDecelerating() && *frames < 100000) {
            offset = motion.decelerate(offset, frame, true);
            ++*frames;
        }
        // Takes off the position right after the drag, -49980, so that only the distance of the
        // fling itself is returned.
        return offset.y - (-50000 + 20);
    };
    int frames60 = 0, frames30 = 0;
    const float at60 = flingDistance(1.f / 60, &frames60);
    const float at30 = flingDistance(1.f / 30, &frames30);
    EXPECT_GT(at60, 100.f);
    EXPECT_LT(frames60, 60 * 5) << "a fling must stop within seconds";
    // Twice the frame time may change the distance by at most two percent, which a fixed speed
    // loss per frame would not manage.
    EXPECT_NEAR(at30, at60, at60 * 0.02f);

    // A wild jump of the finger does not fling beyond the speed limit.
    ScrollMotion wild;
    wild.drag({}, {0, 1e6f}, true);
    EXPECT_LE(wild.getVelocity().length(), ScrollMotion::kMaxSpeed * 1.0001f);

    // Past an end the fling dies much sooner; without bounce it stops at the end.
    ScrollMotion held;
    held.setDirection(ScrollDirection::VERTICAL);
    held.setRange({0, -100}, {0, 0});
    // The drag goes from -20 to -5, leaving 5 units for the fling to cover before the end at 0
    // holds it.
    Vec2 offset = held.drag({0, -20}, {0, 15}, false);
    while (held.isDecelerating())
        offset = held.decelerate(offset, kFrame, false);
    EXPECT_EQ(offset, Vec2(0, 0));
}

TEST(ScrollMotionTest, TweenStartsFastAndLandsExactlyOnItsEnd) {
    ScrollMotion motion;
    motion.startTween({0, 0}, {0, -360}, 0.5f);
    std::vector<float> ys;
    while (motion.isTweening() && ys.size() < 100)
        ys.push_back(motion.stepTween(kFrame).y);
    // Half a second at a sixtieth per frame is 30 steps. This has to be an assertion that stops
    // the test, because the lines below read the last and the fifteenth element.
    ASSERT_EQ(ys.size(), 30u);
    EXPECT_EQ(ys.back(), -360.f);
    // Index 14 is the fifteenth of 30 steps, a quarter of a second in; an even pace would be at
    // -180 there.
    EXPECT_LT(ys[14], -180.f) << "half the time should cover more than half the way";
    for (size_t i = 1; i < ys.size(); ++i)
        EXPECT_LT(ys[i], ys[i - 1]);
}

// ---------------------------------------------------------------------------------------------
// ScrollView

// Writes down the offset at every notification.
class RecordingDelegate : public ScrollViewDelegate {
public:
    // The offset is read back from the view during the callback, so the view must have stored the
    // new offset before it notifies.
    void scrollViewDidScroll(ScrollView* view) override {
        offsets.push_back(view->getContentOffset());
    }
    void scrollViewDidZoom(ScrollView* view) override { zooms.push_back(view->getZoomScale()); }

    std::vector<Vec2> offsets;
    std::vector<float> zooms;
};

// Drives a view by hand: touches go straight to its handlers and time passes only through
// `frames`, so results don't depend on the real clock. The scene, director, dispatcher and touch
// come from the base fixture, whose set-up therefore runs first. With this container the vertical
// offset ranges from 400 - 760 = -360, where the list's top shows, to 0, where its bottom shows.
class ScrollViewTest : public test::TouchSceneTest {
protected:
    void SetUp() override {
        TouchSceneTest::SetUp();
        // A vertical list 760 high in a view 400 high, at (100, 100) on screen.
        view = ScrollView::create({300, 400});
        view->setPosition(100, 100);
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->getContainer()->setContentSize({300, 760});
        view->setDelegate(&delegate);
        scene->addChild(view);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director->getScheduler()->update(kFrame);
    }
    // Runs frames until the view stops moving; the number of frames run.
    int settle(int limit = 600) {
        int run = 0;
        // A fling and a timed move or bounce are reported by different calls, so both must be
        // over. If the view never stops, the result equals `limit`, which callers detect by
        // expecting less.
        while ((view->isDecelerating() || view->isAnimating()) && run < limit) {
            frames(1);
            ++run;
        }
        return run;
    }
    // Calls the handler directly, without the dispatcher, so it works whether or not the listener
    // is enabled. Positions are on screen, where the view covers x from 100 to 400 and y from 100
    // to 500.
    bool began(float x, float y) {
        touch->setTouchInfo(0, x, y);
        return view->onTouchBegan(touch, nullptr);
    }
    void moved(float x, float y) {
        touch->setTouchInfo(0, x, y);
        view->onTouchMoved(touch, nullptr);
    }
    void ended() { view->onTouchEnded(touch, nullptr); }

    ScrollView* view = nullptr;
    RecordingDelegate delegate;
};

TEST_F(ScrollViewTest, OffsetLimitsFollowTheContainerAndZoom) {
    struct Case {
        Size content;
        float zoom;
        Vec2 min, max;
    };
    // The minimum is the view size less the zoomed content size: 200 x 300 at zoom 2 is 400 x 600,
    // giving 300 - 400 = -100 and 400 - 600 = -200. For content 360 high the difference is 400 -
    // 360 = 40, and both limits take that value.
    const Case cases[] = {
        {{300, 760}, 1.f, {0, -360}, {0, 0}},
        // Shorter than the view: rests with its top at the view's top.
        {{300, 360}, 1.f, {0, 40}, {0, 40}},
        {{500, 400}, 1.f, {-200, 0}, {0, 0}},
        {{200, 300}, 2.f, {-100, -200}, {0, 0}},
    };
    for (const Case& c : cases) {
        view->getContainer()->setContentSize(c.content);
        view->getContainer()->setScale(c.zoom);
        EXPECT_EQ(view->getMinContainerOffset(), c.min)
            << c.content.width << "x" << c.content.height;
        EXPECT_EQ(view->getMaxContainerOffset(), c.max)
            << c.content.width << "x" << c.content.height;
    }
}

TEST_F(ScrollViewTest, SettingTheOffsetMovesTheContainerAndTellsTheDelegateOnce) {
    view->setContentOffset({0, -360});
    EXPECT_EQ(view->getContainer()->getPosition(), Vec2(0, -360));
    view->setContentOffset({0, -360});  // no change, no notification
    EXPECT_EQ(delegate.offsets, std::vector<Vec2>{Vec2(0, -360)});
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(ScrollViewTest, TimedOffsetEndsOnItsLastFrameBeforeThatFramesActions) {
    view->setContentOffset({0, -360});
    // Drops the notification of the direct set above, so that the count below covers the timed
    // move alone.
    delegate.offsets.clear();
    view->setContentOffsetInDuration({0, 0}, 0.5f);
    // An owner waiting the same time with an action, as a list snapping into place does.
    Vec2 seenAtTheEnd(1, 1);
    Node* owner = Node::create();
    scene->addChild(owner);
    // The delay and the scroll both run out on frame 30. The callback sees the final offset only
    // if the view advances before the actions do within that frame. The starting value (1, 1) is
    // one the scroll never passes through, so a callback that doesn't run is noticed too.
    owner->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                           seenAtTheEnd = view->getContentOffset();
                                       })}));
    frames(15);
    EXPECT_GT(view->getContentOffset().y, -180.f) << "eases out: past half way at half time";
    EXPECT_TRUE(view->isAnimating());
    frames(15);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(seenAtTheEnd, Vec2(0, 0));
    EXPECT_FALSE(view->isAnimating());
    ASSERT_EQ(delegate.offsets.size(), 30u);
    for (size_t i = 1; i < delegate.offsets.size(); ++i)
        EXPECT_GT(delegate.offsets[i].y, delegate.offsets[i - 1].y);
    frames(10);
    EXPECT_EQ(delegate.offsets.size(), 30u) << "notified after the move ended";

    // The animated variant takes the short standard time; a direct set cancels a timed move.
    view->setContentOffset({0, -100}, true);
    // Rounding is needed because the product of the duration and 60 may fall just short of a whole
    // number, which a plain cast would cut down by one frame.
    EXPECT_EQ(settle(), static_cast<int>(std::lround(ScrollView::kAnimatedScrollDuration * 60)));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
    view->setContentOffsetInDuration({0, -300}, 1.f);
    frames(5);
    view->setContentOffset({0, -200});
    // A full second, as long as the cancelled move would have taken, so any remainder of it would
    // show.
    frames(60);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
}

TEST_F(ScrollViewTest, DragFollowsTheFingerAlongItsAxisThenFlingsUntilItStops) {
    view->setContentOffset({0, -360});
    EXPECT_FALSE(began(50, 50)) << "outside the view";
    ASSERT_TRUE(began(150, 150));
    EXPECT_TRUE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
    // The two moves add up to 50 across and 40 up. Only the vertical part counts, so the offset
    // goes from -360 to -320.
    moved(180, 170);
    moved(200, 190);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -320));
    EXPECT_TRUE(view->isTouchMoved());
    ended();
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(view->isDecelerating());
    frames(1);
    const float afterOneFrame = view->getContentOffset().y;
    EXPECT_GT(afterOneFrame, -320.f);
    const int run = settle();
    EXPECT_LT(run, 600);
    const Vec2 rest = view->getContentOffset();
    EXPECT_GT(rest.y, afterOneFrame);
    EXPECT_LE(rest.y, 0.f);
    frames(30);
    EXPECT_EQ(view->getContentOffset(), rest);

    // An owner stopping the fling freezes the list where it is.
    ASSERT_TRUE(began(150, 150));
    moved(150, 130);
    ended();
    // Two frames put the fling under way, so the stop happens in mid-movement.
    frames(2);
    view->stopDeceleration();
    const Vec2 stopped = view->getContentOffset();
    frames(30);
    EXPECT_EQ(view->getContentOffset(), stopped);

    // A touch that does not move does not fling.
    ASSERT_TRUE(began(150, 150));
    ended();
    EXPECT_FALSE(view->isDecelerating());
}

TEST_F(ScrollViewTest, PastAnEndBouncesBackExactlyOntoIt) {
    struct Case {
        const char* name;
        bool cancel;
    };
    for (const Case& c : {Case{"release", false}, Case{"cancel", true}}) {
        view->setContentOffset({0, 0});
        ASSERT_TRUE(began(150, 150)) << c.name;
        moved(150, 200);
        // The finger has gone up 80 in all from an offset already at the upper end, so the view
        // stands 80 beyond it.
        moved(150, 230);
        EXPECT_EQ(view->getContentOffset().y, 80.f) << c.name;
        if (c.cancel) {
            view->onTouchCancelled(touch, nullptr);
            // A cancelled touch doesn't fling, yet the view still has to return. That return
            // counts as an animation, which is why `settle` waits for it as well.
            EXPECT_FALSE(view->isDecelerating()) << c.name;
            frames(1);
            EXPECT_LT(view->getContentOffset().y, 80.f) << c.name << ": should head back at once";
        } else {
            ended();
        }
        const int run = settle();
        EXPECT_LT(run, 120) << c.name;
        EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << c.name;
    }
}

TEST_F(ScrollViewTest, TakesTouchesOnlyWhenVisibleAndFromItsListenerOnlyWhenEnabled) {
    view->setContentOffset({0, -360});
    view->setVisible(false);
    EXPECT_FALSE(began(150, 150));
    view->setVisible(true);
    ASSERT_TRUE(began(150, 150));
    Touch* second = Touch::create();
    second->setTouchInfo(1, 160, 160);
    EXPECT_FALSE(view->onTouchBegan(second, nullptr)) << "one finger at a time";
    view->onTouchMoved(second, nullptr);
    ended();
    settle();
    // Read after settling, so the drags below are measured from wherever the view came to rest.
    const Vec2 start = view->getContentOffset();

    // Goes through the dispatcher, unlike `began` and `moved`, so it reaches the view only while
    // its listener is registered. It finishes with a cancel because a normal release would fling
    // and the offset would no longer be exactly `dy` further on.
    auto dispatchDrag = [&](float dy) {
        touch->setTouchInfo(0, 150, 150);
        EventTouch down(EventTouch::EventCode::BEGAN, {touch});
        dispatcher->dispatchEvent(&down);
        touch->setTouchInfo(0, 150, 150 + dy);
        EventTouch move(EventTouch::EventCode::MOVED, {touch});
        dispatcher->dispatchEvent(&move);
        EventTouch up(EventTouch::EventCode::CANCELLED, {touch});
        dispatcher->dispatchEvent(&up);
    };
    dispatchDrag(20);
    EXPECT_EQ(view->getContentOffset(), start + Vec2(0, 20));
    view->setTouchEnabled(false);
    dispatchDrag(20);
    EXPECT_EQ(view->getContentOffset(), start + Vec2(0, 20)) << "listener still registered";
    view->setTouchEnabled(true);
    dispatchDrag(-20);
    EXPECT_EQ(view->getContentOffset(), start);
}

TEST_F(ScrollViewTest, ZoomKeepsTheViewCentreAndTellsTheDelegate) {
    view->setContentOffset({0, -360});
    // The view centre (150, 200) shows content point (150, 560).
    view->setZoomScale(2.f);
    // The content point keeps its place on screen: 150 - 2 * 150 = -150 and 200 - 2 * 560 = -920.
    EXPECT_EQ(view->getContentOffset(), Vec2(-150, -920));
    EXPECT_EQ(delegate.zooms, std::vector<float>{2.f});
    view->setZoomScale(0.f);
    // NaN is tried apart from zero because it compares false with everything, so a plain test for
    // values at or below zero would let it through. Both must leave the scale at 2 and send no
    // notification.
    view->setZoomScale(NAN);
    EXPECT_EQ(view->getZoomScale(), 2.f);
    EXPECT_EQ(delegate.zooms.size(), 1u);
}

}  // namespace
