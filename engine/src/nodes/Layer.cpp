/*
 * Sets up layers the size of the window, and a coloured kind that draws itself as one quad. A
 * colour with alpha is split: red, green and blue become the node's colour and alpha its opacity.
 */
#include "engine/nodes/Layer.h"

#include "engine/core/EngineServices.h"
#include "engine/render/Renderer.h"

namespace eng {

Layer* Layer::create() {
    return createWithInit<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(EngineServices::get()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = EngineServices::get()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleaseIfInitialised(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    const Size size = EngineServices::get()->getWinSize();
    // Alpha 0 makes the layer invisible until an opacity is set.
    return initWithColor({0, 0, 0, 0}, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Must follow Layer::init, which sets the window size and would overwrite this one.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform) {
    // Built anew on each draw, so changes to size, colour or opacity need no refresh.
    const Quad quad = makeQuad(transform, Rect(Vec2(), getContentSize()), getDisplayedColor(),
                               getDisplayedOpacity());
    renderer->addQuads(nullptr, getProgramState(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
}

}  // namespace eng
