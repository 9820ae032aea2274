/*
 * Runs the change from one scene to another as a scene of its own that holds both. Entering it
 * suspends input and starts the incoming scene; update adds up time until finish hands the
 * incoming scene to the engine services, and onExit resumes input and completes the exit and enter
 * calls of the two scenes. Subclasses supply drawScenes, which receives progress t from 0 to 1:
 * one fades through a colour, the other blends the incoming scene over the leaving one.
 */
#include "engine/nodes/Transition.h"

#include <algorithm>

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

namespace eng {

namespace {
// Tolerance for comparing elapsed time against a duration reached by summing frame steps.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Fails on a null incoming scene or one that is already running. A negative duration becomes 0,
// and when nothing is running a new empty scene stands in as the leaving one.
bool TransitionScene::init(float duration, Scene* inScene) {
    if (!Scene::init() || !inScene)
        return false;
    Scene* running = EngineServices::get()->getRunningScene();
    if (inScene == running) {
        logWarn("TransitionScene: the incoming scene is already running");
        return false;
    }
    m_duration = std::max(duration, 0.f);
    assignRetained(m_inScene, inScene);
    assignRetained(m_outScene, running ? running : Scene::create());
    return true;
}

TransitionScene::~TransitionScene() {
    safeRelease(m_inScene);
    safeRelease(m_outScene);
}

void TransitionScene::takeOver(Scene* leaving) {
    if (leaving)
        assignRetained(m_outScene, leaving);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    EngineServices::get()->getEventDispatcher()->suspendInput();
    m_outScene->onExitTransitionDidStart();
    m_inScene->onEnter();
    m_elapsed = 0.0;
    m_finished = false;
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    m_elapsed += dt;
    // With a duration of 0.5, an elapsed 0.4999995 already counts as done instead of costing
    // another frame.
    if (m_elapsed + kTimeEpsilon >= m_duration)
        finish();
}

void TransitionScene::finish() {
    if (m_finished)
        return;
    // Set before the hand-over so that a repeated call returns early and later drawing uses t = 1.
    m_finished = true;
    unscheduleUpdate();
    EngineServices* services = EngineServices::get();
    // Recorded here for cleanup(), which passes the call on to the leaving scene only when this is
    // true.
    m_cleanupOutScene = services->isSendCleanupToScene();
    services->finishTransition(this, m_inScene);
}

void TransitionScene::onExit() {
    EngineServices::get()->getEventDispatcher()->resumeInput();
    Scene::onExit();
    m_outScene->onExit();
    m_inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (m_cleanupOutScene)
        m_outScene->cleanup();
}

void TransitionScene::visit(Renderer* renderer, const Mat4& parentTransform) {
    // A duration of 0 counts as complete at once, which also avoids dividing by zero.
    const float t =
        m_duration > 0 ? static_cast<float>(std::min(1.0, m_elapsed / m_duration)) : 1.f;
    drawScenes(renderer, parentTransform, m_finished ? 1.f : t);
}

// ---------------------------------------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createWithInit<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::init(duration, scene))
        return false;
    assignRetained(m_curtain, LayerColor::create({color.r, color.g, color.b, 0}));
    return m_curtain != nullptr;
}

TransitionFade::~TransitionFade() {
    safeRelease(m_curtain);
}

// At t = 0.25 the cover is 0.5 and the curtain's opacity 128; at t = 0.5 the cover is 1, so the
// scenes swap behind a full curtain; at t = 0.75 the opacity is back to 128.
void TransitionFade::drawScenes(Renderer* renderer, const Mat4& transform, float t) {
    // First half: the leaving scene goes under the colour; second half: the new one comes out.
    const bool firstHalf = t < 0.5f;
    (firstHalf ? m_outScene : m_inScene)->visit(renderer, transform);
    const float cover = firstHalf ? t * 2.f : (1.f - t) * 2.f;
    m_curtain->setOpacity(static_cast<uint8_t>(std::clamp(cover, 0.f, 1.f) * 255.f + 0.5f));
    m_curtain->visit(renderer, transform);
}

// ---------------------------------------------------------------------------------------------

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    return createWithInit<TransitionCrossFade>(duration, scene);
}

bool TransitionCrossFade::init(float duration, Scene* scene) {
    if (!TransitionScene::init(duration, scene))
        return false;
    const Size size = EngineServices::get()->getWinSize();
    assignRetained(m_incoming, RenderTexture::create(static_cast<int>(size.width),
                                                     static_cast<int>(size.height)));
    return m_incoming != nullptr;
}

TransitionCrossFade::~TransitionCrossFade() {
    safeRelease(m_incoming);
}

void TransitionCrossFade::drawScenes(Renderer* renderer, const Mat4& transform, float t) {
    m_outScene->visit(renderer, transform);
    m_incoming->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // Drawn untransformed because the texture itself is drawn with the transform below; using it
    // here too would apply it twice.
    m_inScene->visit(renderer, Mat4::IDENTITY);
    m_incoming->end();
    // Fading the finished texture fades the scene as one picture, so its overlapping nodes do not
    // show through one another.
    m_incoming->getSprite()->setOpacity(static_cast<uint8_t>(t * 255.f + 0.5f));
    m_incoming->visit(renderer, transform);
}

}  // namespace eng
