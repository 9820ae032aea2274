/*
 * Builds a scene around one layer whose only content is an opaque pink fill; a layer that fails to
 * initialise leaves the scene empty, and nothing here leads on to another scene.
 */
#include "scenes/HomePlaceholderScene.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

using namespace eng;

namespace {
constexpr Color4B kBackground{250, 214, 226, 255};
}  // namespace

Scene* HomePlaceholderScene::scene() {
    Scene* scene = Scene::create();
    if (HomePlaceholderScene* layer = HomePlaceholderScene::create())
        scene->addChild(layer);
    return scene;
}

HomePlaceholderScene* HomePlaceholderScene::create() {
    return createWithInit<HomePlaceholderScene>();
}

bool HomePlaceholderScene::init() {
    if (!CFLayer::init())
        return false;
    addToBgLayer(LayerColor::create(kBackground), 0, 0);
    return true;
}
