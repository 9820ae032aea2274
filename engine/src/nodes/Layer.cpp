#include "engine/nodes/Layer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

Layer* Layer::create() {
    return createWithInit<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() {
    return createWithInit<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleaseIfInitialised(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor({0, 0, 0, 0}, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform) {
    const Size size = getContentSize();
    const Color3B color = getDisplayedColor();
    const uint8_t alpha = getDisplayedOpacity();
    Vertex corner;
    corner.r = static_cast<uint8_t>(color.r * alpha / 255);
    corner.g = static_cast<uint8_t>(color.g * alpha / 255);
    corner.b = static_cast<uint8_t>(color.b * alpha / 255);
    corner.a = alpha;
    Quad quad;
    const float xs[4] = {0, size.width, 0, size.width};
    const float ys[4] = {0, 0, size.height, size.height};
    Vertex* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (int i = 0; i < 4; ++i) {
        *vertices[i] = corner;
        const Vec4 p = transform.transform(xs[i], ys[i]);
        vertices[i]->x = p.x;
        vertices[i]->y = p.y;
        vertices[i]->z = p.z;
        vertices[i]->w = p.w;
    }
    renderer->addQuads(nullptr, getProgramState(), m_blendFunc, &quad, 1);
}

}  // namespace eng
