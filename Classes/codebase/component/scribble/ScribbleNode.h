#pragma once
// A node that owns a painting canvas and a brush painter, with target pictures kept by path.

#include <memory>
#include <string>
#include <vector>

#include "codebase/component/scribble/Scribble.h"
#include "engine/core/RefMap.h"
#include "engine/nodes/Node.h"

namespace eng {
class RenderTexture;
class Sprite;
}  // namespace eng

/// Paints into an off-screen canvas at world positions. The canvas is a child at the node's
/// origin with its picture centred there. A new node paints in paint mode, solid at rate 1,
/// thresholds 0, soft edges off; pick a brush and a target before painting.
class ScribbleNode : public eng::Node {
public:
    /// A node with a canvas of `size` (truncated to whole points); null when it cannot be made.
    static ScribbleNode* create(const eng::Size& size);

    ScribbleNode();

    /// Draws the picture at `path` into the canvas, lower-left corner at the canvas origin,
    /// with ordinary sprite drawing.
    virtual void paint(const std::string& path);
    /// One dab at a world point.
    virtual void paint(const eng::Vec2& point);
    /// Dabs along the segment between two world points (`to` excluded).
    virtual void paint(const eng::Vec2& from, const eng::Vec2& to);
    /// One dab at each world point, in order.
    virtual void paint(const std::vector<eng::Vec2>& points);
    using eng::Node::init;
    /// Creates the canvas and sets the content size to `size`.
    virtual bool init(const eng::Size& size);

    Scribble* getScribble() const { return m_Scribble.get(); }
    eng::RenderTexture* getCanvas() const { return m_Canvas; }
    const eng::Size& getCanvasSize() const { return m_CanvasSize; }

    /// Loads a brush picture (scaled into a copy of its own when `scale` is not 1) and selects
    /// it with `type`. Loads on every call, so it is logged as costly. False for an empty path.
    bool useBrush(const std::string& path, BrushType type, float scale = 1.f);
    /// Changes only the brush mode.
    bool useBrush(BrushType type);
    /// Loads and keeps a target picture at `position` (canvas coordinates) unless `path` is
    /// kept already; a kept one is not moved. False (logged) when the picture is missing.
    bool addTarget(const std::string& path, const eng::Vec2& position);
    /// The same at the canvas centre.
    bool addTarget(const std::string& path);
    /// Keeps the picture as above, moves it to `position` and makes it the painter's target.
    bool useTarget(const std::string& path, const eng::Vec2& position);
    /// Keeps the picture as above and makes it the target where it is.
    bool useTarget(const std::string& path);
    bool useTarget(eng::Sprite* sprite, const eng::Vec2& position);
    bool useTarget(eng::Sprite* sprite);
    /// Clears the canvas to transparent and shows its picture opaque and untinted again.
    bool resetCanvas();
    bool setBrushSolid(bool solid, float rate);
    void setBrushAlphaTestValue(float value);
    void setAntiAliasingBrush(bool on);
    /// Linear filtering for the canvas.
    void antiAliasing();

    /// The canvas picture is drawn by the canvas rather than being its child, so it joins and
    /// leaves the stage with this node here; actions on it (fades) then run.
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    ~ScribbleNode() override;

    eng::RefMap<std::string, eng::Sprite> m_Targets;
    eng::RenderTexture* m_Canvas = nullptr;
    eng::Size m_CanvasSize;
    std::unique_ptr<Scribble> m_Scribble;

private:
    eng::Texture2D* scaledBrushTexture(const std::string& path, float scale) const;
};
