/*
 * Scrolls content by moving one inner layout about inside a clipped view. Children added to the
 * view go into that inner layout, while m_motion holds the permitted range of positions and runs
 * the tweens and the deceleration. Touches arrive through interceptTouchEvent, including those
 * that began on a child widget, and a drag past a threshold takes the touch away from that child.
 * While no finger is down, update advances a tween or a fling, and bounceBack returns a container
 * left out of range.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/events/Touch.h"

namespace eng::ui {

ScrollView* ScrollView::create() {
    return createWithInit<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init())
        return false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    m_motion.setDirection(Direction::VERTICAL);
    m_motion.setOverscrollFollowRatio(kOverscrollFollowRatio);
    m_inner = Layout::create();
    m_inner->setAnchorPoint({0.f, 0.f});
    // The base class is named because this class's own addChild would put the inner layout into
    // itself.
    Layout::addChild(m_inner, 0, INVALID_TAG);
    resizeInner(getContentSize());
    scheduleUpdate();
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    m_inner->addChild(child, localZOrder, tag);
}

// Children live in the inner layout, so they are removed there; null or a direct child such as the
// inner layout itself goes to the base class.
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == m_inner)
        m_inner->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    m_inner->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    if (m_inner)
        resizeInner(m_inner->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    resizeInner(size);
}

const Size& ScrollView::getInnerContainerSize() const {
    return m_inner->getContentSize();
}

// The inner layout is kept at least as large as the view. A view 400 high with content 1000 high
// lets y run from -600 to 0, and the container starts at -600, which shows its top; content 300
// high is enlarged to 400 and cannot scroll vertically. The size is set before the range because
// minOffset reads it. Each call, even one from setContentSize, stops motion and returns to the
// top.
void ScrollView::resizeInner(const Size& size) {
    const Size view = getContentSize();
    m_inner->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    m_motion.setRange(minOffset(), Vec2());
    stopMotion();
    m_inner->setPosition({0.f, minOffset().y});
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return m_inner->getPosition();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // A tween or fling left running would overwrite the new position at the next update.
    stopMotion();
    m_inner->setPosition(m_motion.clamp(position));
}

Vec2 ScrollView::minOffset() const {
    const Size view = getContentSize();
    const Size inner = m_inner->getContentSize();
    return {std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height)};
}

void ScrollView::stopMotion() {
    m_motion.stopTween();
    m_motion.stopDeceleration();
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition({getInnerContainerPosition().x, minOffset().y});
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition({getInnerContainerPosition().x, 0.f});
}

void ScrollView::scrollToTop(float duration, bool attenuated) {
    startScroll({getInnerContainerPosition().x, minOffset().y}, duration, attenuated);
}

void ScrollView::scrollToBottom(float duration, bool attenuated) {
    startScroll({getInnerContainerPosition().x, 0.f}, duration, attenuated);
}

void ScrollView::startScroll(const Vec2& target, float duration, bool attenuated) {
    using Easing = ScrollMotion::TweenEasing;
    // update tries the tween first, so a fling left over would resume once the tween ended.
    m_motion.stopDeceleration();
    m_motion.startTween(getInnerContainerPosition(), target, duration,
                        attenuated ? Easing::EASE_OUT : Easing::LINEAR);
    // A move of no duration is finished by its first step.
    if (duration <= 0.f)
        m_inner->setPosition(m_motion.stepTween(0.f));
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            beginTouch();
            break;
        case TouchEventType::MOVED:
            moveTouch(sender, touch);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELLED:
            endTouch();
            break;
    }
}

void ScrollView::beginTouch() {
    m_touchDown = true;
    m_dragging = false;
    stopMotion();
}

void ScrollView::moveTouch(Widget* sender, Touch* touch) {
    if (!m_touchDown)
        return;
    if (!m_dragging) {
        // Measured from where the touch began, not from the last move, so many small moves still
        // add up to the threshold.
        const Vec2 travel = m_motion.constrain(touch->getLocation() - touch->getStartLocation());
        if (travel.length() < kDragThreshold)
            return;
        m_dragging = true;
        // The pressed child reports CANCELLED now and nothing when the finger lifts, so a scroll
        // does not count as a click.
        if (sender != this)
            sender->cancelTouch();
    }
    m_inner->setPosition(
        m_motion.drag(getInnerContainerPosition(), touch->getDelta(), m_bounceEnabled));
}

// A drag flings on with the speed of its last move; a tap leaves the container where it is.
void ScrollView::endTouch() {
    if (!m_touchDown)
        return;
    m_touchDown = false;
    if (!m_dragging)
        m_motion.stopDeceleration();
    m_dragging = false;
    // A fling settles its own bounce in update when it stops; without one, a container dragged out
    // of range must be brought back here.
    if (!m_motion.isDecelerating())
        bounceBack();
}

void ScrollView::bounceBack() {
    const Vec2 position = getInnerContainerPosition();
    if (!m_motion.isInRange(position))
        m_motion.startTween(position, m_motion.clamp(position), kBounceDuration);
}

void ScrollView::update(float dt) {
    // The finger alone places the container while it is down.
    if (m_touchDown)
        return;
    if (m_motion.isTweening()) {
        m_inner->setPosition(m_motion.stepTween(dt));
    } else if (m_motion.isDecelerating()) {
        m_inner->setPosition(m_motion.decelerate(getInnerContainerPosition(), dt, m_bounceEnabled));
        if (!m_motion.isDecelerating())
            bounceBack();
    }
}

}  // namespace eng::ui
