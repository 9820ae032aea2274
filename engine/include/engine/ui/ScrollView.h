#pragma once
// A view onto a larger inner container that the finger drags, with inertia and bounce.

#include "engine/nodes/ScrollMotion.h"
#include "engine/ui/Layout.h"

namespace eng::ui {

/// A panel whose children live in an inner container at least as large as the view. The inner
/// container's lower-left corner sits at an offset in the view's space: vertically between
/// (view height - inner height) (top: the container's top edge at the view's top) and 0
/// (bottom), horizontally between (view width - inner width) (right) and 0 (left). A new view
/// shows the top-left of its container.
///
/// Touches on the view or on any widget inside it drag the container along the scroll
/// direction: once a touch has travelled `kDragThreshold` points the press of the widget under
/// it is cancelled and the drag takes over. A release keeps the container moving with the
/// finger's speed, slowing down. With bounce the container can be pulled past its ends and
/// springs back in `kBounceDuration`; without bounce it stops at the ends. Motion runs on the
/// scheduler's clock. The view clips its children's drawing to its rectangle (see
/// `setClippingEnabled`), and children can only be touched inside that rectangle.
class ScrollView : public Layout {
public:
    using Direction = ScrollDirection;

    static constexpr float kDragThreshold = 10.f;
    /// Longer than the node scroll view's spring back (`eng::ScrollView::kBounceDuration`,
    /// 0.2 s): the layouts' lists and the game's grids each play with their own timing, and
    /// changing either would change how the screens move.
    static constexpr float kBounceDuration = 0.3f;
    /// The share of the finger's travel the container follows while pulled past an end.
    static constexpr float kOverscrollFollowRatio = 0.5f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { m_motion.setDirection(direction); }
    void setBounceEnabled(bool enabled) { m_bounceEnabled = enabled; }
    /// Grows to the view's size where smaller. Resizing the view or the container shows the
    /// container's top-left.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Layout* getInnerContainer() const { return m_inner; }
    /// The inner container's lower-left corner in the view's space.
    Vec2 getInnerContainerPosition() const;
    /// Moves the container to `position`, held inside its range.
    void setInnerContainerPosition(const Vec2& position);

    void jumpToTop();
    void jumpToBottom();
    /// Moves the container to an end over `duration` seconds; `attenuated` slows it down
    /// towards the end (ease-out), otherwise it moves at constant speed.
    void scrollToTop(float duration, bool attenuated);
    void scrollToBottom(float duration, bool attenuated);
    /// True while the container moves on its own (scroll-to, inertia or bounce).
    bool isAutoScrolling() const { return m_motion.isTweening() || m_motion.isDecelerating(); }

    /// Children go into the inner container.
    using Layout::addChild;
    void addChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setContentSize(const Size& size) override;
    void update(float dt) override;

    ScrollView() = default;

protected:
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    bool clipsChildTouches() const override { return true; }

private:
    void resizeInner(const Size& size);
    Vec2 minOffset() const;
    void stopMotion();
    void startScroll(const Vec2& target, float duration, bool attenuated);
    void beginTouch();
    void moveTouch(Widget* sender, Touch* touch);
    void endTouch();
    /// Springs back into range when the container rests past an end.
    void bounceBack();

    Layout* m_inner = nullptr;
    ScrollMotion m_motion;
    bool m_bounceEnabled = true;
    bool m_dragging = false;
    bool m_touchDown = false;
};

}  // namespace eng::ui
