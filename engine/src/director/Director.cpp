/*
 * Drives the frame: steps the scheduler, switches scenes, draws and drains the autorelease pool.
 * Scene requests only edit m_sceneStack and note the target in m_nextScene; the switch itself
 * happens in setNextScene, after the scheduler step, so a callback can ask for a change without
 * its scene being torn down under it. While a transition is running or about to, further requests
 * wait in m_pendingChanges. Frame and design size together give the scale and viewport that
 * drawing and touch conversion share.
 */
#include "engine/director/Director.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Transition.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "nodes/NodeSceneGraph.h"

namespace eng {

namespace {
// The modules below the director reach it through EngineServices, created on first use.
const bool s_providesServices = [] {
    EngineServices::provide([]() -> EngineServices* { return Director::getInstance(); });
    return true;
}();
}  // namespace

Director* Director::getInstance() {
    static Director* director = new Director();
    return director;
}

Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_eventDispatcher(new EventDispatcher(NodeSceneGraph::get())),
      m_renderer(nullptr),
      m_textureCache(nullptr) {
    // Created in the body because it needs m_scheduler, which is set by now whatever order the
    // members are declared in.
    m_textureCache = new TextureCache(m_scheduler);
    ActionManager* actions = m_actionManager;
    // From here on the actions advance with the scheduler's updates, and mainLoop needs no
    // separate call for them.
    m_scheduler->scheduleUpdate(
        actions, Scheduler::PRIORITY_SYSTEM, [actions](float dt) { actions->update(dt); }, false);
}

void Director::setView(GLView* view) {
    if (view == m_view)
        return;
    assignRetained(m_view, view);
    if (m_view) {
        // The renderer is created once, on the first view, and only after its GL context is
        // current. Later views keep using it.
        m_view->makeCurrent();
        if (!m_renderer)
            m_renderer = new Renderer();
    }
    updateScreenGeometry();
}

void Director::stopAnimation() {
    m_animating = false;
}

void Director::startAnimation() {
    m_animating = true;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logWarn("Director::runWithScene: null scene");
        return;
    }
    if (m_runningScene) {
        logWarn("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    // The first scene goes on stage immediately instead of waiting for the next mainLoop.
    pushScene(scene);
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logWarn("Director::replaceScene: null scene");
        return;
    }
    // With nothing on stage and nothing on its way there is no slot to replace, so this becomes a
    // first start.
    if (!m_runningScene && !m_nextScene) {
        runWithScene(scene);
        return;
    }
    applySceneChange(SceneChange::REPLACE, scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logWarn("Director::pushScene: null scene");
        return;
    }
    applySceneChange(SceneChange::PUSH, scene);
}

void Director::popScene() {
    applySceneChange(SceneChange::POP, nullptr);
}

bool Director::isInTransition() const {
    // dynamic_cast of a null pointer gives null, so having no scene counts as no transition. The
    // next scene is tested too, since a requested transition must already hold back later changes.
    return dynamic_cast<TransitionScene*>(m_runningScene) != nullptr ||
           dynamic_cast<TransitionScene*>(m_nextScene) != nullptr;
}

void Director::applySceneChange(SceneChange change, Scene* scene) {
    if (isInTransition()) {
        // The RefPtr keeps the scene alive while it waits; for a POP it is null.
        m_pendingChanges.push_back({change, RefPtr<Scene>(scene)});
        logDebug("Director: a scene change waits for the running transition to end");
        return;
    }
    switch (change) {
        case SceneChange::REPLACE_ALL:
        case SceneChange::REPLACE:
            // REPLACE_ALL first shrinks the stack to its top slot and then goes on as a plain
            // REPLACE: A, B, C becomes C, then the new scene.
            if (change == SceneChange::REPLACE_ALL)
                releaseCoveredScenes();
            m_sendCleanupToScene = true;
            if (!m_sceneStack.empty()) {
                scene->retain();  // the stack slot may hold the scene's only other reference
                m_sceneStack.erase(m_sceneStack.size() - 1);
                m_sceneStack.pushBack(scene);
                scene->release();
            } else {
                m_sceneStack.pushBack(scene);
            }
            m_nextScene = scene;
            break;
        case SceneChange::PUSH:
            // The covered scene stays on the stack and will come back, so it must leave without
            // cleanup.
            m_sendCleanupToScene = false;
            m_sceneStack.pushBack(scene);
            m_nextScene = scene;
            break;
        case SceneChange::POP:
            if (m_sceneStack.empty())
                return;
            m_sceneStack.erase(m_sceneStack.size() - 1);
            // Popping the last scene ends the run instead of leaving the stage empty.
            if (m_sceneStack.empty()) {
                end();
                return;
            }
            m_sendCleanupToScene = true;
            m_nextScene = m_sceneStack.back();
            break;
    }
}

void Director::applyPendingChange() {
    if (m_pendingChanges.empty() || isInTransition())
        return;
    // Moved out before the erase, so that the local RefPtr holds the scene until the stack does.
    // One change is applied per call, and the others keep their order.
    PendingChange pending = std::move(m_pendingChanges.front());
    m_pendingChanges.erase(m_pendingChanges.begin());
    applySceneChange(pending.change, pending.scene.get());
}

void Director::finishTransition(TransitionScene* transition, Scene* inScene) {
    // A second call from the same transition is refused as well, because the first leaves
    // m_nextScene set until the switch.
    if (m_runningScene != transition || m_nextScene) {
        logWarn("Director: a transition that is not running tried to hand over");
        return;
    }
    // The transition's place on the stack goes to its incoming scene, ahead of any change that
    // waits for the transition to end.
    m_sendCleanupToScene = true;
    m_sceneStack.erase(m_sceneStack.size() - 1);
    m_sceneStack.pushBack(inScene);
    m_nextScene = inScene;
}

void Director::replaceAllScenes(Scene* scene) {
    if (!scene) {
        logWarn("Director::replaceAllScenes: null scene");
        return;
    }
    applySceneChange(SceneChange::REPLACE_ALL, scene);
}

void Director::releaseCoveredScenes() {
    // Covered scenes left the stage when they were covered; they only need their cleanup.
    while (m_sceneStack.size() > 1) {
        Scene* covered = m_sceneStack.front();
        // The running scene can be below the top when a push has not taken effect yet. Its cleanup
        // is left to switchTo, which first takes it off the stage.
        if (covered != m_runningScene)
            covered->cleanup();
        m_sceneStack.erase(0);
    }
}

void Director::setNextScene() {
    Scene* next = m_nextScene;
    // Cleared before the switch, so a change requested from a scene's onEnter or onExit is kept
    // for the next frame instead of being wiped out.
    m_nextScene = nullptr;
    if (next && next != m_runningScene)
        switchTo(next);
    applyPendingChange();
}

void Director::switchTo(Scene* next) {
    auto* transition = dynamic_cast<TransitionScene*>(next);
    // The transition already took the top slot of the stack, so the running scene is put back
    // there and stays on stage without exit or enter calls.
    if (transition && transition->getInScene() == m_runningScene) {
        logWarn("Director: a transition into the running scene is skipped");
        m_sceneStack.erase(m_sceneStack.size() - 1);  // the transition's slot
        m_sceneStack.pushBack(m_runningScene);
        return;
    }
    if (transition)
        transition->takeOver(m_runningScene);
    // A transition takes over the leaving scene itself; otherwise the scene leaves now.
    if (!transition && m_runningScene) {
        // These calls must come before assignRetained, which may drop the last reference to the
        // leaving scene.
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        if (m_sendCleanupToScene)
            m_runningScene->cleanup();
    }
    assignRetained(m_runningScene, next);
    // A scene uncovered by a finished transition is already on stage.
    if (!m_runningScene->isRunning()) {
        m_runningScene->onEnter();
        m_runningScene->onEnterTransitionDidFinish();
    }
}

void Director::reset() {
    // Requests that have not taken effect are dropped first, so none of them can bring a scene
    // back.
    m_nextScene = nullptr;
    m_pendingChanges.clear();
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        m_runningScene->cleanup();
        safeRelease(m_runningScene);
    }
    m_sceneStack.clear();
    m_ending = false;
    m_animating = true;
    // Drained after the scenes are let go, so objects waiting in the pool are released within this
    // call.
    AutoreleasePool::getInstance()->drain();
    m_textureCache->stopLoader();
}

