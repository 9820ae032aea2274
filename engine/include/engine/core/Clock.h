#pragma once
// The wall clock the engine and game read, replaceable by a virtual clock for headless runs.

#include <cstdint>
#include <functional>

namespace eng {

/// Seconds and microseconds since the epoch, as the system's time-of-day call reports them.
struct TimeValue {
    int64_t seconds = 0;
    int64_t microseconds = 0;
};

class Clock {
public:
    /// The current time of the active source.
    static TimeValue now();
    /// Replaces the time source; an empty function restores the system clock.
    static void setSource(std::function<TimeValue()> source);
};

/// A clock that moves only when told to; installs itself as the time source while alive.
class VirtualClock {
public:
    explicit VirtualClock(TimeValue start);
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    void advance(double seconds);
    TimeValue now() const;

private:
    int64_t m_microseconds;
};

}  // namespace eng
