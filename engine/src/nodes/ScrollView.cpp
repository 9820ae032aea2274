/*
 * Shows a container node through a clipping window and scrolls it by moving the container's
 * position, which is the content offset. Touch handlers feed finger travel to m_motion, which
 * works out the new offsets and remembers a velocity; on release the content either flings on or
 * eases back into range. Flings and tweens advance in update(), which is scheduled only while one
 * of them runs. Outside setContainer(), offsets go through applyOffset(), so the delegate hears of
 * each change.
 */
#include "engine/nodes/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/events/Touch.h"
#include "nodes/OwnTouchListener.h"

namespace eng {

namespace {

// Before the actions of the frame (they run at the system priority).
constexpr int kMotionPriority = Scheduler::PRIORITY_SYSTEM - 1;
// The content may always pass an end under the finger or in a fling; it eases back after.
constexpr bool kPassesEnds = true;

}  // namespace

ScrollView* ScrollView::create() {
    return createWithInit<ScrollView>();
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    return autoreleaseIfInitialised(view, view->initWithViewSize(viewSize, container));
}

bool ScrollView::init() {
    return initWithViewSize(Size(200.f, 200.f), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ClippingRectNode::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setContentSize(viewSize);
    setContainer(container ? container : Node::create());
    m_touchListener = createOwnTouchListener(this);
    // The view's own reference keeps the listener alive while touches are disabled, so it can be
    // registered again later.
    m_touchListener->retain();
    setOwnTouchListenerRegistered(m_touchListener, this, true);
    return true;
}

ScrollView::~ScrollView() {
    safeRelease(m_trackedTouch);
    safeRelease(m_touchListener);
    safeRelease(m_container);
}

void ScrollView::setContentSize(const Size& size) {
    ClippingRectNode::setContentSize(size);
    setClippingRegion(Rect(Vec2(), size));
}

void ScrollView::setContainer(Node* container) {
    // Refusing null keeps m_container set once init has run; the offset and zoom getters use it
    // unchecked.
    if (!container) {
        logWarn("ScrollView::setContainer: null container refused");
        return;
    }
    if (container == m_container)
        return;
    if (m_container)
        m_container->removeFromParent();
    assignRetained(m_container, container);
    // The reference taken just above keeps the container alive while it leaves its old parent.
    container->removeFromParentAndCleanup(false);
    // With a zero anchor, the position is the content's lower-left corner, as the offset
    // arithmetic expects.
    container->setAnchorPoint(Vec2());
    container->setPosition(Vec2());
    addChild(container);
}

// ---------------------------------------------------------------------------------------------
// Offsets

Vec2 ScrollView::getContentOffset() const {
    return m_container->getPosition();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollDuration);
        return;
    }
    // Both have to stop before the idle check, or it would leave the update scheduled; a motion
    // left running would also overwrite the new offset on the next frame. The offset is not
    // clamped to the range.
    m_motion.stopDeceleration();
    m_motion.stopTween();
    stopMotionIfIdle();
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    m_motion.stopDeceleration();
    if (duration <= 0.f) {
        setContentOffset(offset, false);
        return;
    }
    m_motion.startTween(getContentOffset(), offset, duration);
    startMotion();
}

Vec2 ScrollView::getMinContainerOffset() const {
    const Size& view = getViewSize();
    const Size content = m_container->getContentSize() * getZoomScale();
    // Content shorter than the view is pinned to its top. In a 200x200 view, content of 100x50 has
    // x fixed at 0 and y at 150, minimum and maximum alike; content of 500x600 ranges from (-300,
    // -400) to (0, 0).
    return {std::min(0.f, view.width - content.width), view.height - content.height};
}

Vec2 ScrollView::getMaxContainerOffset() const {
    const Size& view = getViewSize();
    const Size content = m_container->getContentSize() * getZoomScale();
    return {0.f, std::max(0.f, view.height - content.height)};
}

