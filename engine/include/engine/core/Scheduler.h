#pragma once
// Per-frame updates and timed callbacks, all run on the main thread.

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

using SchedulerCallback = std::function<void(float dt)>;

/// Runs per-frame update callbacks (ordered by priority, lower first) and keyed timers per
/// target. Adding or removing callbacks from inside a callback is safe.
class Scheduler {
public:
    /// Repeat count meaning "until unscheduled".
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    /// Priority of the engine's own per-frame work (actions), run before any node update.
    static constexpr int PRIORITY_SYSTEM = -10000;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `callback` every frame with the frame's delta time. One update per target.
    void scheduleUpdate(void* target, int priority, SchedulerCallback callback, bool paused);
    void unscheduleUpdate(void* target);

    /// Calls `callback` after `delay` seconds and then every `interval` seconds (0: every
    /// frame); it fires `repeat + 1` times, or forever with REPEAT_FOREVER. Scheduling an
    /// existing key of the target replaces its interval, repeat and delay.
    void schedule(SchedulerCallback callback, void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, void* target);
    /// Removes the target's update and all its timers.
    void unscheduleAllForTarget(void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    /// Queues a function to run on the main thread at the start of the next update. Safe to
    /// call from any thread.
    void performFunctionInMainThread(std::function<void()> function);
    /// Runs the queued main-thread functions now (the update calls this first).
    void runPendingFunctions();

    /// Advances every update and timer by `dt` seconds.
    void update(float dt);

    /// What the scheduler holds, for checks that play leaves nothing behind: per-frame
    /// updates, timers, and targets remembered as paused.
    size_t getUpdateCount() const { return m_updateIndex.size(); }
    size_t getTimerCount() const;
    size_t getPausedTargetCount() const { return m_pausedTargets.size(); }

private:
    struct Timer {
        SchedulerCallback callback;
        std::string key;
        double interval = 0;
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        double time = 0;      // seconds run since scheduled
        double nextDue = 0;   // time of the next fire
        double lastFire = 0;  // time of the previous fire
        bool removed = false;
        bool fresh = false;  // scheduled during the current update; waits for the next
    };
    struct TargetTimers {
        void* target = nullptr;
        std::list<Timer> timers;
    };
    struct UpdateEntry {
        void* target = nullptr;
        int priority = 0;
        SchedulerCallback callback;
        bool removed = false;
        bool fresh = false;
    };
    using UpdateList = std::list<UpdateEntry>;
    using TimerTargetList = std::list<TargetTimers>;

    bool isKnownTarget(const void* target) const;
    void applyInitialPause(const void* target, bool paused);
    void runUpdates(float dt);
    void runTimers(float dt);
    void stepTimer(Timer& timer, const void* target, double dt);
    void purgeRemoved();

    UpdateList m_updates;  // ascending priority; equal priorities in scheduling order
    std::unordered_map<const void*, UpdateList::iterator> m_updateIndex;
    TimerTargetList m_timerTargets;  // in the order targets first got a timer
    std::unordered_map<const void*, TimerTargetList::iterator> m_timerIndex;
    std::unordered_set<const void*> m_pausedTargets;
    bool m_updating = false;
    std::mutex m_pendingMutex;
    std::vector<std::function<void()>> m_pending;
};

}  // namespace eng