// ---------------------------------------------------------------------------------------------
// Screen geometry

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        logWarn("Director::setDesignResolutionSize: invalid size %.1f x %.1f", width, height);
        return;
    }
    m_designSize = Size(width, height);
    m_policy = policy;
    updateScreenGeometry();
}

Size Director::getFrameSize() const {
    // Without a view the frame equals the design size, which makes the scale 1.
    return m_view ? m_view->getFrameSize() : m_designSize;
}

void Director::onFrameResized() {
    updateScreenGeometry();
}

// Derives scale and viewport from frame and design size. For a 1920x1080 frame and a 960x640
// design the raw scales are 2 and 1.6875. NoBorder takes 2, giving a 1920x1280 viewport at y -100
// that overflows the frame; ShowAll takes 1.6875, giving 1620x1080 at x 150 with margins at the
// sides. Other policies keep both scales and fill the frame.
void Director::updateScreenGeometry() {
    const Size frame = getFrameSize();
    // Until a design size is set, the first usable frame size serves as one.
    if (m_designSize.width <= 0 || m_designSize.height <= 0)
        m_designSize = frame;
    // An empty frame keeps the previous scale and viewport; a zero scale would break the divisions
    // in getVisibleSize and convertToGL.
    if (frame.width <= 0 || frame.height <= 0 || m_designSize.width <= 0)
        return;
    m_scaleX = frame.width / m_designSize.width;
    m_scaleY = frame.height / m_designSize.height;
    if (m_policy == ResolutionPolicy::NoBorder) {
        m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
    } else if (m_policy == ResolutionPolicy::ShowAll) {
        m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
    }
    const float width = m_designSize.width * m_scaleX;
    const float height = m_designSize.height * m_scaleY;
    m_viewport = Rect((frame.width - width) / 2, (frame.height - height) / 2, width, height);
}

