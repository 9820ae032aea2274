#pragma once
// The game's application object: the start-up sequence and the background / foreground hooks.

#include <functional>

#include "engine/platform/Application.h"

namespace eng {
class Scene;
}

class SalonApplication : public eng::Application {
public:
    /// Makes the scene the game opens with; called once, when the launch finishes.
    using SceneFactory = std::function<eng::Scene*()>;

    /// An application whose launch opens the scene `firstScene` makes (the programs give the
    /// splash).
    explicit SalonApplication(SceneFactory firstScene);
    ~SalonApplication() override = default;

    /// View, 60 frames per second, the adapted design resolution, the "content/" search path,
    /// the first scene inside a 0.2 s cross-fade and the shared loading layer. Fails without a
    /// view or without a first scene to open.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, then pauses the music.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop again, then resumes the music.
    void applicationWillEnterForeground() override;

private:
    SceneFactory m_FirstScene;
};
