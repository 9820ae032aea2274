#pragma once
// The program's entry object: the platform reports launch and lifecycle changes to it.

namespace eng {

/// Base of the one application object of a program. Constructing it registers it as the
/// instance the platform notifies; destroying it unregisters it.
class Application {
public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The registered application, or null if none exists.
    static Application* getInstance();

    /// Sets up the first scene once the view exists. Returning false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The program went out of sight (window minimised, app sent to the background).
    virtual void applicationDidEnterBackground() = 0;
    /// The program is about to be seen again.
    virtual void applicationWillEnterForeground() = 0;

protected:
    Application();
    virtual ~Application();
};

}  // namespace eng
