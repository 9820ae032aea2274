// The scheduler: update order, timer timing and counts, changes during an update, pausing and
// the main-thread queue.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scheduler.h"

using namespace eng;

namespace {

// Expected frame numbers in these tests are a time divided by this step: 0.5 s is 30 frames and
// 0.25 s is 15.
constexpr float kFrame = 1.f / 60;

// Steps the scheduler `frames` times with the 60 Hz frame time.
void runFrames(Scheduler& scheduler, int frames) {
    for (int i = 0; i < frames; ++i)
        scheduler.update(kFrame);
}

// The frame numbers (1-based) on which a timer fired, and the dt of each fire.
struct FireLog {
    // One entry per fire, so a number that appears twice means two fires within a single update.
    std::vector<int> frames;
    // Parallel to `frames`: entry i is the dt handed to the callback for fire i.
    std::vector<float> dts;
};

// Runs one timer on a fresh scheduler and reports its fires. `repeat` counts the fires after the
// first, so 0 means one fire and 2 means three. `delay` of 0 leaves the first fire to the
// interval.
FireLog runTimer(float interval, unsigned repeat, float delay, int frames, float dt = kFrame) {
    Scheduler scheduler;
    int target = 0;
    // Declared outside the loop because the callback captures it by reference and has to read the
    // number of the update in progress.
    int frame = 0;
    FireLog fires;
    scheduler.schedule(
        [&](float timerDt) {
            fires.frames.push_back(frame);
            fires.dts.push_back(timerDt);
        },
        &target, "timer", interval, repeat, delay, false);
    for (frame = 1; frame <= frames; ++frame)
        scheduler.update(dt);
    return fires;
}

// Lower priorities run first and equal ones keep the order in which they were scheduled. Here d
// has the system priority, b has -1, and a and c share 5 with a scheduled first, which gives
// "dbac".
TEST(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrder) {
    Scheduler scheduler;
    int a = 0, b = 0, c = 0, d = 0;
    std::string order;
    scheduler.scheduleUpdate(
        &a, 5, [&](float) { order += "a"; }, false);
    scheduler.scheduleUpdate(
        &b, -1, [&](float) { order += "b"; }, false);
    scheduler.scheduleUpdate(
        &c, 5, [&](float) { order += "c"; }, false);
    scheduler.scheduleUpdate(
        &d, Scheduler::PRIORITY_SYSTEM, [&](float) { order += "d"; }, false);
    scheduler.update(kFrame);
    EXPECT_EQ(order, "dbac");

    // Rescheduling replaces the target's update and moves it to its new priority.
    order.clear();
    // The capital letter tells the new callback from the old one. A leftover old update would put
    // a "d" at the front of the next result.
    scheduler.scheduleUpdate(
        &d, 10, [&](float) { order += "D"; }, false);
    scheduler.update(kFrame);
    EXPECT_EQ(order, "bacD");
}

// The timer is scheduled first and the update has a late priority of 100, so neither scheduling
// order nor priority can account for the update running first.
TEST(SchedulerTest, UpdatesRunBeforeTimers) {
    Scheduler scheduler;
    int a = 0, b = 0;
    std::string order;
    // An interval of 0 makes the timer due in each update, so both callbacks fall into the same
    // frame.
    scheduler.schedule([&](float) { order += "t"; }, &a, "t", 0.f, Scheduler::REPEAT_FOREVER, 0.f,
                       false);
    scheduler.scheduleUpdate(
        &b, 100, [&](float) { order += "u"; }, false);
    scheduler.update(kFrame);
    EXPECT_EQ(order, "ut");
}

TEST(SchedulerTest, TimerFiresOnTheFrameThatReachesItsInterval) {
    // Runs one frame past the second fire, so a fire that slipped to frame 61 or was repeated
    // there would show up in the list.
    const FireLog fires = runTimer(0.5f, Scheduler::REPEAT_FOREVER, 0.f, 61);
    EXPECT_EQ(fires.frames, (std::vector<int>{30, 60}));
    // The callback is given the timer's interval, not the 1/60 s of the frame in which it fired.
    for (float dt : fires.dts)
        EXPECT_FLOAT_EQ(dt, 0.5f);
    // Three float steps of 0.1 s sum to a little under 0.3f and still count as reaching it.
    EXPECT_EQ(runTimer(0.3f, 0, 0.f, 3, 0.1f).frames, (std::vector<int>{3}));
}

TEST(SchedulerTest, DelayAndRepeatDecideWhenAndHowOftenATimerFires) {
    // One timer setup and the frames on which it must fire, with times converted at 60 frames per
    // second.
    struct Case {
        const char* name;
        float interval;
        // Fires after the first one, so the expected list of a finite timer has repeat + 1
        // entries.
        unsigned repeat;
        // When not 0, it takes the place of the first interval instead of adding to it. With
        // interval 0.5 and delay 0.25 the fires come on frame 15 and then 30 frames later on 45,
        // not on 45 first.
        float delay;
        std::vector<int> frames;
    };
    const std::vector<Case> cases = {
        {"every frame, once", 0.f, 0, 0.f, {1}},
        {"every frame, three times", 0.f, 2, 0.f, {1, 2, 3}},
        {"once after a delay", 0.f, 0, 0.25f, {15}},
        {"delay then every frame", 0.f, 2, 0.25f, {15, 16, 17}},
        {"delay then interval", 0.5f, 1, 0.25f, {15, 45}},
        {"interval, three times", 0.1f, 2, 0.f, {6, 12, 18}},
        {"forever", 0.5f, Scheduler::REPEAT_FOREVER, 0.f, {30, 60, 90, 120}},
    };
    // 120 frames are 2 s, well past the last expected fire of the finite timers, so a surplus fire
    // would be caught as well.
    for (const Case& c : cases) {
        EXPECT_EQ(runTimer(c.interval, c.repeat, c.delay, 120).frames, c.frames) << c.name;
    }
}

// A single update of 1 s holds four intervals of 0.25 s, so the callback runs four times within
// frame 1 and gets 0.25 each time, not 1. With repeat 1 the same update yields two fires.
TEST(SchedulerTest, LongFrameFiresOncePerIntervalPassed) {
    const FireLog fires = runTimer(0.25f, Scheduler::REPEAT_FOREVER, 0.f, 1, 1.f);
    EXPECT_EQ(fires.frames, (std::vector<int>{1, 1, 1, 1}));
    for (float dt : fires.dts)
        EXPECT_FLOAT_EQ(dt, 0.25f);
    // A finite timer stops at its count even when more intervals have passed.
    EXPECT_EQ(runTimer(0.25f, 1, 0.f, 1, 1.f).frames.size(), 2u);
}

// A timer is identified by its key together with its target. Scheduling the same pair again drops
// the old callback and the time it had gathered.
TEST(SchedulerTest, ReschedulingAKeyReplacesTheTimer) {
    Scheduler scheduler;
    int target = 0;
    std::string fired;
    scheduler.schedule([&](float) { fired += "old"; }, &target, "k", 0.5f, 0, 0.f, false);
    runFrames(scheduler, 20);
    scheduler.schedule([&](float) { fired += "new"; }, &target, "k", 0.5f, 0, 0.f, false);
    // 49 frames have now run in total. The old timer would have fired on the 30th, and the new
    // one, counting from zero, is still one frame short.
    runFrames(scheduler, 29);
    EXPECT_EQ(fired, "");
    runFrames(scheduler, 1);
    EXPECT_EQ(fired, "new");
    // With repeat 0 the timer is removed after its one fire, without a call to unschedule.
    EXPECT_FALSE(scheduler.isScheduled("k", &target));
}

// The first update is where the callbacks change the schedule, and the two that follow show the
// result. Removals have to take effect at once, while additions wait for the next frame.
TEST(SchedulerTest, CallbacksMayChangeTheScheduleDuringAnUpdate) {
    Scheduler scheduler;
    int a = 0, b = 0, c = 0;
    // `rescheduledSelf` is raised both by the original "again" callback and by its replacement, so
    // 2 means that each ran once.
    int selfRemoving = 0, laterTimer = 0, addedTimer = 0, addedUpdate = 0, rescheduledSelf = 0;

    scheduler.schedule(
        [&](float) {
            ++selfRemoving;
            // The callback goes on using its captures after this call, so removing a timer must
            // not destroy its function while that function is still running.
            scheduler.unschedule("self", &a);
            // Adds a timer and an update; neither runs in this frame.
            scheduler.schedule([&](float) { ++addedTimer; }, &c, "added", 0.f,
                               Scheduler::REPEAT_FOREVER, 0.f, false);
            scheduler.scheduleUpdate(
                &c, -5, [&](float) { ++addedUpdate; }, false);
            // Removes a timer that would have fired later in this frame.
            scheduler.unschedule("later", &b);
        },
        &a, "self", 0.f, Scheduler::REPEAT_FOREVER, 0.f, false);
    // Scheduled after "self", so it would come later in the same update if "self" did not remove
    // it first.
    scheduler.schedule([&](float) { ++laterTimer; }, &b, "later", 0.f, Scheduler::REPEAT_FOREVER,
                       0.f, false);
    scheduler.schedule(
        [&](float) {
            ++rescheduledSelf;
            // Replaces the timer whose callback is running. The replacement has interval 0 and
            // would be due immediately, yet it has to wait for the next update, otherwise the
            // count after one frame would be 2.
            scheduler.schedule([&](float) { ++rescheduledSelf; }, &b, "again", 0.f, 0, 0.f, false);
        },
        &b, "again", 0.f, 0, 0.f, false);

    scheduler.update(kFrame);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(laterTimer, 0);
    EXPECT_EQ(addedTimer, 0);
    EXPECT_EQ(addedUpdate, 0);
    EXPECT_EQ(rescheduledSelf, 1);

    // The added timer and update run in both of these frames, the replacement of "again" in the
    // first one, and "self" in neither.
    runFrames(scheduler, 2);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(addedTimer, 2);
    EXPECT_EQ(addedUpdate, 2);
    EXPECT_EQ(rescheduledSelf, 2);
    EXPECT_FALSE(scheduler.isScheduled("self", &a));
    EXPECT_TRUE(scheduler.isScheduled("added", &c));
}

// Updates run before timers, so the interval-0 timer is removed in the very frame in which it was
// due and never fires. The other two frames show that the update is gone too.
TEST(SchedulerTest, UpdateMayUnscheduleEverythingOfItsTarget) {
    Scheduler scheduler;
    int target = 0;
    int updates = 0, timers = 0;
    scheduler.scheduleUpdate(
        &target, 0,
        [&](float) {
            ++updates;
            scheduler.unscheduleAllForTarget(&target);
        },
        false);
    scheduler.schedule([&](float) { ++timers; }, &target, "t", 0.f, Scheduler::REPEAT_FOREVER, 0.f,
                       false);
    runFrames(scheduler, 3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(timers, 0);
    EXPECT_FALSE(scheduler.isScheduled("t", &target));
}

TEST(SchedulerTest, PausedTargetNeitherUpdatesNorAdvancesItsTimers) {
    Scheduler scheduler;
    int target = 0;
    int updates = 0;
    std::vector<int> fireFrames;
    // Carries on across the three loops: 1 to 10 running, 11 to 110 paused, 111 to 130 running
    // again.
    int frame = 0;
    scheduler.scheduleUpdate(
        &target, 0, [&](float) { ++updates; }, false);
    scheduler.schedule([&](float) { fireFrames.push_back(frame); }, &target, "t", 0.5f,
                       Scheduler::REPEAT_FOREVER, 0.f, false);

    for (frame = 1; frame <= 10; ++frame)
        scheduler.update(kFrame);
    scheduler.pauseTarget(&target);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    // These 100 frames are longer than three intervals, so time counted during the pause would
    // show as fires here or right after resuming.
    for (; frame <= 110; ++frame)
        scheduler.update(kFrame);
    EXPECT_EQ(updates, 10);
    EXPECT_TRUE(fireFrames.empty());

    scheduler.resumeTarget(&target);
    for (; frame <= 130; ++frame)
        scheduler.update(kFrame);
    EXPECT_EQ(updates, 30);
    // 10 frames before the pause plus 20 after: the 30th running frame is frame 130.
    EXPECT_EQ(fireFrames, (std::vector<int>{130}));
}

TEST(SchedulerTest, PauseStateOfATargetOutlivesItsSchedules) {
    Scheduler scheduler;
    int early = 0, fresh = 0, known = 0;
    int runs = 0;
    // All five schedules share this callback, so `runs` counts whatever was not paused.
    auto count = [&](float) { ++runs; };

    // Paused before anything was scheduled: later schedules start paused.
    scheduler.pauseTarget(&early);
    // The false passed here does not lift the pause set before.
    scheduler.schedule(count, &early, "t", 0.f, Scheduler::REPEAT_FOREVER, 0.f, false);
    scheduler.scheduleUpdate(&early, 0, count, false);
    // A new target takes the paused flag it is scheduled with.
    scheduler.schedule(count, &fresh, "t", 0.f, Scheduler::REPEAT_FOREVER, 0.f, true);
    // A running target keeps running whatever flag a later schedule passes.
    scheduler.scheduleUpdate(&known, 0, count, false);
    scheduler.schedule(count, &known, "t", 0.f, Scheduler::REPEAT_FOREVER, 0.f, true);

    scheduler.update(kFrame);
    // Both runs come from `known`, one from its update and one from its timer.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(scheduler.isTargetPaused(&early));
    EXPECT_TRUE(scheduler.isTargetPaused(&fresh));
    EXPECT_FALSE(scheduler.isTargetPaused(&known));

    // Removing everything of a target forgets its pause.
    scheduler.unscheduleAllForTarget(&early);
    EXPECT_FALSE(scheduler.isTargetPaused(&early));
}

// The worker queues three functions, and the first of them queues a fourth while it runs. One
// update runs the three, the next runs the fourth.
TEST(SchedulerTest, FunctionsFromOtherThreadsRunOnTheNextUpdate) {
    Scheduler scheduler;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            scheduler.performFunctionInMainThread([&] {
                ranOn.push_back(std::this_thread::get_id());
                // Queued while the queue runs: waits for the following update.
                if (ranOn.size() == 1) {
                    // Called from within a queued function, so the queue has to accept new entries
                    // while it is being worked off.
                    scheduler.performFunctionInMainThread(
                        [&] { ranOn.push_back(std::this_thread::get_id()); });
                }
            });
        }
    });
    // Joining first means that all three functions are queued before the update and that no other
    // thread is active while `ranOn` is read.
    worker.join();
    EXPECT_TRUE(ranOn.empty());

    scheduler.update(kFrame);
    ASSERT_EQ(ranOn.size(), 3u);
    for (const auto& id : ranOn)
        EXPECT_EQ(id, mainThread);
    scheduler.update(kFrame);
    EXPECT_EQ(ranOn.size(), 4u);
}

}  // namespace
