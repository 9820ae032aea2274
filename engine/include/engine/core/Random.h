#pragma once
// The 48-bit linear congruential generator (a = 0x5DEECE66D, c = 0xB, m = 2^48), seedable so
// that a headless run is repeatable.

#include <cstdint>

namespace eng {

class Random {
public:
    /// Seeds like the system's seeding call: the high 32 bits from `seed`, low bits 0x330E.
    static void seed(uint32_t seed);
    /// A double uniformly in [0, 1).
    static double nextDouble();
    /// A non-negative integer in [0, 2^31).
    static int32_t nextInt();
    /// An integer in [low, high], inclusive.
    static int rangeInt(int low, int high);
    /// A float in [-1, 1).
    static float minus1To1();
    /// A float in [0, 1).
    static float zeroTo1();
};

}  // namespace eng
