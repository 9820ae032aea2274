#pragma once
// The base of the layout widgets: a node that takes touches in its rectangle.

#include <functional>
#include <string>

#include "engine/nodes/Node.h"

namespace eng {
class EventListenerTouchOneByOne;
class Event;
}  // namespace eng

namespace eng::ui {

/// A node that can answer touches. It claims a touch that begins inside its content rectangle
/// only while it is touch-enabled, enabled, visible together with all its ancestors, and not
/// outside the view of a scroll view it sits in. A claimed touch is swallowed (listeners behind
/// do not see it) and reported to the touch callback: BEGAN, MOVED, then ENDED for a release
/// inside the rectangle or CANCELLED for a release outside (or a cancelled touch).
///
/// Widgets honour their anchor point for positioning: the position places the anchor.
/// The touch listener is attached with scene-graph priority, so the front-most widget is asked
/// first. Widgets cascade their opacity to their children.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELLED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    /// Sets the touch callback (replacing any earlier one).
    void addTouchEventListener(TouchCallback callback);
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    /// A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    /// A widget that is not bright shows its disabled look but still takes touches.
    virtual void setBright(bool bright);
    bool isBright() const { return m_bright; }
    /// True while a claimed touch is down inside the widget.
    bool isHighlighted() const { return m_highlighted; }

    /// When true (the default) the widget's size follows its picture or text; when false the
    /// size set with `setContentSize` stays and the picture is stretched over it.
    void ignoreContentAdaptWithSize(bool ignore);

    /// True when `worldPoint` lies in the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// The anchor point in world space.
    Vec2 getWorldPosition() const;

    /// The first widget named `name` below this one, depth first in child order; null if none.
    Widget* seekWidgetByName(const std::string& name) const;

    /// Ends the press of the touch this widget holds: the callback gets CANCELLED and the rest
    /// of that touch is not reported. Used by a scroll view that takes the touch over.
    void cancelTouch();

    Widget() = default;

protected:
    ~Widget() override;

    /// Called when the pressed state changes.
    virtual void onPressStateChanged() {}
    /// Called on a release inside the widget, before the ENDED report.
    virtual void onReleasedInside() {}
    /// Every phase of a touch claimed by `sender` (this widget or a descendant) is shown to the
    /// sender and then each ancestor widget, innermost first.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    /// True for widgets whose children can only be touched inside their rectangle.
    virtual bool clipsChildTouches() const { return false; }
    /// Called when the picture size changed; adopts it when the size follows the picture.
    void adaptToPictureSize(const Size& pictureSize);
    /// Draws a childless helper node (a picture or a label) stretched over `rect` of this
    /// widget, tinted with `color` and this widget's displayed opacity.
    void drawPart(Node* part, Renderer* renderer, const Mat4& transform, const Rect& rect,
                  const Color3B& color);

private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    void report(TouchEventType type);
    void propagate(TouchEventType type, Touch* touch);
    bool isInsideClippingAncestors(const Vec2& worldPoint) const;
    void setHighlighted(bool highlighted);

    EventListenerTouchOneByOne* m_touchListener = nullptr;
    TouchCallback m_touchCallback;
    bool m_touchEnabled = false;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_touchHeld = false;
    bool m_pressCancelled = false;
    bool m_ignoreContentAdaptWithSize = true;
};

}  // namespace eng::ui
