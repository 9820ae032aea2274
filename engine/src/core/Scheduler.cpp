/*
 * Runs per-frame update callbacks, keyed timers and functions queued from other threads, all from
 * update(). A frame first runs the queued functions, then the updates in priority order, then the
 * timers. While m_updating is set, callbacks may schedule and unschedule freely: removals only set
 * a flag and new entries are marked fresh, so the lists keep their nodes until purgeRemoved tidies
 * up at the end. The two index maps hold iterators into the lists, so an entry and its index
 * record have to be changed together.
 */
#include "engine/core/Scheduler.h"

#include <utility>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Frame times are float sums; a timer due within this many seconds of now fires this frame,
// so thirty steps of 1/60 s reach a 0.5 s timer whatever the rounding.
constexpr double kTimeTolerance = 1e-6;

double nonNegative(float seconds, const char* what) {
    // NaN fails this test too and ends up as 0.
    if (seconds >= 0.f)
        return seconds;
    logWarn("Scheduler: negative %s %g treated as 0", what, seconds);
    return 0.0;
}
}  // namespace

Scheduler::~Scheduler() = default;

// ---------------------------------------------------------------------------------------------
// Updates

void Scheduler::scheduleUpdate(void* target, int priority, SchedulerCallback callback,
                               bool paused) {
    if (!target || !callback) {
        logWarn("Scheduler::scheduleUpdate: null target or empty callback");
        return;
    }
    // Has to come before unscheduleUpdate: once its only entry is gone, a known target would look
    // new and could be paused by the argument.
    applyInitialPause(target, paused);
    unscheduleUpdate(target);

    // Lower priorities run first, and equal ones in the order they were scheduled: adding 0 to 0,
    // 0, 5 places it just before the 5.
    auto position = m_updates.begin();
    while (position != m_updates.end() && position->priority <= priority)
        ++position;
    UpdateEntry entry;
    entry.target = target;
    entry.priority = priority;
    entry.callback = std::move(callback);
    // An entry added during an update is skipped until the next frame, even if the running loop
    // reaches it.
    entry.fresh = m_updating;
    m_updateIndex[target] = m_updates.insert(position, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    auto found = m_updateIndex.find(target);
    if (found == m_updateIndex.end())
        return;
    // The entry may be running its callback right now; it is erased after the update.
    if (m_updating) {
        // The index record goes at once, so a replacement scheduled in the same frame can take the
        // target's place while the old entry waits in the list.
        found->second->removed = true;
    } else {
        m_updates.erase(found->second);
    }
    m_updateIndex.erase(found);
}

// ---------------------------------------------------------------------------------------------
// Timers

void Scheduler::schedule(SchedulerCallback callback, void* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool paused) {
    if (!target || !callback) {
        logWarn("Scheduler::schedule: null target or empty callback for '%s'", key.c_str());
        return;
    }
    applyInitialPause(target, paused);
    // Leaves at most one live timer per key and target; scheduling again restarts the timer with
    // the new settings.
    unschedule(key, target);

    // Looked up only after unschedule, which may have dropped the target's whole list along with
    // its last timer.
    auto found = m_timerIndex.find(target);
    if (found == m_timerIndex.end()) {
        m_timerTargets.push_back(TargetTimers{target, {}});
        found = m_timerIndex.emplace(target, std::prev(m_timerTargets.end())).first;
    }
    Timer timer;
    timer.callback = std::move(callback);
    timer.key = key;
    timer.interval = nonNegative(interval, "interval");
    timer.repeat = repeat;
    const double delaySeconds = nonNegative(delay, "delay");
    // Without a delay the first fire comes after one interval. Interval 0.5 with delay 2 is due at
    // 2, 2.5, 3 and so on; with delay 0 it is due at 0.5, 1, 1.5.
    timer.nextDue = delaySeconds > 0 ? delaySeconds : timer.interval;
    timer.fresh = m_updating;
    found->second->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto found = m_timerIndex.find(target);
    if (found == m_timerIndex.end())
        return;
    std::list<Timer>& timers = found->second->timers;
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        // A removed timer and its replacement can share a key until the purge, so removed ones are
        // passed over to find the live one.
        if (it->removed || it->key != key)
            continue;
        if (m_updating) {
            it->removed = true;
            return;
        }
        timers.erase(it);
        // Outside an update a target without timers keeps no record, or isKnownTarget would go on
        // reporting it.
        if (timers.empty()) {
            m_timerTargets.erase(found->second);
            m_timerIndex.erase(found);
        }
        return;
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    // Forgets the pause as well, so the target's next schedule call can set its paused state anew.
    m_pausedTargets.erase(target);
    auto found = m_timerIndex.find(target);
    if (found == m_timerIndex.end())
        return;
    if (m_updating) {
        // The list and its index record stay for now, as runTimers may be walking them;
        // purgeRemoved drops both.
        for (Timer& timer : found->second->timers)
            timer.removed = true;
        return;
    }
    m_timerTargets.erase(found->second);
    m_timerIndex.erase(found);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto found = m_timerIndex.find(target);
    if (found == m_timerIndex.end())
        return false;
    for (const Timer& timer : found->second->timers) {
        if (!timer.removed && timer.key == key)
            return true;
    }
    return false;
}

size_t Scheduler::getTimerCount() const {
    size_t count = 0;
    for (const TargetTimers& targetTimers : m_timerTargets) {
        // Paused timers count too; update callbacks do not.
        for (const Timer& timer : targetTimers.timers)
            count += timer.removed ? 0 : 1;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// Pausing

void Scheduler::pauseTarget(void* target) {
    if (target)
        m_pausedTargets.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    m_pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return m_pausedTargets.count(target) != 0;
}

bool Scheduler::isKnownTarget(const void* target) const {
    return m_updateIndex.count(target) || m_timerIndex.count(target) ||
           m_pausedTargets.count(target);
}

// A target seen for the first time takes the caller's paused state; a known target keeps its
// own, so a paused node stays paused whatever it schedules.
void Scheduler::applyInitialPause(const void* target, bool paused) {
    if (paused && !isKnownTarget(target))
        m_pausedTargets.insert(target);
}

// ---------------------------------------------------------------------------------------------
// Main-thread queue

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    if (!function)
        return;
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    m_pending.push_back(std::move(function));
}

void Scheduler::runPendingFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        // Swapped out so that the functions run without the lock. One that queues another function
        // does not deadlock, and the new one waits for the next frame.
        functions.swap(m_pending);
    }
    for (auto& function : functions)
        function();
}

