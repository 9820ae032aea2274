/*
 * Keeps the latest initialised loading layer as the shared one and reports to SceneController when
 * it is fully shown and when it leaves the stage.
 */
#include "codebase/core/LoadingLayerBase.h"

#include "codebase/core/SceneController.h"

using namespace eng;

LoadingLayerBase* LoadingLayerBase::s_pAdInstance = nullptr;

LoadingLayerBase* LoadingLayerBase::create() {
    return createWithInit<LoadingLayerBase>();
}

void LoadingLayerBase::releaseSharedForTests() {
    if (!s_pAdInstance)
        return;
    s_pAdInstance->removeFromParentAndCleanup(true);
    safeRelease(s_pAdInstance);
}

bool LoadingLayerBase::init() {
    Layer::init();
    assignRetained(s_pAdInstance, this);
    return true;
}

void LoadingLayerBase::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    SceneController* controller = SceneController::getInstance();
    controller->enterLoading();
    // With an interstitial pending the ad flag stays unset, so checkGotoNext() waits until it is
    // set elsewhere or the maximum time forces it.
    if (!m_InterstitialPending)
        controller->setAdClose(true);
}

void LoadingLayerBase::onExit() {
    Layer::onExit();
    SceneController::getInstance()->exitLoading();
    m_InterstitialPending = false;
}
