/*
 * Runs the change from one game scene to another by way of a loading scene. A change stores a
 * factory for the next scene, shows the loading scene and starts a repeating timer. Each tick
 * updates the time flags and leaves only when the content is complete, the minimum time has
 * passed, the pictures are loaded and the ad flag is set. Leaving replaces the loading scene with
 * the factory's scene, or pops it when there is none.
 */
#include "codebase/core/SceneController.h"

#include "codebase/core/LoadingLayerBase.h"
#include "codebase/core/LoadingScene.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/nodes/Transition.h"

using namespace eng;

namespace {

// Together with the controller as target, this key identifies the timer; scheduling and both
// unschedule calls have to use the same pair.
constexpr char kTimeCheckKey[] = "timeCheckSchedule";
constexpr float kTimeCheckInterval = 0.25f;
constexpr float kLoadingFadeSeconds = 0.5f;
constexpr float kSceneFadeSeconds = 1.0f;

// A null scene gives false, so callers that need a running scene test for null themselves.
bool isTransition(Scene* scene) {
    return dynamic_cast<TransitionScene*>(scene) != nullptr;
}

// Made on first use and kept to the end of the process.
SceneController* s_Instance = nullptr;

}  // namespace

SceneController* SceneController::getInstance() {
    if (!s_Instance)
        s_Instance = new SceneController();
    return s_Instance;
}

LoadingScene* SceneController::getLoadingScene(Node* layer) {
    LoadingScene* scene = LoadingScene::create();
    if (scene)
        scene->addLoadingLayer(layer);
    return scene;
}

void SceneController::pushLoaing(Node* layer) {
    // No next scene is chosen here: the phase ends with whatever setNextScene() holds by then, or
    // with a pop.
    if (LoadingScene* scene = getLoadingScene(layer))
        pushScene(TransitionFade::create(kLoadingFadeSeconds, scene, Color3B::WHITE));
}

void SceneController::replaceLoaing(Node* layer) {
    if (LoadingScene* scene = getLoadingScene(layer))
        replaceScene(TransitionFade::create(kLoadingFadeSeconds, scene, Color3B::WHITE));
}

void SceneController::pushScene(Scene* scene) {
    Scene* running = Director::getInstance()->getRunningScene();
    // A push during a transition or on top of a loading scene is dropped, so repeated requests do
    // not stack loading scenes. replaceScene() has no such check.
    if (isTransition(running) || dynamic_cast<LoadingScene*>(running))
        return;
    startLoading(scene, true);
}

void SceneController::replaceScene(Scene* scene) {
    startLoading(scene, false);
}

void SceneController::startLoading(Scene* scene, bool push) {
    if (!scene) {
        logWarn("SceneController: no loading scene to show");
        return;
    }
    // Flags from the previous phase have to be cleared, or the first tick could leave at once.
    // m_ResLoaded is not touched: a loading scene made by getLoadingScene() has already called
    // loadingComplete() by now.
    m_MinTimeReached = false;
    m_AdsShown = false;
    setAdClose(false);
    Director* director = Director::getInstance();
    if (push) {
        director->pushScene(scene);
    } else {
        director->replaceScene(scene);
    }
    // Taken after the director call, so time spent there does not count towards the minimum.
    m_StartTime = Clock::now();
    director->getScheduler()->schedule([this](float dt) { timeCheckSchedule(dt); }, this,
                                       kTimeCheckKey, kTimeCheckInterval, Scheduler::REPEAT_FOREVER,
                                       0.f, false);
}

