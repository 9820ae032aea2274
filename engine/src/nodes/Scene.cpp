/*
 * Builds a window-sized node that pivots on its centre while its position still places the
 * lower-left corner.
 */
#include "engine/nodes/Scene.h"

#include "engine/core/EngineServices.h"

namespace eng {

Scene* Scene::create() {
    return createWithInit<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(EngineServices::get()->getWinSize());
    return true;
}

}  // namespace eng
