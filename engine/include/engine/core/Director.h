#pragma once
// The director: the running scene, the frame step and the screen geometry.

#include <vector>

#include "engine/core/RefVector.h"
#include "engine/core/Types.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

/// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
    /// Scales uniformly so the design area covers the whole frame; parts may be cut off.
    NoBorder,
    /// Scales uniformly so the whole design area is shown; bars may remain.
    ShowAll,
    /// Stretches each axis to the frame.
    ExactFit,
};

/// Owns the scene stack, the frame loop's step and the engine services every node reaches.
class Director {
public:
    static Director* getInstance();

    /// Gives the director its view (retained) and sets the screen target up.
    void setView(GLView* view);
    GLView* getView() const { return m_view; }

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }
    /// Stops drawing frames (the loop keeps polling input); `startAnimation` resumes.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return m_animating; }

    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame.
    void replaceScene(Scene* scene);
    /// Pushes a scene over the running one, which stays on the stack.
    void pushScene(Scene* scene);
    /// Pops the running scene and uncovers the one below; ends the program on the last.
    void popScene();
    Scene* getRunningScene() const { return m_runningScene; }
    size_t getSceneStackSize() const { return m_sceneStack.size(); }
    /// Ends the main loop after this frame.
    void end() { m_ending = true; }
    bool isEnding() const { return m_ending; }
    /// True when the running scene's cleanup is due on replacement (false while a transition
    /// takes over a scene that it still shows).
    bool isSendCleanupToScene() const { return m_sendCleanupToScene; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design resolution (the window size in points).
    Size getWinSize() const { return m_designSize; }
    Size getWinSizeInPixels() const;
    Size getFrameSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Points to frame pixels.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    /// Pixels per point of textures (1 unless content is authored at another density).
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    void setContentScaleFactor(float factor) { m_contentScaleFactor = factor; }
    /// Converts a frame pixel (top-left origin) to a design point (bottom-left origin).
    Vec2 convertToGL(const Vec2& framePoint) const;
    /// Recomputes the screen geometry after the frame changed size.
    void onFrameResized();

    /// One frame: scheduler (timers and actions), scene change, drawing, autorelease drain.
    void mainLoop(float dt);
    /// Draws the running scene into the screen framebuffer now.
    void drawScene();
    /// Whether the main loop draws every frame (the default). Game state never depends on
    /// drawing, so a headless run may turn this off and draw only the frames it looks at; the
    /// drawing into canvases that a frame queued is still carried out at its end.
    void setDrawsFrames(bool draws) { m_drawsFrames = draws; }
    bool drawsFrames() const { return m_drawsFrames; }
    unsigned getTotalFrames() const { return m_totalFrames; }

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }
    Renderer* getRenderer() const { return m_renderer; }
    TextureCache* getTextureCache() const { return m_textureCache; }

    /// The screen's projection: orthographic over the design resolution.
    void applyScreenTarget();

    /// Releases every scene and clears the services (for tests and shutdown).
    void reset();

private:
    Director();
    void setNextScene();
    void updateScreenGeometry();

    GLView* m_view = nullptr;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    RefVector<Scene> m_sceneStack;
    bool m_sendCleanupToScene = false;
    bool m_ending = false;
    bool m_animating = true;
    bool m_drawsFrames = true;
    bool m_displayStats = false;
    double m_animationInterval = 1.0 / 60;
    unsigned m_totalFrames = 0;

    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::NoBorder;
    float m_scaleX = 1.f, m_scaleY = 1.f;
    float m_contentScaleFactor = 1.f;
    Rect m_viewport;

    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    EventDispatcher* m_eventDispatcher;
    Renderer* m_renderer;
    TextureCache* m_textureCache;
};

}  // namespace eng
