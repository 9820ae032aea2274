#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"

namespace eng::ui {

namespace {

// Release speeds are measured over the last part of the drag.
constexpr double SPEED_WINDOW = 0.1;
constexpr float MIN_FRAME_TIME = 1.f / 60.f;
constexpr float MAX_SPEED = 4000.f;
// Inertia loses speed exponentially: fast inside the range, much faster past an end.
constexpr float DECELERATION = 4.f;
constexpr float OVERSCROLL_DECELERATION = 30.f;
constexpr float STOP_SPEED = 5.f;
// A drag past an end moves the container by this fraction of the finger's travel.
constexpr float OVERSCROLL_RESISTANCE = 0.5f;

float clampAxis(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}

}  // namespace

ScrollView* ScrollView::create() {
    return createWithInit<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init())
        return false;
    setTouchEnabled(true);
    m_inner = Layout::create();
    m_inner->setAnchorPoint({0.f, 0.f});
    Layout::addChild(m_inner, 0, INVALID_TAG);
    resizeInner(getContentSize());
    scheduleUpdate();
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    m_inner->addChild(child, localZOrder, tag);
}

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

void ScrollView::resizeInner(const Size& size) {
    const Size view = getContentSize();
    m_inner->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    m_animation.active = false;
    m_velocity = Vec2();
    m_inner->setPosition({0.f, minOffset().y});
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return m_inner->getPosition();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    m_animation.active = false;
    m_velocity = Vec2();
    m_inner->setPosition(clampToRange(position));
}

Vec2 ScrollView::minOffset() const {
    const Size view = getContentSize();
    const Size inner = m_inner->getContentSize();
    return {std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height)};
}

Vec2 ScrollView::clampToRange(const Vec2& position) const {
    const Vec2 low = minOffset();
    return {clampAxis(position.x, low.x, 0.f), clampAxis(position.y, low.y, 0.f)};
}

bool ScrollView::isOutOfRange(const Vec2& position) const {
    return clampToRange(position) != position;
}

Vec2 ScrollView::alongDirection(const Vec2& v) const {
    switch (m_direction) {
        case Direction::VERTICAL:
            return {0.f, v.y};
        case Direction::HORIZONTAL:
            return {v.x, 0.f};
        case Direction::BOTH:
            break;
    }
    return v;
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition({getInnerContainerPosition().x, minOffset().y});
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition({getInnerContainerPosition().x, 0.f});
}

void ScrollView::jumpToLeft() {
    setInnerContainerPosition({0.f, getInnerContainerPosition().y});
}

void ScrollView::jumpToRight() {
    setInnerContainerPosition({minOffset().x, getInnerContainerPosition().y});
}

void ScrollView::scrollToTop(float duration, bool attenuated) {
    startAnimation({getInnerContainerPosition().x, minOffset().y}, duration, attenuated);
}

void ScrollView::scrollToBottom(float duration, bool attenuated) {
    startAnimation({getInnerContainerPosition().x, 0.f}, duration, attenuated);
}

void ScrollView::scrollToLeft(float duration, bool attenuated) {
    startAnimation({0.f, getInnerContainerPosition().y}, duration, attenuated);
}

void ScrollView::scrollToRight(float duration, bool attenuated) {
    startAnimation({minOffset().x, getInnerContainerPosition().y}, duration, attenuated);
}

void ScrollView::startAnimation(const Vec2& target, float duration, bool attenuated) {
    m_velocity = Vec2();
    if (duration <= 0.f) {
        m_animation.active = false;
        m_inner->setPosition(target);
        return;
    }
    m_animation = {true, getInnerContainerPosition(), target, duration, 0.f, attenuated};
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            beginTouch(touch);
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

void ScrollView::beginTouch(Touch*) {
    m_touchDown = true;
    m_dragging = false;
    m_animation.active = false;
    m_velocity = Vec2();
    m_samples.clear();
    m_samples.emplace_back(m_time, getInnerContainerPosition());
}

void ScrollView::moveTouch(Widget* sender, Touch* touch) {
    if (!m_touchDown)
        return;
    if (!m_dragging) {
        const Vec2 travel = alongDirection(touch->getLocation() - touch->getStartLocation());
        if (travel.length() < DRAG_THRESHOLD)
            return;
        m_dragging = true;
        if (sender != this)
            sender->cancelTouch();
    }
    dragBy(touch->getDelta());
    m_samples.emplace_back(m_time, getInnerContainerPosition());
    while (m_samples.size() > 2 && m_time - m_samples[1].first > SPEED_WINDOW)
        m_samples.pop_front();
}

// Follows the finger along the scroll direction; past an end it follows with resistance
// when bouncing, and stops at the end otherwise.
void ScrollView::dragBy(const Vec2& delta) {
    const Vec2 from = getInnerContainerPosition();
    const Vec2 step = alongDirection(delta);
    Vec2 to = from + step;
    if (m_bounceEnabled) {
        const Vec2 inside = clampToRange(to);
        if (inside.x != to.x)
            to.x = from.x + step.x * OVERSCROLL_RESISTANCE;
        if (inside.y != to.y)
            to.y = from.y + step.y * OVERSCROLL_RESISTANCE;
    } else {
        to = clampToRange(to);
    }
    m_inner->setPosition(to);
}

void ScrollView::endTouch() {
    if (!m_touchDown)
        return;
    m_touchDown = false;
    const Vec2 position = getInnerContainerPosition();
    if (m_dragging && !m_samples.empty()) {
        const auto& [time, start] = m_samples.front();
        const float elapsed = std::max(static_cast<float>(m_time - time), MIN_FRAME_TIME);
        m_velocity = alongDirection((position - start) / elapsed);
        if (m_velocity.length() > MAX_SPEED)
            m_velocity = m_velocity * (MAX_SPEED / m_velocity.length());
    }
    m_dragging = false;
    m_samples.clear();
    if (isOutOfRange(position))
        startAnimation(clampToRange(position), BOUNCE_DURATION, true);
}

void ScrollView::update(float dt) {
    m_time += dt;
    if (m_touchDown)
        return;
    if (m_animation.active)
        stepAnimation(dt);
    else if (m_velocity != Vec2())
        stepInertia(dt);
}

void ScrollView::stepAnimation(float dt) {
    m_animation.elapsed += dt;
    // Frame times summed in floats fall a hair short of the duration; that counts as done.
    float t = m_animation.elapsed / m_animation.duration;
    if (t > 0.9999f)
        t = 1.f;
    const float progress = m_animation.attenuated ? 1.f - std::pow(1.f - t, 3.f) : t;
    m_inner->setPosition(m_animation.from + (m_animation.to - m_animation.from) * progress);
    if (t >= 1.f)
        m_animation.active = false;
}

void ScrollView::stepInertia(float dt) {
    Vec2 position = getInnerContainerPosition() + m_velocity * dt;
    const bool outside = isOutOfRange(position);
    if (outside && !m_bounceEnabled) {
        m_inner->setPosition(clampToRange(position));
        m_velocity = Vec2();
        return;
    }
    m_inner->setPosition(position);
    m_velocity = m_velocity * std::exp(-(outside ? OVERSCROLL_DECELERATION : DECELERATION) * dt);
    if (m_velocity.length() < STOP_SPEED || (outside && m_velocity.length() < MAX_SPEED / 10)) {
        m_velocity = Vec2();
        if (outside)
            startAnimation(clampToRange(position), BOUNCE_DURATION, true);
    }
}

}  // namespace eng::ui
