#pragma once
// The engine services the modules below the director reach: the frame's scheduler and action
// manager, the event dispatcher, the renderer, the texture cache, the screen geometry and the
// running scene. The director implements this interface and registers how it is created, so
// nodes, sprites, events and the view reach it here without depending on the director's
// module, and the modules stay layered one way: the director above them all.

#include "engine/core/Types.h"

namespace eng {

class EventDispatcher;
class NodeActions;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class TransitionScene;

class EngineServices {
public:
    /// The services, created on first use by the registered provider; null without one.
    static EngineServices* get() {
        if (!s_instance && s_provider)
            s_instance = s_provider();
        return s_instance;
    }
    /// Registers the function that creates the services. The director registers itself
    /// before the program starts, so the services exist from the first use on.
    static void provide(EngineServices* (*provider)()) { s_provider = provider; }

    virtual Scheduler* getScheduler() const = 0;
    /// The action manager, as the nodes that run actions see it.
    virtual NodeActions* getActionManager() const = 0;
    virtual EventDispatcher* getEventDispatcher() const = 0;
    /// Null until the director has a view.
    virtual Renderer* getRenderer() const = 0;
    virtual TextureCache* getTextureCache() const = 0;

    /// The design resolution (the window size in points).
    virtual Size getWinSize() const = 0;
    virtual Size getVisibleSize() const = 0;
    virtual Vec2 getVisibleOrigin() const = 0;
    /// Pixels per point of textures.
    virtual float getContentScaleFactor() const = 0;
    /// Converts a frame pixel (top-left origin) to a design point (bottom-left origin).
    virtual Vec2 convertToGL(const Vec2& framePoint) const = 0;
    /// Recomputes the screen geometry after the frame changed size.
    virtual void onFrameResized() = 0;

    virtual Scene* getRunningScene() const = 0;
    /// True when the running scene's cleanup is due on replacement.
    virtual bool isSendCleanupToScene() const = 0;

protected:
    EngineServices() = default;
    ~EngineServices() = default;

private:
    friend class TransitionScene;
    /// Called by a transition at its end: its incoming scene takes its place on the stack.
    virtual void finishTransition(TransitionScene* transition, Scene* inScene) = 0;

    static inline EngineServices* (*s_provider)() = nullptr;
    static inline EngineServices* s_instance = nullptr;
};

}  // namespace eng
