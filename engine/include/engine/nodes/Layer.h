#pragma once
// Full-screen grouping nodes: a plain layer and a coloured one.

#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

/// A node the size of the window, positioned by its lower-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

/// A layer filled with one colour (its colour and opacity are the node's).
class LayerColor : public Layer {
public:
    /// Window-sized.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer* renderer, const Mat4& transform) override;
};

}  // namespace eng