void SceneController::changeSceneThroughLoading(Scene* (*makeNext)(), LoadingEntry entry,
                                                std::initializer_list<const char*> pictures) {
    LoadingScene* loading = getLoadingScene(LoadingLayerBase::s_pAdInstance);
    if (!loading)
        return;
    if (makeNext) {
        // Only the function pointer is kept. The next scene is built when the loading phase ends,
        // after its files have arrived, and not while the old scene is still showing.
        setNextScene([makeNext]() -> Scene* {
            return TransitionFade::create(kSceneFadeSeconds, makeNext());
        });
    } else {
        // An empty factory makes gotoNextScene() pop, which returns to the scene below the loading
        // scene.
        setNextScene(nullptr);
    }
    if (entry == LoadingEntry::Replace)
        replaceScene(loading);
    else if (entry == LoadingEntry::ReplaceFading)
        replaceScene(TransitionFade::create(kSceneFadeSeconds, loading));
    else
        pushScene(TransitionFade::create(kSceneFadeSeconds, loading));
    // The leave check comes from the scheduler, so these requests are all counted before it first
    // runs.
    for (const char* picture : pictures)
        loading->loadRes(picture);
}

void SceneController::resetForTests() {
    if (!s_Instance)
        return;
    // The timer's callback uses the instance, which stays alive here; only its state goes back to
    // the defaults.
    Director::getInstance()->getScheduler()->unschedule(kTimeCheckKey, s_Instance);
    s_Instance->m_NextScene = nullptr;
    s_Instance->m_LoadingMaxTime = kDefaultLoadingMaxTime;
    s_Instance->m_LoadingMinTime = kDefaultLoadingMinTime;
    s_Instance->m_ResLoaded = false;
    s_Instance->m_MinTimeReached = false;
    s_Instance->m_AdClosed = false;
    s_Instance->m_AdsShown = false;
    s_Instance->m_InLoading = false;
    s_Instance->m_StartTime = {};
}

Scene* SceneController::getNextScene() {
    // Each call builds a new scene, so a caller should call once and keep the result.
    return m_NextScene ? m_NextScene() : nullptr;
}

void SceneController::setNextScene(SceneFactory factory) {
    m_NextScene = std::move(factory);
}

void SceneController::timeCheckSchedule(float) {
    // Whole seconds only: the minimum is reached between min - 1 and min seconds after start.
    const float elapsed = static_cast<float>(Clock::now().seconds - m_StartTime.seconds);
    // Started at 10.9 s with a minimum of 3, a check at 13.0 s computes 13 - 10 = 3 and passes
    // after 2.1 s.
    if (elapsed >= m_LoadingMinTime)
        m_MinTimeReached = true;
    // Past the maximum, a picture that never reports back no longer holds the screen. While
    // m_AdsShown is set this does not apply, and the flags must be set by their own events.
    if (elapsed >= m_LoadingMaxTime && !m_AdsShown) {
        m_ResLoaded = true;
        m_AdClosed = true;
    }
    checkGotoNext();
}

void SceneController::checkGotoNext() {
    // Content still streaming in keeps the loading screen up, past the maximum time too: the
    // next scene would be built without its files.
    if (!FileUtils::getInstance()->isContentComplete())
        return;
    // gotoNextScene() stands last because it changes the scene. When it returns false the timer
    // keeps running and tries again a quarter of a second later.
    if (m_MinTimeReached && m_ResLoaded && m_AdClosed && gotoNextScene())
        Director::getInstance()->getScheduler()->unschedule(kTimeCheckKey, this);
}

bool SceneController::gotoNextScene() {
    Director* director = Director::getInstance();
    Scene* running = director->getRunningScene();
    // Refused while a transition is running, which includes the fade into the loading scene
    // itself.
    if (!running || isTransition(running))
        return false;
    exitLoading();
    if (dynamic_cast<LoadingScene*>(running)) {
        Scene* next = getNextScene();
        // Null when no factory is set or when the factory could not make a scene; both fall back
        // to the pop.
        if (next) {
            director->replaceScene(next);
        } else {
            director->popScene();
        }
        // Dropped once used, so that a later phase without a next scene pops and does not build
        // this one again.
        setNextScene(nullptr);
        return true;
    }
    logDebug("当前场景不是LoadingScene类,直接调用popScene弹出");
    director->popScene();
    // True here as well, so checkGotoNext() stops the timer.
    return true;
}
