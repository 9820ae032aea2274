#include "engine/nodes/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// A tween step that reaches its duration within this many seconds finishes it, so float frame
// times do not leave a last tiny step for the next frame.
constexpr double kTimeTolerance = 1e-6;

float clampAxis(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}

}  // namespace

Vec2 ScrollMotion::constrain(const Vec2& delta) const {
    switch (m_direction) {
        case ScrollDirection::HORIZONTAL:
            return {delta.x, 0.f};
        case ScrollDirection::VERTICAL:
            return {0.f, delta.y};
        case ScrollDirection::BOTH:
            break;
    }
    return delta;
}

void ScrollMotion::setRange(const Vec2& min, const Vec2& max) {
    m_min = Vec2(std::min(min.x, max.x), std::min(min.y, max.y));
    m_max = Vec2(std::max(min.x, max.x), std::max(min.y, max.y));
}

bool ScrollMotion::isInRange(const Vec2& offset) const {
    return clamp(offset) == offset;
}

Vec2 ScrollMotion::clamp(const Vec2& offset) const {
    return {clampAxis(offset.x, m_min.x, m_max.x), clampAxis(offset.y, m_min.y, m_max.y)};
}

Vec2 ScrollMotion::drag(const Vec2& offset, const Vec2& delta, bool bounceable) {
    const Vec2 step = constrain(delta);
    Vec2 moved = offset + step;
    if (bounceable) {
        // Per axis, a move that ends past an end follows the finger only partly.
        const Vec2 inside = clamp(moved);
        if (inside.x != moved.x)
            moved.x = offset.x + step.x * m_overscrollFollowRatio;
        if (inside.y != moved.y)
            moved.y = offset.y + step.y * m_overscrollFollowRatio;
    } else {
        moved = clamp(moved);
    }
    Vec2 velocity = (moved - offset) * kMoveEventsPerSecond;
    const float speed = velocity.length();
    if (speed > kMaxSpeed)
        velocity = velocity * (kMaxSpeed / speed);
    m_velocity = velocity;
    return moved;
}

Vec2 ScrollMotion::decelerate(const Vec2& offset, float dt, bool bounceable) {
    if (!isDecelerating() || dt <= 0.f)
        return offset;
    const float friction = isInRange(offset) ? kFriction : kOverscrollFriction;
    // The exact travel of a speed decaying as exp(-friction t) over dt, so the distance a
    // fling covers does not depend on the frame rate.
    const float decay = std::exp(-friction * dt);
    Vec2 moved = offset + m_velocity * ((1.f - decay) / friction);
    m_velocity = m_velocity * decay;
    if (!bounceable) {
        const Vec2 held = clamp(moved);
        if (held.x != moved.x)
            m_velocity.x = 0.f;
        if (held.y != moved.y)
            m_velocity.y = 0.f;
        moved = held;
    }
    if (m_velocity.length() < kStopSpeed)
        m_velocity = Vec2();
    return moved;
}

void ScrollMotion::startTween(const Vec2& from, const Vec2& to, float duration,
                              TweenEasing easing) {
    m_tweenFrom = from;
    m_tweenTo = to;
    m_tweenEasing = easing;
    m_tweenDuration = std::max(0.f, duration);
    m_tweenElapsed = 0.0;
    m_tweening = true;
}

Vec2 ScrollMotion::stepTween(float dt) {
    if (!m_tweening)
        return m_tweenTo;
    m_tweenElapsed += std::max(0.f, dt);
    if (m_tweenElapsed + kTimeTolerance >= m_tweenDuration) {
        m_tweening = false;
        return m_tweenTo;
    }
    const double t = m_tweenElapsed / m_tweenDuration;
    // The ease-out is quadratic: full speed at the start, none at the end.
    const double progress = m_tweenEasing == TweenEasing::LINEAR ? t : 1.0 - (1.0 - t) * (1.0 - t);
    return m_tweenFrom + (m_tweenTo - m_tweenFrom) * static_cast<float>(progress);
}

}  // namespace eng
