#pragma once
// The 48-bit linear congruential generator (a = 0x5DEECE66D, c = 0xB, m = 2^48), seedable so
// that a headless run is repeatable.

#include <cstdint>

namespace eng {

/// One generator with its own state. `Random` is the game's shared one; a caller whose draws
/// must not shift the game's sequence (a test driver, the headless monkey) keeps its own.
class RandomStream {
public:
    /// Seeded like the system's seeding call with `seed`.
    explicit RandomStream(uint32_t seed = 0) { this->seed(seed); }
    /// The high 32 bits of the state from `seed`, the low bits 0x330E.
    void seed(uint32_t seed);
    /// A double uniformly in [0, 1).
    double nextDouble();
    /// A non-negative integer in [0, 2^31).
    int32_t nextInt();
    /// An integer in [low, high], inclusive.
    int rangeInt(int low, int high);
    /// A float in [-1, 1).
    float minus1To1();
    /// A float in [0, 1).
    float zeroTo1();

private:
    uint64_t step();

    uint64_t m_state = 0;
};

/// The game's shared generator; until seeded it runs as if seeded with 0.
class Random {
public:
    /// Seeds like the system's seeding call: the high 32 bits from `seed`, low bits 0x330E.
    static void seed(uint32_t seed);
    /// A non-negative integer in [0, 2^31).
    static int32_t nextInt();
    /// A float in [-1, 1).
    static float minus1To1();
};

}  // namespace eng
