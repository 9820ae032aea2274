#pragma once
// The monkey: a headless run that plays seeded random taps, drags, touch sequences, cancels,
// back keys, trips to the background and waits, biased toward what the screen offers and
// mixed with the game's own way forward, then checks that the game is still alive.

#include <cstdint>
#include <string>

class HeadlessRunner;

struct MonkeyOptions {
    /// `--monkey SEED` was given.
    bool enabled = false;
    uint32_t seed = 0;
    /// `--events N`: random events to play.
    long events = 2000;
    /// `--check-every N`: also check liveness after every N events (0: only at the end).
    long checkEvery = 0;
    /// `--rss-every N`: print the resident memory after every N events (0: never).
    long rssEvery = 0;
    /// `--hang-seconds S`: wall-clock seconds one command may take before the run counts as
    /// hung (0: no watchdog).
    int hangSeconds = 60;
    /// `--monkey-script FILE`: every line played, as a script that replays the run.
    std::string scriptOut;
    /// `--liveness`: check liveness after a script too.
    bool liveness = false;
};

/// Takes one of the monkey's options from argv: 0 when `arg` is none of them, otherwise how
/// many arguments it used (1 or 2), or -1 for a missing or bad value.
int parseMonkeyOption(const char* arg, const char* value, MonkeyOptions& options);

/// Plays `options.events` events from the seed, checks liveness and prints the report.
/// 0 when the game stayed alive, 1 for a soft lock, a leak or an ended game; a hang ends the
/// process with 3.
int playMonkey(HeadlessRunner& runner, const MonkeyOptions& options);

/// The liveness check alone, after a script: 0 alive, 1 not.
int checkLivenessNow(HeadlessRunner& runner, const MonkeyOptions& options);
