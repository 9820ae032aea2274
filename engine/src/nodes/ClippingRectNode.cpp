#include "engine/nodes/ClippingRectNode.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace eng {

namespace {

// The framebuffer pixels covered by `region` of a node drawn with `transform` into `target`:
// the box around its corners after the node-to-world transform, the projection and the
// viewport mapping.
Rect regionInPixels(const Rect& region, const Mat4& transform, const RenderTarget& target) {
    const Mat4 toClipSpace = target.projection * transform;
    const Vec2 corners[4] = {{region.minX(), region.minY()},
                             {region.maxX(), region.minY()},
                             {region.minX(), region.maxY()},
                             {region.maxX(), region.maxY()}};
    float left = 0.f, right = 0.f, bottom = 0.f, top = 0.f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 ndc = toClipSpace.transformPoint(corners[i]);
        const float x = target.viewportX + (ndc.x + 1.f) * 0.5f * target.viewportWidth;
        const float y = target.viewportY + (ndc.y + 1.f) * 0.5f * target.viewportHeight;
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x : std::max(right, x);
        bottom = i == 0 ? y : std::min(bottom, y);
        top = i == 0 ? y : std::max(top, y);
    }
    return Rect(left, bottom, right - left, top - bottom);
}

}  // namespace

ClippingRectNode* ClippingRectNode::create() {
    return createWithInit<ClippingRectNode>();
}

ClippingRectNode* ClippingRectNode::create(const Rect& region) {
    return createWithInit<ClippingRectNode>(region);
}

bool ClippingRectNode::init() {
    return init(Rect());
}

bool ClippingRectNode::init(const Rect& region) {
    if (!Node::init())
        return false;
    m_clippingRegion = region;
    return true;
}

void ClippingRectNode::visit(Renderer* renderer, const Mat4& parentTransform) {
    if (!isVisible())
        return;
    if (!m_clippingEnabled) {
        Node::visit(renderer, parentTransform);
        return;
    }
    pushClipRegion(renderer, m_clippingRegion, parentTransform * getNodeToParentTransform());
    Node::visit(renderer, parentTransform);
    renderer->popClipRect();
}

void ClippingRectNode::pushClipRegion(Renderer* renderer, const Rect& region,
                                      const Mat4& transform) {
    renderer->pushClipRect(regionInPixels(region, transform, renderer->getQueuedTarget()));
}

}  // namespace eng
