/*
 * Wraps a single-colour layer in a fresh scene; the subclass supplies the colour through
 * backgroundColor(), and a layer that could not be made leaves the scene empty rather than
 * missing.
 */
#include "scenes/PlaceholderScenes.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

using namespace eng;

namespace {

Scene* sceneWith(Node* layer) {
    Scene* scene = Scene::create();
    if (layer)
        scene->addChild(layer);
    return scene;
}

}  // namespace

bool PlaceholderLayer::init() {
    if (!CFLayer::init())
        return false;
    addToBgLayer(LayerColor::create(backgroundColor()), 0, 0);
    return true;
}

Scene* MakeUpPlaceholderScene::scene() {
    return sceneWith(create());
}

MakeUpPlaceholderScene* MakeUpPlaceholderScene::create() {
    return createWithInit<MakeUpPlaceholderScene>();
}
