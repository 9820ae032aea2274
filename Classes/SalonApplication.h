#pragma once
// The game's application object: the start-up sequence and the background / foreground hooks.

#include "engine/platform/Application.h"

class SalonApplication : public eng::Application {
public:
    SalonApplication() = default;
    ~SalonApplication() override = default;

    /// View, 60 frames per second, the adapted design resolution, the "content/" search path,
    /// the splash inside a 0.2 s cross-fade and the shared loading layer.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, then pauses the music.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop again, then resumes the music.
    void applicationWillEnterForeground() override;
};
