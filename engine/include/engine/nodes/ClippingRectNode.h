#pragma once
// A node that cuts its own drawing and its children's to a rectangle.

#include "engine/nodes/Node.h"

namespace eng {

/// Draws its subtree only inside a rectangle of its own space. The rectangle goes through the
/// node-to-world transform and the target's projection; under rotation the clip is the
/// upright box around it. Clips of nested clipping nodes intersect.
class ClippingRectNode : public Node {
public:
    static ClippingRectNode* create();
    /// `region` in the node's own space (points).
    static ClippingRectNode* create(const Rect& region);
    bool init() override;
    virtual bool init(const Rect& region);

    void setClippingRegion(const Rect& region) { m_clippingRegion = region; }
    const Rect& getClippingRegion() const { return m_clippingRegion; }
    /// While disabled the node draws like a plain node.
    void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
    bool isClippingEnabled() const { return m_clippingEnabled; }

    void visit(Renderer* renderer, const Mat4& parentTransform) override;

    /// Cuts what `renderer` queues from now on to `region` of a node whose node-to-world
    /// transform is `transform`, until the matching `Renderer::popClipRect`. For any node that
    /// clips its drawing to a rectangle of its own.
    static void pushClipRegion(Renderer* renderer, const Rect& region, const Mat4& transform);

    ClippingRectNode() = default;

protected:
    ~ClippingRectNode() override = default;

private:
    Rect m_clippingRegion;
    bool m_clippingEnabled = true;
};

}  // namespace eng
