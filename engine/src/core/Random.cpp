/*
 * Generates pseudo-random numbers from a 48-bit linear congruential state. Each draw advances
 * m_state once through step, so equal seeds and equal call orders give equal sequences; the Random
 * functions all share one stream.
 */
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

RandomStream& shared() {
    static RandomStream stream;
    return stream;
}

// A double just below 1 can round up to 1.0f; keep float results inside [.., 1).
float belowOne(float value) {
    return value < 1.f ? value : std::nextafter(1.f, 0.f);
}

}  // namespace

void RandomStream::seed(uint32_t seed) {
    // The seed fills the upper 32 of the 48 bits: seed 1 gives 0x1330E.
    m_state = (static_cast<uint64_t>(seed) << 16) | 0x330E;
}

uint64_t RandomStream::step() {
    // The product may wrap at 64 bits, but the low 48 bits kept by the mask stay exact.
    m_state = (kMultiplier * m_state + kIncrement) & kMask;
    return m_state;
}

double RandomStream::nextDouble() {
    return static_cast<double>(step()) / kTwoTo48;
}

int32_t RandomStream::nextInt() {
    // Keeps the top 31 of 48 bits, so the result is never negative.
    return static_cast<int32_t>(step() >> 17);
}

int RandomStream::rangeInt(int low, int high) {
    if (high < low) {
        logWarn("Random: rangeInt(%d, %d) has its bounds reversed", low, high);
        std::swap(low, high);
    }
    // Both bounds are included: 1 to 6 gives span 6, and a draw of 0.5 gives offset 3, result 4.
    // 64 bits are needed because the full int range has 2^32 values.
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    const auto offset = static_cast<int64_t>(nextDouble() * static_cast<double>(span));
    return static_cast<int>(low + offset);
}

float RandomStream::minus1To1() {
    return belowOne(static_cast<float>(nextDouble() * 2.0 - 1.0));
}

float RandomStream::zeroTo1() {
    return belowOne(static_cast<float>(nextDouble()));
}

void Random::seed(uint32_t seed) {
    shared().seed(seed);
}

int32_t Random::nextInt() {
    return shared().nextInt();
}

float Random::minus1To1() {
    return shared().minus1To1();
}

}  // namespace eng