Size Director::getVisibleSize() const {
    if (m_policy != ResolutionPolicy::NoBorder)
        return m_designSize;
    // Only NoBorder cuts off part of the design. In the 1920x1080 example 960x540 of 960x640 stays
    // visible, and getVisibleOrigin returns (0, 50).
    const Size frame = getFrameSize();
    return {frame.width / m_scaleX, frame.height / m_scaleY};
}

Vec2 Director::getVisibleOrigin() const {
    if (m_policy != ResolutionPolicy::NoBorder)
        return {};
    const Size visible = getVisibleSize();
    return {(m_designSize.width - visible.width) / 2, (m_designSize.height - visible.height) / 2};
}

Vec2 Director::convertToGL(const Vec2& framePoint) const {
    // Frame points count y downwards from the top, design points upwards from the bottom, hence
    // the flip. With the NoBorder example, frame point (0, 0) becomes (0, (1080 + 100) / 2) = (0,
    // 590), the top edge of the visible part.
    const Size frame = getFrameSize();
    return {(framePoint.x - m_viewport.origin.x) / m_scaleX,
            (frame.height - framePoint.y - m_viewport.origin.y) / m_scaleY};
}

// ---------------------------------------------------------------------------------------------
// Frame

void Director::mainLoop(float dt) {
    // While stopped, nothing moves at all: no timers, no scene switch, no pool drain and no frame
    // count.
    if (!m_animating)
        return;
    m_scheduler->update(dt);
    // Switching between the scheduler step and drawing lets a new scene appear in the same frame
    // in which it was requested.
    if (m_nextScene)
        setNextScene();
    if (m_drawsFrames)
        drawScene();
    else if (m_renderer)
        m_renderer->render();  // the canvases' drawing of this frame is game state
    // Last in the frame, so autoreleased objects made during the step or the drawing stay valid
    // until both are done.
    AutoreleasePool::getInstance()->drain();
    ++m_totalFrames;
}

void Director::applyScreenTarget() {
    if (!m_view || !m_renderer)
        return;
    RenderTarget screen;
    screen.framebuffer = m_view->getScreenFramebuffer();
    screen.viewportX = static_cast<int>(m_viewport.origin.x);
    screen.viewportY = static_cast<int>(m_viewport.origin.y);
    // Rounded to the nearest pixel, as a float result like 1619.9998 would otherwise be cut to
    // 1619.
    screen.viewportWidth = static_cast<int>(m_viewport.size.width + 0.5f);
    screen.viewportHeight = static_cast<int>(m_viewport.size.height + 0.5f);
    // Spans the design size, so scenes draw in design units whatever the viewport measures in
    // pixels.
    screen.projection =
        Mat4::orthographic(0, m_designSize.width, 0, m_designSize.height, -1024.f, 1024.f);
    m_renderer->setBaseTarget(screen);
}

void Director::drawScene() {
    if (!m_view || !m_renderer)
        return;
    m_view->makeCurrent();
    applyScreenTarget();
    // The command holds its own copy of the colour, so it does not depend on the director when it
    // runs.
    const Color3B margin = m_marginColor;
    // Added before the clip is pushed, so this clear covers the whole frame, margins included.
    m_renderer->addCommand([margin] {
        glClearColor(margin.r / 255.f, margin.g / 255.f, margin.b / 255.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    });
    // The scene reaches the viewport only, whatever it draws or clears.
    m_renderer->pushClipRect(m_viewport);
    m_renderer->addCommand([] {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    if (m_runningScene)
        m_runningScene->visit(m_renderer, Mat4::IDENTITY);
    m_renderer->popClipRect();
    // The visit above only adds commands; they have to be rendered before present shows the frame.
    m_renderer->render();
    m_view->present();
}

}  // namespace eng
