/*
 * Draws a panel's background and, when clipping is enabled, confines the panel and its children to
 * its content box. visit sets up the clip around the base class's visit, while draw paints the
 * colour first and the picture over it.
 */
#include "engine/ui/Layout.h"

#include "engine/nodes/ClippingRectNode.h"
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

void Layout::setBackgroundImage(const std::string& path) {
    if (replacePicture(m_backgroundImage, path, getName()))
        adaptToPictureSize(m_backgroundImage->getContentSize());
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform) {
    // A hidden or unclipped panel takes the plain path, so no clip region is pushed for it.
    if (!m_clippingEnabled || !isVisible()) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    ClippingRectNode::pushClipRegion(renderer, Rect(Vec2(), getContentSize()),
                                     parentTransform * getNodeToParentTransform());
    Widget::visit(renderer, parentTransform);
    // Each push needs this pop, or the clip would stay in force for whatever is drawn after the
    // panel.
    renderer->popClipRect();
}

void Layout::draw(Renderer* renderer, const Mat4& transform) {
    const Rect box(Vec2(), getContentSize());
    if (m_backgroundColor) {
        const Quad quad = makeQuad(transform, box, *m_backgroundColor, getDisplayedOpacity());
        renderer->addQuads(nullptr, getProgramState(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
    }
    if (m_backgroundImage)
        drawPart(m_backgroundImage, renderer, transform, box, getDisplayedColor());
}

}  // namespace eng::ui
