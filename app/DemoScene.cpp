/*
 * Paints bubble textures pixel by pixel in memory, scatters up to twelve bubbles over a two-tone
 * background and makes the nearest one hop when the scene is touched. init() builds each texture
 * and hands it to addBubble(), which starts an endless bobbing motion. The scene keeps no list of
 * its bubbles: addBubble() marks them with a shared tag, and onTap() finds them again by that tag
 * among the children.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

using namespace eng;

namespace {

constexpr int kBubbleTag = 7;

// A soft bubble: a filled disc with a darker rim and a white highlight, straight alpha.
Texture2D* makeBubbleTexture(const Color4B& fill, int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    // The one-pixel margin leaves room for the soft edge: at size 128 the radius is 63 around a
    // centre of 64.
    const float radius = size / 2.f - 1.f;
    const float centre = size / 2.f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Alpha fades over the last pixel, so a distance of 62.5 with radius 63 gives 0.5, and
            // the corners become fully transparent.
            const float coverage = std::clamp(radius - distance, 0.f, 1.f);
            // For size 128 the rim starts at 55.32 pixels from the centre and is at full strength
            // two pixels further out.
            const float rim = std::clamp((distance - (radius - size * 0.06f)) / 2.f, 0.f, 1.f);
            const float hx = dx + size * 0.18f, hy = dy + size * 0.18f;
            const float highlight =
                std::clamp(1.f - std::sqrt(hx * hx + hy * hy) / (size * 0.14f), 0.f, 1.f);
            float r = fill.r * (1 - 0.35f * rim), g = fill.g * (1 - 0.35f * rim),
                  b = fill.b * (1 - 0.35f * rim);
            // Mixing toward 255 by a factor of 0 to 1 keeps each channel within a byte, which the
            // casts below rely on.
            r += (255 - r) * highlight, g += (255 - g) * highlight, b += (255 - b) * highlight;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g);
            p[2] = static_cast<uint8_t>(b), p[3] = static_cast<uint8_t>(coverage * fill.a);
        }
    }
    Image image;
    if (!image.initWithRawData(size, size, pixels.data()))
        return nullptr;
    return Texture2D::createWithImage(image);
}

}  // namespace

DemoScene* DemoScene::create() {
    return createWithInit<DemoScene>();
}

bool DemoScene::init() {
    if (!Scene::init())
        return false;
    const Size win = Director::getInstance()->getWinSize();
    addChild(LayerColor::create({255, 222, 236, 255}), -1);
    addChild(LayerColor::create({255, 196, 221, 255}, win.width, win.height * 0.22f), -1);

    const Color4B colours[] = {{255, 120, 170, 255},
                               {140, 200, 255, 255},
                               {255, 214, 102, 255},
                               {170, 230, 150, 255},
                               {200, 160, 255, 255}};
    // Five colours cycle over twelve bubbles, so the first two appear three times and the others
    // twice. A texture that fails costs only its own bubble.
    for (int i = 0; i < 12; ++i) {
        Texture2D* texture = makeBubbleTexture(colours[i % 5], 128);
        if (!texture)
            continue;
        const Vec2 position(60.f + Random::zeroTo1() * (win.width - 120.f),
                            180.f + Random::zeroTo1() * (win.height - 300.f));
        addBubble(texture, position, 0.5f + Random::zeroTo1() * 0.7f);
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        onTap(touch->getLocation());
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void DemoScene::addBubble(Texture2D* texture, const Vec2& position, float scale) {
    Sprite* bubble = Sprite::createWithTexture(texture);
    bubble->setPosition(position);
    bubble->setScale(scale);
    bubble->setOpacity(230);
    addChild(bubble, 0, kBubbleTag);
    const float drift = 20.f + Random::zeroTo1() * 30.f;
    const float period = 1.5f + Random::zeroTo1() * 1.5f;
    // Both halves share one distance and period, so each cycle ends where it began and the bubble
    // never wanders off.
    auto* up = EaseSineInOut::create(MoveBy::create(period, {0, drift}));
    auto* down = EaseSineInOut::create(MoveBy::create(period, {0, -drift}));
    bubble->runAction(RepeatForever::create(Sequence::create({up, down})));
}

// Distance is measured to bubble centres regardless of their scale, and beyond 160 units the tap
// does nothing.
void DemoScene::onTap(const Vec2& location) {
    Node* nearest = nullptr;
    float best = 1e9f;
    for (Node* child : getChildren()) {
        if (child->getTag() != kBubbleTag)
            continue;
        const float distance = child->getPosition().distance(location);
        if (distance < best)
            best = distance, nearest = child;
    }
    if (!nearest || best > 160.f)
        return;
    // The jump has no net displacement and the turn is a full circle, so a hop leaves place and
    // angle unchanged.
    nearest->runAction(
        Spawn::create({JumpBy::create(0.6f, {0, 0}, 90.f, 1), RotateBy::create(0.6f, 360.f)}));
}
