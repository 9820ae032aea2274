/*
 * Loads pictures in the background and tells the scene controller when the last one has reported
 * back. loadRes() counts each request and either starts it or queues it until the content is
 * complete; loadCallback() counts the answers and compares the two numbers.
 */
#include "codebase/core/LoadingScene.h"

#include "codebase/core/SceneController.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"

using namespace eng;

namespace {

constexpr char kWaitingResKey[] = "loadWaitingRes";

}  // namespace

LoadingScene* LoadingScene::create() {
    return createWithInit<LoadingScene>();
}

bool LoadingScene::init() {
    if (!Scene::init())
        return false;
    // Reported at once, so that a loading scene without pictures does not hold up the change; the
    // first loadRes() takes it back through resLoading().
    SceneController::getInstance()->loadingComplete();
    return true;
}

void LoadingScene::addLoadingLayer(Node* node) {
    // A node can have only one parent, and the shared layer may still belong to another loading
    // scene.
    if (node && !node->getParent())
        addChild(node);
}

void LoadingScene::loadRes(const std::string& path) {
    if (!m_ResStarted) {
        m_ResStarted = true;
        SceneController::getInstance()->resLoading();
    }
    // Counted before the load starts, and for queued pictures too, so the phase cannot complete
    // while one is still waiting.
    ++m_ResCount;
    if (FileUtils::getInstance()->isContentComplete()) {
        startLoad(path);
        return;
    }
    // Checked every frame, so the loads start before the controller's next check lets go.
    if (m_WaitingRes.empty())
        schedule([this](float) { loadWaitingRes(); }, kWaitingResKey);
    m_WaitingRes.push_back(path);
}

void LoadingScene::loadWaitingRes() {
    if (!FileUtils::getInstance()->isContentComplete())
        return;
    unschedule(kWaitingResKey);
    for (const std::string& path : m_WaitingRes)
        startLoad(path);
    // An empty list is also the sign for loadRes() to schedule the check again.
    m_WaitingRes.clear();
}

void LoadingScene::startLoad(const std::string& path) {
    // A load that reports back after this scene is gone must not reach it.
    Director::getInstance()->getTextureCache()->addImageAsync(
        path, [scene = WeakRef<LoadingScene>(this)](Texture2D* texture) {
            if (LoadingScene* living = scene.get())
                living->loadCallback(texture);
        });
}

void LoadingScene::loadCallback(Texture2D*) {
    ++m_ResLoadedCount;
    // The texture is not looked at, so a null one counts as answered too. With two requests, the
    // first answer gives 1 of 2 and the second reports completion.
    if (m_ResLoadedCount >= m_ResCount)
        SceneController::getInstance()->loadingComplete();
}

void LoadingScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
}
