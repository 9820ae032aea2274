#pragma once
// A window onto a larger container node that the finger drags, flings and bounces.

#include "engine/nodes/ClippingRectNode.h"
#include "engine/nodes/ScrollMotion.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

/// Told about every change of a scroll view's offset and zoom.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

/// Shows a container node through a view rectangle (the node's content size, its lower-left
/// corner at the node's position) and clips it there. The content offset is the position of
/// the container's lower-left corner in the view; the container's anchor is set to (0, 0).
///
/// Offsets rest between `getMinContainerOffset` and `getMaxContainerOffset`: along x the
/// content's left edge stays at or left of the view's, along y its top edge at or above the
/// view's top; content smaller than the view rests at the left and at the top.
///
/// Its own swallowing one-touch listener drives `onTouchBegan/Moved/Ended/Cancelled`; an owner
/// can turn it off (`setTouchEnabled(false)`) and call those itself. A drag moves the container
/// with the finger along the scrolling axes; the release flings it on, slowing down; it may be
/// dragged or flung past an end and then eases back into range. Motion runs in the
/// node's per-frame update, scheduled before the frame's actions, so an action that ends
/// together with an animated scroll sees the scroll's final offset.
class ScrollView : public ClippingRectNode {
public:
    using Direction = ScrollDirection;
    /// How long `setContentOffset(offset, true)` and a bounce back take.
    static constexpr float kAnimatedScrollDuration = 0.15f;
    static constexpr float kBounceDuration = 0.2f;

    /// A 200 x 200 view with an empty container.
    static ScrollView* create();
    /// A view of `viewSize` showing `container` (a new empty node when null).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container);

    /// The view rectangle's size, which is also the node's content size.
    const Size& getViewSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    /// Replaces the container (null is refused); the new one starts at offset (0, 0).
    void setContainer(Node* container);
    Node* getContainer() const { return m_container; }

    void setDirection(Direction direction) { m_motion.setDirection(direction); }
    Direction getDirection() const { return m_motion.getDirection(); }
    /// Not retained; null for none.
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    Vec2 getContentOffset() const;
    /// Moves the container to `offset` (not held in range), at once or over
    /// kAnimatedScrollDuration. Stops any fling or timed move already running.
    void setContentOffset(const Vec2& offset, bool animated = false);
    /// Moves the container to `offset` over `duration` seconds, slowing into the end.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    /// The offset showing the content's right and top ends (x and y are each the lowest
    /// resting value).
    Vec2 getMinContainerOffset() const;
    /// The offset showing the content's left and bottom ends (the highest resting values).
    Vec2 getMaxContainerOffset() const;

    /// Scales the container (positive scales only), keeping the content point at the view's
    /// centre where it is.
    void setZoomScale(float scale);
    float getZoomScale() const;

    /// Adds or removes the view's own touch listener (on by default).
    void setTouchEnabled(bool enabled);
    /// Takes a touch that starts inside the view while the view and its ancestors are visible
    /// and no other touch is held; stops any fling or timed move.
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    /// Flings on after a drag; an offset out of range bounces back.
    void onTouchEnded(Touch* touch, Event* event);
    /// Drops the touch without a fling; an offset out of range bounces back.
    void onTouchCancelled(Touch* touch, Event* event);
    /// True between a taken touch's start and its end.
    bool isDragging() const { return m_trackedTouch != nullptr; }
    /// True once the current (or last) touch moved the finger.
    bool isTouchMoved() const { return m_touchMoved; }

    bool isDecelerating() const { return m_motion.isDecelerating(); }
    /// Ends a fling where it is, without bouncing back.
    void stopDeceleration();
    /// True while a timed move (animated offset or bounce) runs.
    bool isAnimating() const { return m_motion.isTweening(); }

    void update(float dt) override;
    void onExit() override;
    void cleanup() override;

    ScrollView() = default;

protected:
    ~ScrollView() override;

private:
    void applyOffset(const Vec2& offset);
    void updateRange();
    void startMotion();
    void stopMotionIfIdle();
    void releaseTouch();
    /// Starts the bounce back when the offset lies outside its range.
    void relocateContainer();

    Node* m_container = nullptr;
    ScrollViewDelegate* m_delegate = nullptr;
    ScrollMotion m_motion;
    EventListenerTouchOneByOne* m_touchListener = nullptr;
    Touch* m_trackedTouch = nullptr;
    Vec2 m_lastTouchPoint;
    bool m_touchMoved = false;
    bool m_updateScheduled = false;
};

}  // namespace eng
