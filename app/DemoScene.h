#pragma once
// The engine demo shown until the game's scenes exist: drifting bubbles that hop when tapped.

#include "engine/nodes/Scene.h"

namespace eng {
class Sprite;
class Texture2D;
}  // namespace eng

class DemoScene : public eng::Scene {
public:
    static DemoScene* create();
    bool init() override;

private:
    void addBubble(eng::Texture2D* texture, const eng::Vec2& position, float scale);
    void onTap(const eng::Vec2& location);
};
