#pragma once
// Stands in for the home screen after the splash until the home scene is built: a plain
// coloured screen that takes no input.

#include "framework/layer_base/CFLayer.h"

namespace eng {
class Scene;
}

class HomePlaceholderScene : public CFLayer {
public:
    static eng::Scene* scene();
    static HomePlaceholderScene* create();
    bool init() override;
};