void ScrollView::applyOffset(const Vec2& offset) {
    if (offset == getContentOffset())
        return;
    m_container->setPosition(offset);
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void ScrollView::updateRange() {
    // The range depends on view size, content size and zoom, so it is worked out anew before use
    // instead of being tracked through each change.
    m_motion.setRange(getMinContainerOffset(), getMaxContainerOffset());
}

// ---------------------------------------------------------------------------------------------
// Zoom

void ScrollView::setZoomScale(float scale) {
    // Written as a negated comparison so that NaN is refused too. Zero must never get in, as the
    // next zoom divides by the old scale.
    if (!(scale > 0.f) || !std::isfinite(scale)) {
        logWarn("ScrollView::setZoomScale: scale %f refused", static_cast<double>(scale));
        return;
    }
    const float oldScale = getZoomScale();
    if (scale == oldScale)
        return;
    const Vec2 centre(getViewSize().width / 2, getViewSize().height / 2);
    // Keeps the content point at the view's centre in place. With a view 200 wide, offset -100 and
    // scale 1, that point is 200; at scale 2 the offset becomes 100 - 400 = -300.
    const Vec2 contentPointAtCentre = (centre - getContentOffset()) / oldScale;
    m_container->setScale(scale);
    applyOffset(centre - contentPointAtCentre * scale);
    if (m_delegate)
        m_delegate->scrollViewDidZoom(this);
}

float ScrollView::getZoomScale() const {
    return m_container->getScale();
}

// ---------------------------------------------------------------------------------------------
// Touches

void ScrollView::setTouchEnabled(bool enabled) {
    setOwnTouchListenerRegistered(m_touchListener, this, enabled);
    // Once the listener is removed, the end of a touch in progress may never come, and a touch
    // still tracked would block others.
    if (!enabled)
        releaseTouch();
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // The same touch object starting again means its earlier end never arrived.
    if (!touch || (m_trackedTouch && m_trackedTouch != touch) || !isVisibleWithAncestors())
        return false;
    const Vec2 point = convertTouchToNodeSpace(touch);
    if (!Rect(Vec2(), getViewSize()).containsPoint(point))
        return false;
    // A finger landing on moving content catches it where it is.
    m_motion.stopDeceleration();
    m_motion.stopTween();
    stopMotionIfIdle();
    assignRetained(m_trackedTouch, touch);
    m_lastTouchPoint = point;
    m_touchMoved = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!touch || touch != m_trackedTouch)
        return;
    const Vec2 point = convertTouchToNodeSpace(touch);
    // Points are in the view's own space, which scrolling does not move, so the difference is the
    // finger's travel alone.
    const Vec2 delta = point - m_lastTouchPoint;
    m_lastTouchPoint = point;
    if (delta == Vec2())
        return;
    m_touchMoved = true;
    updateRange();
    applyOffset(m_motion.drag(getContentOffset(), delta, kPassesEnds));
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!touch || touch != m_trackedTouch)
        return;
    releaseTouch();
    // The velocity comes from the last drag step. A tap that never moved does not fling, but still
    // brings content caught past an end back into range.
    if (m_touchMoved && m_motion.isDecelerating()) {
        startMotion();
        return;
    }
    m_motion.stopDeceleration();
    relocateContainer();
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (!touch || touch != m_trackedTouch)
        return;
    releaseTouch();
    // A cancelled touch drops its velocity, so it never flings.
    m_motion.stopDeceleration();
    relocateContainer();
}

void ScrollView::releaseTouch() {
    safeRelease(m_trackedTouch);
}

// ---------------------------------------------------------------------------------------------
// Motion

void ScrollView::stopDeceleration() {
    m_motion.stopDeceleration();
    // A running tween is left alone and keeps the update scheduled.
    stopMotionIfIdle();
}

void ScrollView::relocateContainer() {
    updateRange();
    const Vec2 offset = getContentOffset();
    if (!m_motion.isInRange(offset))
        setContentOffsetInDuration(m_motion.clamp(offset), kBounceDuration);
}

void ScrollView::startMotion() {
    // The flag mirrors the scheduling, so starting a motion during another does not schedule
    // twice.
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    scheduleUpdateWithPriority(kMotionPriority);
}

void ScrollView::stopMotionIfIdle() {
    if (!m_updateScheduled || m_motion.isTweening() || m_motion.isDecelerating())
        return;
    m_updateScheduled = false;
    unscheduleUpdate();
}

void ScrollView::update(float dt) {
    if (m_motion.isTweening()) {
        applyOffset(m_motion.stepTween(dt));
    } else if (m_motion.isDecelerating()) {
        updateRange();
        applyOffset(m_motion.decelerate(getContentOffset(), dt, kPassesEnds));
        // A fling that dies past an end starts the tween back here. The update is still scheduled
        // then, and the idle check below sees the tween and keeps it so.
        if (!m_motion.isDecelerating())
            relocateContainer();
    }
    stopMotionIfIdle();
}

void ScrollView::onExit() {
    // A touch in progress cannot end while the view is off the stage.
    releaseTouch();
    ClippingRectNode::onExit();
}

void ScrollView::cleanup() {
    ClippingRectNode::cleanup();
    m_motion.stopDeceleration();
    m_motion.stopTween();
    // Cleared so that the next startMotion() schedules the update again instead of taking it as
    // already running.
    m_updateScheduled = false;
}

}  // namespace eng