// ---------------------------------------------------------------------------------------------
// Frame step

void Scheduler::update(float dt) {
    // A callback stepping the scheduler again would run entries twice in one frame.
    if (m_updating) {
        logWarn("Scheduler::update: called from inside an update; ignored");
        return;
    }
    // Runs before m_updating is set, so whatever these functions schedule is not fresh and takes
    // part in this same frame.
    runPendingFunctions();
    m_updating = true;
    runUpdates(dt);
    runTimers(dt);
    m_updating = false;
    purgeRemoved();
}

void Scheduler::runUpdates(float dt) {
    // List iterators survive insertions, and nothing is erased while updating.
    for (UpdateEntry& entry : m_updates) {
        // Tested right before each call, because an earlier callback in this pass may have removed
        // or paused this entry.
        if (entry.removed || entry.fresh || isTargetPaused(entry.target))
            continue;
        entry.callback(dt);
    }
}

void Scheduler::runTimers(float dt) {
    for (TargetTimers& targetTimers : m_timerTargets) {
        for (Timer& timer : targetTimers.timers) {
            // Checked again for each timer, since the callback of the previous one may have paused
            // the target.
            if (isTargetPaused(targetTimers.target))
                break;
            if (timer.removed || timer.fresh)
                continue;
            stepTimer(timer, targetTimers.target, dt);
        }
    }
}

// Fires once for every due time passed this frame, giving each call the seconds since the
// previous fire; an interval of zero fires once per frame.
void Scheduler::stepTimer(Timer& timer, const void* target, double dt) {
    timer.time += dt;
    // A long frame catches up: with interval 0.1, due times 0.1, 0.2 and 0.3 all fire when time
    // reaches 0.35, and 0.4 stays due. The callback may unschedule the timer or pause its target,
    // which ends the loop at once.
    while (!timer.removed && !isTargetPaused(target) &&
           timer.time + kTimeTolerance >= timer.nextDue) {
        // Counting from the due time rather than the frame time keeps a periodic timer from
        // drifting.
        const double fireTime = timer.interval > 0 ? timer.nextDue : timer.time;
        const float sinceLastFire = static_cast<float>(fireTime - timer.lastFire);
        timer.lastFire = fireTime;
        timer.nextDue = fireTime + timer.interval;
        ++timer.timesExecuted;
        // The first fire is not a repeat, so repeat 2 allows three calls in all.
        const bool last = timer.repeat != REPEAT_FOREVER && timer.timesExecuted > timer.repeat;
        timer.callback(sinceLastFire);
        // Touches only this entry: if the callback scheduled the same key again, the new timer is
        // a separate one and lives on.
        if (last)
            timer.removed = true;
        // With interval 0 the next due time equals the current time, so the loop would never end
        // without this.
        if (timer.interval <= 0)
            break;
    }
}

// Must run with m_updating cleared, when no loop holds an iterator. Entries that were fresh become
// eligible for the next frame.
void Scheduler::purgeRemoved() {
    for (auto it = m_updates.begin(); it != m_updates.end();) {
        it->fresh = false;
        it = it->removed ? m_updates.erase(it) : std::next(it);
    }
    for (auto it = m_timerTargets.begin(); it != m_timerTargets.end();) {
        std::list<Timer>& timers = it->timers;
        for (auto timer = timers.begin(); timer != timers.end();) {
            timer->fresh = false;
            timer = timer->removed ? timers.erase(timer) : std::next(timer);
        }
        if (timers.empty()) {
            // Erased through it->target, so this has to precede the erase of the list node.
            m_timerIndex.erase(it->target);
            it = m_timerTargets.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
