#pragma once
// Per-frame updates and timed callbacks, all run on the main thread.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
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

private:
    struct Timer {
        SchedulerCallback callback;
        std::string key;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        bool delayDone = false;
        bool removed = false;
    };
    struct TargetTimers {
        std::list<Timer> timers;
        bool paused = false;
    };
    struct UpdateEntry {
        void* target = nullptr;
        int priority = 0;
        SchedulerCallback callback;
        bool paused = false;
        bool removed = false;
    };

    bool stepTimer(Timer& timer, double dt);
    void purgeRemoved();

    std::map<void*, TargetTimers> m_timers;
    std::vector<UpdateEntry> m_updates;
    std::map<const void*, bool> m_pausedTargets;
    bool m_updating = false;
    std::mutex m_pendingMutex;
    std::vector<std::function<void()>> m_pending;
};

}  // namespace eng
