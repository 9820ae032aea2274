#pragma once
// The brush painter: dabs of a brush picture that reveal a target picture in an off-screen
// canvas, or lower the canvas alpha when erasing.

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {
class ProgramState;
class RenderTexture;
class ShaderProgram;
class Sprite;
class Texture2D;
}  // namespace eng

/// How a dab is blended into the canvas. The values are fixed: callers pass them as numbers.
enum BrushType {
    /// Writes the target's colours under the brush (premultiplied "over" with soft edges).
    kBrushPaint = 0,
    /// Premultiplied "over" compositing.
    kBrushBlend = 1,
    /// Straight-alpha "over" compositing.
    kBrushAlphaBlend = 2,
    /// Multiplies the canvas (colour and alpha) by the dab's alpha.
    kBrushErase = 3,
};

/// Paints with a brush picture into a canvas so that every dab shows the matching part of the
/// target picture. Only the brush's alpha shape reaches the canvas. Each painter draws its brush
/// with a program state of its own, so painters keep separate uniform values.
class Scribble {
public:
    /// The key of the painter's program in the program cache.
    static const char* const kShaderName;

    /// Retains `brush`; paint mode, no target, soft edges off. Call `setBrushShader` next.
    explicit Scribble(eng::Sprite* brush);
    virtual ~Scribble();
    Scribble(const Scribble&) = delete;
    Scribble& operator=(const Scribble&) = delete;

    /// Gives the brush (and its children) a program state of its own on the painters' program
    /// (built on first use) holding this painter's soft edges, brush and target, and resets
    /// thresholds to 0 and solid painting at rate 1. Without a program nothing changes.
    virtual void setBrushShader();
    /// Stores the mode and sets the brush's blending for it (soft edges read now).
    virtual void setBrushType(BrushType type);
    /// Makes `target` (retained) the picture dabs reveal; a sprite on the current target's
    /// texture changes nothing.
    virtual void setTarget(eng::Sprite* target);
    virtual eng::Sprite* getTarget() const { return m_Target; }

    eng::Sprite* getBrush() const { return m_Brush; }
    BrushType getBrushType() const { return m_BrushType; }

    /// Compiles the standard quad vertex stage with `fragmentSource` and stores the program in
    /// the program cache under `key`. Null (logged) when it does not build.
    static eng::ShaderProgram* loadShader(const std::string& fragmentSource,
                                          const std::string& key);

    /// Shows the whole of `texture` in the brush and updates the brush uniforms.
    void setBrush(eng::Texture2D* texture);
    /// Uploads the brush's texture and content size to the shader.
    void setBrushTexture();
    void setAntiAliasingBrush(bool on);
    /// Brush pixels with alpha at most `value` never paint. `value` belongs in [0, 1].
    void setBrushAlphaTestValue(float value);
    /// Target pixels with alpha below `value` never paint. `value` belongs in [0, 1].
    void setTargetAlphaTestValue(float value);
    /// Uploads the target's texture and content size; null does nothing.
    void setTargetTexture(eng::Sprite* target);
    /// Solid: dabs write the target colour. Not solid: dabs output alpha 1 - `rate` only.
    void setTargetSolid(bool solid, float rate);
    /// Aligns the target with a dab centred at `point` (canvas picture coordinates).
    void setPaintPosition(const eng::Vec2& point);

    /// Dab positions from `from` towards `to`, `step` units apart (at least 1); `to` itself is
    /// never included, and a segment shorter than 1 gives none.
    static std::vector<eng::Vec2> interpolate(const eng::Vec2& from, const eng::Vec2& to, int step);

    /// Paints dabs at world points whose place on the canvas picture lies inside it; each dab
    /// is rendered at once.
    void paint(eng::RenderTexture* canvas, const eng::Vec2& point);
    /// Paints dabs a quarter of the brush width apart along the segment, `to` excluded.
    void paint(eng::RenderTexture* canvas, const eng::Vec2& from, const eng::Vec2& to);
    void paint(eng::RenderTexture* canvas, const std::vector<eng::Vec2>& points);

    /// Linear filtering for the canvas texture.
    static void antiAliasing(eng::RenderTexture* canvas);
    /// Nearest filtering for the canvas texture.
    static void disAntiAliasing(eng::RenderTexture* canvas);

private:
    eng::ProgramState* brushState() const;

    eng::Sprite* m_Brush = nullptr;
    BrushType m_BrushType = kBrushPaint;
    eng::Sprite* m_Target = nullptr;
    bool m_AntiAliasing = false;
};
