#pragma once
// A textured quad node.

#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCoverage.h"

namespace eng {

class SpriteFrame;
class Texture2D;

/// Shows a rectangle of a texture, tinted by the node's displayed colour and opacity. The
/// content size is the frame's original (untrimmed) size; a trimmed frame draws at its offset.
class Sprite : public Node {
public:
    static Sprite* create();
    /// A sprite of a whole picture file loaded through the texture cache; null when missing.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    /// `rect` in points.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    /// Shows the whole of `texture`.
    virtual void setTexture(Texture2D* texture);
    /// Shows a picture file through the texture cache; keeps the old picture when missing.
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return m_texture; }
    /// Shows `rect` (points) of the current texture; the content size becomes its size.
    void setTextureRect(const Rect& rect, bool rotated = false);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    /// A new frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return m_flippedY; }
    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform) override;
    /// The sprite's quad in its own space, before the node transform (for subclasses).
    const Quad& getQuad() const { return m_quad; }

    Sprite() = default;

protected:
    ~Sprite() override;
    void updateColor() override;
    void updateBlendFunc();
    void setTextureCoords(const Rect& rectInPoints);

private:
    /// How much of the sprite can change the target: all of it, nothing, or only `clip`.
    enum class Coverage { Whole, Nothing, Clipped };

    /// Where the frame's texture pixels land on one axis of the target: at `scale` times the
    /// texel plus `offset`.
    struct AxisPlacement {
        float scale = 0.f, offset = 0.f;
        float frameFirst = 0.f, frameLast = 0.f;  // the frame's edges, in texels
        /// The target's pixel edge for the texel edge `texel`: the nearest one inside the
        /// frame, the next one outwards at its edges.
        float edge(float texel) const;
    };
    struct FramePlacement {
        AxisPlacement x, y;
        /// The target pixels that `texels` of the frame land on, edges on the pixel grid.
        Rect pixelsOf(const Rect& texels) const;
    };

    /// The frame's patches and the opaque texels of each, worked out again only when the
    /// texture's coverage or the frame changed since the last time.
    struct FramePatches {
        uint64_t coverageVersion = 0;
        Rect frame;
        std::vector<TextureCoverage::Patch> patches;
        std::vector<std::vector<Rect>> opaqueTexels;  // per patch
    };

    void updateQuadPositions();
    const FramePatches& framePatches() const;
    /// Whether pixels showing only clear texels may be left out of the drawing.
    bool mayLeaveOutClearTexels(const Mat4& transform, const RenderTarget& target) const;
    /// False when the sprite is too small, too reduced, turned or skewed to draw in patches.
    bool placeOnPixelGrid(const Mat4& transform, const RenderTarget& target,
                          FramePlacement& placement) const;
    /// Draws `quad` (in world space) clipped to each patch of the frame's visible texels.
    void drawPatches(Renderer* renderer, const Quad& quad, const FramePlacement& placement) const;
    Coverage coverage(const Mat4& transform, const RenderTarget& target, Rect& clip) const;
    /// The frame in texture pixels.
    Rect frameInPixels() const;
    /// The quad's rectangle in the sprite's own space.
    Rect quadRect() const;
    /// The texture pixels `texels` of the frame as a rectangle of the sprite's own space.
    Rect framePixelsToNode(const Rect& frame, const Rect& texels) const;

    Texture2D* m_texture = nullptr;
    mutable FramePatches m_framePatches;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_unflippedOffset;
    bool m_flippedX = false, m_flippedY = false;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Quad m_quad;
};

}  // namespace eng
