#include "codebase/core/LoadingScene.h"

#include "codebase/core/SceneController.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"

using namespace eng;

LoadingScene* LoadingScene::create() {
    return createWithInit<LoadingScene>();
}

LoadingScene::~LoadingScene() {
    *m_Alive = false;
}

bool LoadingScene::init() {
    if (!Scene::init())
        return false;
    SceneController::getInstance()->loadingComplete();
    return true;
}

void LoadingScene::addLoadingLayer(Node* node) {
    if (node && !node->getParent())
        addChild(node);
}

void LoadingScene::loadRes(const std::string& path) {
    if (!m_ResStarted) {
        m_ResStarted = true;
        SceneController::getInstance()->resLoading();
    }
    ++m_ResCount;
    std::weak_ptr<bool> alive = m_Alive;
    Director::getInstance()->getTextureCache()->addImageAsync(path,
                                                              [this, alive](Texture2D* texture) {
                                                                  auto flag = alive.lock();
                                                                  if (flag && *flag)
                                                                      loadCallback(texture);
                                                              });
}

void LoadingScene::loadCallback(Texture2D*) {
    ++m_ResLoadedCount;
    if (m_ResLoadedCount >= m_ResCount)
        SceneController::getInstance()->loadingComplete();
}

void LoadingScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
}
