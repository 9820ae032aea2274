#include "engine/core/Random.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (1ULL << 48) - 1;
constexpr double kTwoTo48 = 281474976710656.0;

// Until seeded, the generator runs as if seeded with 0.
uint64_t g_state = 0x330E;

uint64_t step() {
    g_state = (kMultiplier * g_state + kIncrement) & kMask;
    return g_state;
}

// A double just below 1 can round up to 1.0f; keep float results inside [.., 1).
float belowOne(float value) {
    return value < 1.f ? value : std::nextafter(1.f, 0.f);
}

}  // namespace

void Random::seed(uint32_t seed) {
    g_state = (static_cast<uint64_t>(seed) << 16) | 0x330E;
}

double Random::nextDouble() {
    return static_cast<double>(step()) / kTwoTo48;
}

int32_t Random::nextInt() {
    return static_cast<int32_t>(step() >> 17);
}

int Random::rangeInt(int low, int high) {
    if (high < low) {
        log("Random: rangeInt(%d, %d) has its bounds reversed", low, high);
        std::swap(low, high);
    }
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    const auto offset = static_cast<int64_t>(nextDouble() * static_cast<double>(span));
    return static_cast<int>(low + offset);
}

float Random::minus1To1() {
    return belowOne(static_cast<float>(nextDouble() * 2.0 - 1.0));
}

float Random::zeroTo1() {
    return belowOne(static_cast<float>(nextDouble()));
}

}  // namespace eng
