#pragma once
// An invisible full-screen layer that swallows every touch while it is visible.

#include "engine/core/Types.h"
#include "framework/layer_base/CFLayer.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace eng

/// Blocks input below it while visible: each touch that begins is claimed, swallowed and
/// logged. Hidden, it lets touches through.
class PopLayer : public CFLayer {
public:
    /// `colour` is accepted for the callers' sake; the layer draws nothing.
    static PopLayer* create(const eng::Color4B& colour);

    bool init() override { return init(eng::Color4B{0, 0, 0, 0}); }
    virtual bool init(const eng::Color4B& colour);

    bool popLayerTouchBegan(eng::Touch* touch, eng::Event* event);
    /// Visible (blocking) at once, growing from nothing in 0.2 s.
    void popLayerShow();
    /// Shrinks away in 0.3 s, then hides and lets touches through.
    void popLayerHide();
    void popLayerHideFinash();

    PopLayer() = default;

private:
    eng::EventListenerTouchOneByOne* m_TouchListener = nullptr;
};
