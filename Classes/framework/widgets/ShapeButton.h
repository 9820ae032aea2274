#pragma once
// A sprite button whose clickable area is the opaque part of its picture.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Types.h"
#include "engine/nodes/Sprite.h"

namespace eng {
class Event;
class Image;
class Touch;
}  // namespace eng

/// A sprite that acts as a button where its picture is opaque. A touch that begins inside the
/// bounding box on a pixel whose alpha is above 50 is claimed (and swallowed) and tints the
/// button grey; a touch on a more transparent pixel goes on to the listeners below. Releasing
/// (or a cancel) anywhere inside the bounding box completes the click. The hit test uses a
/// snapshot of the picture taken once, at creation.
class ShapeButton : public eng::Sprite {
public:
    using ClickCall = std::function<void(ShapeButton*)>;

    /// Pixels with alpha up to this value do not take touches.
    static constexpr uint8_t kAlphaThreshold = 50;
    /// The tint shown while the button is pressed.
    static const eng::Color3B kPressedColor;

    /// A button showing the picture at `path`. Never null: when the picture does not load, the
    /// button shows nothing and accepts no tap. Needs the GL context current (hit snapshot).
    static ShapeButton* create(const std::string& path);

    /// Installs the touch listener and takes the hit snapshot.
    void initButton();
    /// Replaces the callback called on a completed click.
    void setClickCall(ClickCall call) { m_ClickCall = std::move(call); }

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    /// The pixel under the last touch that began inside the bounding box (R, G, B, A).
    const eng::Color4B& getTouchColor() const { return m_TouchColor; }

    ShapeButton() = default;

protected:
    ~ShapeButton() override;

private:
    void takeHitSnapshot();
    bool containsInParent(const eng::Touch* touch) const;

    std::unique_ptr<eng::Image> m_HitImage;
    bool m_Clickable = false;
    eng::Color4B m_TouchColor{0, 0, 0, 0};
    ClickCall m_ClickCall;
};
