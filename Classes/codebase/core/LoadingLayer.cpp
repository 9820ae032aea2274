/*
 * Shows the logo and three dots in fixed places and blocks touches while the layer is up. init()
 * builds the children once, with the dots hidden; onEnter() then starts a one-second schedule
 * whose ticks drive loadingAnimation(), which derives the visible dots from the running tick
 * count.
 */
#include "codebase/core/LoadingLayer.h"

#include "codebase/core/AdapterScreen.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

namespace {

constexpr char kLogoPicture[] = "content/pemo_loading/loading_pemo.png";
constexpr char kDotPicture[] = "content/pemo_loading/point.png";
constexpr float kDotXs[] = {383, 395, 407};
constexpr float kDotY = 405;
constexpr int kDotPhases = 4;  // none, one, two, three dots

}  // namespace

LoadingLayer* LoadingLayer::create() {
    return createWithInit<LoadingLayer>();
}

bool LoadingLayer::init() {
    if (!LoadingLayerBase::init())
        return false;
    if (Sprite* logo = Sprite::create(kLogoPicture)) {
        _G_SetPositon(logo, 320, 480, kBorderNone, kBorderNone);
        addChild(logo);
    }
    for (float x : kDotXs) {
        Sprite* dot = Sprite::create(kDotPicture);
        // A dot that cannot be created is skipped, so m_Dots may hold fewer than three.
        if (!dot)
            continue;
        _G_SetPositon(dot, x, kDotY, kBorderNone, kBorderNone);
        dot->setVisible(false);
        addChild(dot);
        m_Dots.pushBack(dot);
    }
    auto* blocker = EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // A listener swallows only touches it has claimed, so this must return true.
    blocker->onTouchBegan = [](Touch*, Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);
    return true;
}

void LoadingLayer::onEnter() {
    LoadingLayerBase::onEnter();
    schedule([this](float dt) { loadingAnimation(dt); }, "loadingAnimation", 1.f);
}

void LoadingLayer::loadingAnimation(float) {
    ++m_Tick;
    // Tick 1 shows one dot and tick 3 all three; tick 4 gives 4 % 4 = 0 and hides them again.
    const int shown = m_Tick % kDotPhases;
    for (size_t i = 0; i < m_Dots.size(); ++i)
        m_Dots.at(i)->setVisible(static_cast<int>(i) < shown);
}
