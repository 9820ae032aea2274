/*
 * Limits the drawing of a node and its children to a rectangle by pushing a clip on the renderer
 * around the normal visit. The push and the pop must stay paired, so both early returns come
 * before the push.
 */
#include "engine/nodes/ClippingRectNode.h"

#include "engine/render/Renderer.h"

namespace eng {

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
    // The region is in the node's own space, so the node's transform is included here, while
    // Node::visit takes the parent's.
    pushClipRegion(renderer, m_clippingRegion, parentTransform * getNodeToParentTransform());
    Node::visit(renderer, parentTransform);
    renderer->popClipRect();
}

void ClippingRectNode::pushClipRegion(Renderer* renderer, const Rect& region,
                                      const Mat4& transform) {
    renderer->pushClipRect(pixelBoundsOf(region, transform, renderer->getQueuedTarget()));
}

}  // namespace eng
