#include "engine/ui/Layout.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "ui/Picture.h"

namespace eng::ui {

Layout* Layout::create() {
    return createWithInit<Layout>();
}

Layout::~Layout() {
    safeRelease(m_backgroundImage);
}

void Layout::setBackgroundColor(const Color3B& color) {
    m_backgroundColor = color;
}

void Layout::removeBackgroundColor() {
    m_backgroundColor.reset();
}

void Layout::setBackgroundImage(const std::string& path) {
    m_backgroundImagePath = path;
    if (replacePicture(m_backgroundImage, path, getName()))
        adaptToPictureSize(m_backgroundImage->getContentSize());
}

void Layout::draw(Renderer* renderer, const Mat4& transform) {
    const Rect box(Vec2(), getContentSize());
    if (m_backgroundColor) {
        const Color3B color = *m_backgroundColor;
        const uint8_t alpha = getDisplayedOpacity();
        Vertex corner;
        corner.r = static_cast<uint8_t>(color.r * alpha / 255);
        corner.g = static_cast<uint8_t>(color.g * alpha / 255);
        corner.b = static_cast<uint8_t>(color.b * alpha / 255);
        corner.a = alpha;
        const float xs[4] = {box.minX(), box.maxX(), box.minX(), box.maxX()};
        const float ys[4] = {box.minY(), box.minY(), box.maxY(), box.maxY()};
        Quad quad;
        Vertex* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
        for (int i = 0; i < 4; ++i) {
            *vertices[i] = corner;
            const Vec4 p = transform.transform(xs[i], ys[i]);
            vertices[i]->x = p.x, vertices[i]->y = p.y, vertices[i]->z = p.z, vertices[i]->w = p.w;
        }
        renderer->addQuads(nullptr, getProgramState(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
    }
    if (m_backgroundImage)
        drawPart(m_backgroundImage, renderer, transform, box, getDisplayedColor());
}

}  // namespace eng::ui
