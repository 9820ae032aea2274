#pragma once
// The liveness check after a monkey run: from wherever the game stands, a fixed way of
// recovery must reach the home screen and then the spa, and a spa tool must answer a drag.

#include <cstddef>
#include <string>

class MonkeyPlay;

struct LivenessResult {
    bool alive = false;
    /// What failed, for the report ("" when alive).
    std::string why;
    /// Scenes on the director's stack once the home screen was reached (0 when it was not).
    size_t homeStackDepth = 0;
};

/// Plays the recovery through `play`, so that it is part of the written script: answers or
/// closes dialogs, waits out transitions and loading screens, walks back to the home screen
/// with the back key and the scenes' own buttons, chooses a girl, starts the spa and drags the
/// first tool shown on the shelf.
LivenessResult checkLiveness(MonkeyPlay& play);
