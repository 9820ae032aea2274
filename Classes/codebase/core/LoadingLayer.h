#pragma once
// The game's loading screen: the logo and three dots that fill up one per second.

#include "codebase/core/LoadingLayerBase.h"
#include "engine/core/RefVector.h"

namespace eng {
class Sprite;
}

class LoadingLayer : public LoadingLayerBase {
public:
    static LoadingLayer* create();
    /// The logo, the hidden dots, and a touch listener that keeps touches from the scene below.
    bool init() override;
    void onEnter() override;
    /// One tick of the dots: one, two, three, then none, and again.
    void loadingAnimation(float dt);

    const eng::RefVector<eng::Sprite>& getDots() const { return m_Dots; }
    int getTick() const { return m_Tick; }

private:
    eng::RefVector<eng::Sprite> m_Dots;
    int m_Tick = 0;
};
