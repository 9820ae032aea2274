#pragma once
// An offscreen canvas: nodes drawn between begin() and end() land in a texture.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCoverage.h"

namespace eng {

class Image;
class Sprite;
class Texture2D;

/// A framebuffer with an RGBA8 premultiplied texture, optionally with a depth/stencil buffer.
/// Between `begin` and `end` queued drawing goes into the texture, with the origin at its
/// lower left and one point per point of the size given at creation. The node's content size
/// is the canvas size; the node shows the texture upright through its sprite, drawn with the
/// node's transform over the content rectangle. The canvas starts clear (0, 0, 0, 0), and its
/// texture's coverage follows what is drawn into it, box by box, so sprites showing it leave
/// out what was never drawn since the last transparent clear.
class RenderTexture : public Node {
public:
    /// A canvas of `width` x `height` points (pixels = points times the content scale
    /// factor); null (logged) when the size is not positive or the framebuffer is incomplete.
    /// Needs the GL context current.
    static RenderTexture* create(int width, int height, bool depthStencil = false);

    /// Queues the switch to this canvas.
    void begin();
    /// Queues the switch to this canvas and a clear to the given premultiplied colour.
    void beginWithClear(float r, float g, float b, float a);
    /// Queues the return to the previous target.
    void end();
    /// Queues a clear of the whole canvas (begin, clear, end).
    void clear(float r, float g, float b, float a);

    /// The sprite showing the texture upright (flipped in Y); retained by this node, not a
    /// child of it.
    Sprite* getSprite() const { return m_sprite; }
    Texture2D* getTexture() const { return m_texture; }

    /// Executes the renderer's queue, then reads the canvas back, top row first.
    std::unique_ptr<Image> newImage();
    /// Executes the renderer's queue, then reads the canvas back to learn which of its pixels
    /// show and which are opaque, as for a picture: until the next drawing into it, sprites
    /// showing it draw only its visible cells, the opaque ones unblended. Worth it for a canvas
    /// drawn once and shown often. Does nothing while the renderer does no visibility work.
    void learnCoverage();

    /// Draws the sprite over the node's content rectangle.
    void draw(Renderer* renderer, const Mat4& transform) override;

    RenderTexture() = default;
    bool initWithSize(int width, int height, bool depthStencil);

protected:
    ~RenderTexture() override;

private:
    bool createFramebuffer(bool depthStencil);
    void queueClear(float r, float g, float b, float a);
    // The canvas pixels, bottom row first (texture rows from t = 0).
    std::vector<uint8_t> readPixels();

    Texture2D* m_texture = nullptr;
    Sprite* m_sprite = nullptr;
    uint32_t m_framebuffer = 0;
    uint32_t m_depthStencil = 0;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    RenderTarget m_target;
    // What the canvas holds as far as is known: cleared, read back, drawn into in boxes.
    TextureCoverage m_coverage;
};

}  // namespace eng
