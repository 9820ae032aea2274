// The monkey's command-line options: what each takes, and the values refused.

#include <gtest/gtest.h>

#include "Monkey.h"

namespace {

// The return value is the number of arguments used: 2 for an option with its value, 1 for
// --liveness, which takes none. All calls fill the same object, so the checks at the end also show
// that no option disturbs another. 4294967295 is the largest 32-bit unsigned seed.
TEST(MonkeyOptions, TakesEachOptionWithItsValue) {
    MonkeyOptions options;
    EXPECT_EQ(parseMonkeyOption("--monkey", "4294967295", options), 2);
    EXPECT_EQ(parseMonkeyOption("--events", "0", options), 2);
    EXPECT_EQ(parseMonkeyOption("--check-every", "500", options), 2);
    EXPECT_EQ(parseMonkeyOption("--rss-every", "1000", options), 2);
    EXPECT_EQ(parseMonkeyOption("--hang-seconds", "0", options), 2);
    EXPECT_EQ(parseMonkeyOption("--monkey-script", "out/run.txt", options), 2);
    EXPECT_EQ(parseMonkeyOption("--liveness", nullptr, options), 1);
    EXPECT_TRUE(options.enabled);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.events, 0);
    EXPECT_EQ(options.checkEvery, 500);
    EXPECT_EQ(options.rssEvery, 1000);
    EXPECT_EQ(options.hangSeconds, 0);
    EXPECT_EQ(options.scriptOut, "out/run.txt");
    EXPECT_TRUE(options.liveness);
}

// A known option with a missing or bad value gives -1, while an option that belongs to someone
// else gives 0. The seed 4294967296 is one past the 32-bit limit, and --monkeys shows that names
// must match whole.
TEST(MonkeyOptions, RefusesMissingAndBadValuesAndLeavesOtherOptions) {
    struct Case {
        const char* arg;
        const char* value;
        int expected;
    };
    const Case cases[] = {
        {"--monkey", nullptr, -1},
        {"--monkey", "", -1},
        {"--monkey", "-1", -1},
        {"--monkey", "4294967296", -1},
        {"--monkey", "12x", -1},
        {"--events", "-5", -1},
        {"--events", "1e6", -1},
        {"--events", "1000000001", -1},
        {"--check-every", "", -1},
        {"--hang-seconds", "3601", -1},
        {"--monkey-script", nullptr, -1},
        {"--monkey-script", "", -1},
        {"--seed", "3", 0},
        {"--script", "a.txt", 0},
        {"--monkeys", "3", 0},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a refused seed that still switched the monkey on would be
        // noticed.
        MonkeyOptions options;
        EXPECT_EQ(parseMonkeyOption(c.arg, c.value, options), c.expected)
            << c.arg << " " << (c.value ? c.value : "(none)");
        EXPECT_FALSE(options.enabled) << c.arg;
    }
}

}  // namespace
