#pragma once
// The director: the running scene, the frame step and the screen geometry. It ties the scene
// tree, the renderer, the event dispatcher and the view together, so it has a module of its
// own above them rather than a place in `core`, which depends on no other module.

#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/core/Types.h"

namespace eng {

class GLView;
class Node;

/// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
    /// Scales uniformly so the design area covers the whole frame; parts may be cut off.
    NoBorder,
    /// Scales uniformly so the whole design area is shown; bars may remain.
    ShowAll,
    /// Stretches each axis to the frame.
    ExactFit,
};

/// Owns the scene stack, the frame loop's step and the engine services every node reaches,
/// which it provides as the `EngineServices`.
class Director final : public EngineServices {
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

    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame.
    ///
    /// Scene changes asked for while a transition is under way (running, or asked for and not
    /// yet started) wait in order and are carried out one by one once it has handed over, so
    /// every scene is entered and left exactly once and the game always ends up in a scene that
    /// has been fully shown. Player input is held back while a transition runs.
    void replaceScene(Scene* scene);
    /// Pushes a scene over the running one, which stays on the stack. Waits like `replaceScene`.
    void pushScene(Scene* scene);
    /// Pops the running scene and uncovers the one below; ends the program on the last.
    /// Waits like `replaceScene`.
    void popScene();
    /// Replaces the running scene like `replaceScene` and lets go of every scene below it, so
    /// that `scene` is left alone on the stack (a return to the start that must not keep the
    /// scenes it passed through).
    /// Waits like `replaceScene`.
    void replaceAllScenes(Scene* scene);
    /// True from the moment a transition is asked for until it has handed over.
    bool isInTransition() const;
    Scene* getRunningScene() const override { return m_runningScene; }
    size_t getSceneStackSize() const { return m_sceneStack.size(); }
    /// Ends the main loop after this frame.
    void end() { m_ending = true; }
    bool isEnding() const { return m_ending; }
    /// True when the running scene's cleanup is due on replacement (false while a transition
    /// takes over a scene that it still shows).
    bool isSendCleanupToScene() const override { return m_sendCleanupToScene; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design resolution (the window size in points).
    Size getWinSize() const override { return m_designSize; }
    Size getFrameSize() const;
    Size getVisibleSize() const override;
    Vec2 getVisibleOrigin() const override;
    /// The colour of the frame outside the design resolution's viewport (the bars a ShowAll
    /// policy leaves). Only the viewport is drawn into: drawing and clears are cut at its edge.
    void setMarginColor(const Color3B& color) { m_marginColor = color; }
    /// Points to frame pixels.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    /// Pixels per point of textures (1 unless content is authored at another density).
    float getContentScaleFactor() const override { return m_contentScaleFactor; }
    void setContentScaleFactor(float factor) { m_contentScaleFactor = factor; }
    /// Converts a frame pixel (top-left origin) to a design point (bottom-left origin).
    Vec2 convertToGL(const Vec2& framePoint) const override;
    /// Recomputes the screen geometry after the frame changed size.
    void onFrameResized() override;

    /// One frame: scheduler (timers and actions), scene change, drawing, autorelease drain.
    void mainLoop(float dt);
    /// Draws the running scene into the screen framebuffer now.
    void drawScene();
    /// Whether the main loop draws every frame (the default). Game state never depends on
    /// drawing, so a headless run may turn this off and draw only the frames it looks at; the
    /// drawing into canvases that a frame queued is still carried out at its end.
    void setDrawsFrames(bool draws) { m_drawsFrames = draws; }
    unsigned getTotalFrames() const { return m_totalFrames; }

    Scheduler* getScheduler() const override { return m_scheduler; }
    ActionManager* getActionManager() const override { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const override { return m_eventDispatcher; }
    Renderer* getRenderer() const override { return m_renderer; }
    TextureCache* getTextureCache() const override { return m_textureCache; }

    /// The screen's projection: orthographic over the design resolution.
    void applyScreenTarget();

    /// Releases every scene and clears the services (for tests and shutdown).
    void reset();

private:
    enum class SceneChange { REPLACE, REPLACE_ALL, PUSH, POP };
    /// A scene change waiting for the running transition to end.
    struct PendingChange {
        SceneChange change;
        RefPtr<Scene> scene;  // null for a pop
    };

    Director();
    void applySceneChange(SceneChange change, Scene* scene);
    void applyPendingChange();
    /// Cleans up and drops every scene below the top of the stack.
    void releaseCoveredScenes();
    /// Called by a transition at its end: its incoming scene takes its place on the stack.
    void finishTransition(TransitionScene* transition, Scene* inScene) override;
    void setNextScene();
    void switchTo(Scene* next);
    void updateScreenGeometry();

    GLView* m_view = nullptr;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    RefVector<Scene> m_sceneStack;
    std::vector<PendingChange> m_pendingChanges;
    bool m_sendCleanupToScene = false;
    bool m_ending = false;
    bool m_animating = true;
    bool m_drawsFrames = true;
    bool m_displayStats = false;
    double m_animationInterval = 1.0 / 60;
    unsigned m_totalFrames = 0;

    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::NoBorder;
    Color3B m_marginColor = Color3B::BLACK;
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
