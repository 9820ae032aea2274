#include "engine/nodes/Scene.h"

#include "engine/director/Director.h"

namespace eng {

Scene* Scene::create() {
    return createWithInit<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
