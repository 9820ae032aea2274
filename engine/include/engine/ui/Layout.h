#pragma once
// A panel: a widget that groups others over an optional colour and background picture.

#include <optional>
#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

/// A rectangular container. It fills its rectangle with the background colour when one is
/// set, then draws the background picture stretched over it, then its children. A clipping
/// layout shows its children only inside its rectangle, and they take touches only there.
class Layout : public Widget {
public:
    static Layout* create();

    void setBackgroundColor(const Color3B& color);
    /// A picture file; an empty path removes the picture. The panel takes the picture's size
    /// unless its size was fixed (`ignoreContentAdaptWithSize(false)`).
    void setBackgroundImage(const std::string& path);
    /// Cuts the children's drawing at the layout's rectangle (off by default). Clips of
    /// clipping layouts inside each other intersect.
    void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
    bool isClippingEnabled() const { return m_clippingEnabled; }

    void visit(Renderer* renderer, const Mat4& parentTransform) override;
    void draw(Renderer* renderer, const Mat4& transform) override;

    Layout() = default;

protected:
    ~Layout() override;

    bool clipsChildTouches() const override { return m_clippingEnabled; }

private:
    std::optional<Color3B> m_backgroundColor;
    Sprite* m_backgroundImage = nullptr;
    bool m_clippingEnabled = false;
};

}  // namespace eng::ui
