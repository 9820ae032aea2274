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
    static LayerColor* create();
    /// Window-sized.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform) override;

private:
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
