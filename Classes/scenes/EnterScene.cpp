/*
 * Shows a centred splash picture and, once the layer has entered the stage, runs a one-shot timer
 * that swaps the scene for the home screen.
 */
#include "scenes/EnterScene.h"

#include "codebase/core/AdapterScreen.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "scenes/HomeScene.h"

using namespace eng;

namespace {
constexpr char kSplashPicture[] = "content/pemo_loading/loading_bg.jpg";
constexpr float kSplashSeconds = 2.f;
}  // namespace

Scene* EnterScene::scene() {
    return sceneWithLayer<EnterScene>();
}

EnterScene* EnterScene::create() {
    return createWithInit<EnterScene>();
}

EnterScene::~EnterScene() {
    if (TextureCache* cache = Director::getInstance()->getTextureCache())
        cache->removeUnusedTextures();
}

bool EnterScene::init() {
    if (!CFLayer::init())
        return false;
    // A picture that cannot be loaded only leaves the screen empty: init still succeeds, so the
    // timer carries on to the home screen.
    if (Sprite* splash = Sprite::create(kSplashPicture)) {
        const Size& design = AdapterScreen::getInstance()->m_DesignSize;
        // Half the design size is the centre, for example (320, 480) on 640 by 960.
        _G_SetPositon(splash, design.width / 2, design.height / 2, kBorderNone, kBorderNone);
        addToBgLayer(splash, 0, 0);
    }
    return true;
}

void EnterScene::onEnter() {
    CFLayer::onEnter();
    scheduleOnce([this](float dt) { gotoNext(dt); }, kSplashSeconds, "gotoNext");
}

void EnterScene::gotoNext(float) {
    Director::getInstance()->replaceScene(HomeScene::scene());
}
