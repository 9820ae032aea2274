/*
 * Gives the time from a replaceable source, or from the system when none is set. A VirtualClock
 * installs itself as that source and moves only when advanced.
 */
#include "engine/core/Clock.h"

#include <sys/time.h>

#include <cmath>
#include <utility>

namespace eng {
namespace {

constexpr int64_t kMicrosecondsPerSecond = 1000000;

std::function<TimeValue()>& activeSource() {
    static std::function<TimeValue()> source;
    return source;
}

TimeValue systemTime() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

}  // namespace

TimeValue Clock::now() {
    const auto& source = activeSource();
    return source ? source() : systemTime();
}

void Clock::setSource(std::function<TimeValue()> source) {
    activeSource() = std::move(source);
}

VirtualClock::VirtualClock(TimeValue start)
    : m_microseconds(start.seconds * kMicrosecondsPerSecond + start.microseconds) {
    Clock::setSource([this] { return now(); });
}

VirtualClock::~VirtualClock() {
    // The installed source holds this object's address, so it must go with the object. Time then
    // comes from the system again, not from an earlier source.
    Clock::setSource({});
}

void VirtualClock::advance(double seconds) {
    m_microseconds += static_cast<int64_t>(std::llround(seconds * kMicrosecondsPerSecond));
}

TimeValue VirtualClock::now() const {
    // Floor division keeps the microseconds in [0, 1e6) even before the epoch.
    int64_t seconds = m_microseconds / kMicrosecondsPerSecond;
    // Division truncates toward zero, so -1 microsecond first gives 0 and -1, which the step below
    // turns into -1 second and 999999 microseconds.
    int64_t micros = m_microseconds % kMicrosecondsPerSecond;
    if (micros < 0) {
        micros += kMicrosecondsPerSecond;
        --seconds;
    }
    return {seconds, micros};
}

}  // namespace eng
