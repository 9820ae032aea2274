#pragma once
// The motion of a scrolled offset: dragging, inertia, the resting range and timed moves.

#include "engine/core/Types.h"

namespace eng {

/// The axes a scrolled offset may move along.
enum class ScrollDirection { HORIZONTAL, VERTICAL, BOTH };

/// Offset arithmetic shared by scrolling widgets, free of any node: it turns finger moves into
/// offsets and a fling speed, lets that speed die away frame by frame, says where an offset
/// outside its range comes to rest, and runs a timed, ease-out move between two offsets.
/// Offsets are in points; speeds in points per second.
class ScrollMotion {
public:
    /// How fast a fling slows down while in range, and past an end (per second, exponential).
    static constexpr float kFriction = 3.1f;
    static constexpr float kOverscrollFriction = 25.f;
    /// A fling slower than this stops.
    static constexpr float kStopSpeed = 30.f;
    /// Flings never start faster than this, however far one move event jumped.
    static constexpr float kMaxSpeed = 6000.f;
    /// One move event is taken as one frame's travel at this rate (events carry no time).
    static constexpr float kMoveEventsPerSecond = 60.f;

    void setDirection(ScrollDirection direction) { m_direction = direction; }
    ScrollDirection getDirection() const { return m_direction; }
    /// `delta` with the components of the axes that do not scroll set to zero.
    Vec2 constrain(const Vec2& delta) const;

    /// The range offsets rest in; per axis `min` may equal `max` (content that fits).
    void setRange(const Vec2& min, const Vec2& max);
    bool isInRange(const Vec2& offset) const;
    /// The nearest offset in range: where an offset past an end bounces back to.
    Vec2 clamp(const Vec2& offset) const;

    /// The share of a finger move that the offset follows when the move ends past an end
    /// (1, the default, follows the finger fully; smaller values feel like pulling a spring).
    void setOverscrollFollowRatio(float ratio) { m_overscrollFollowRatio = ratio; }
    /// The offset after a finger move of `delta` from `offset`, along the scrolling axes only;
    /// held in range unless `bounceable`. The move becomes the fling speed.
    Vec2 drag(const Vec2& offset, const Vec2& delta, bool bounceable);
    const Vec2& getVelocity() const { return m_velocity; }
    bool isDecelerating() const { return m_velocity != Vec2(); }
    /// The offset after `dt` seconds of fling from `offset`; the speed decays (faster past an
    /// end) and stops below kStopSpeed. Without `bounceable` the offset stops at the ends.
    Vec2 decelerate(const Vec2& offset, float dt, bool bounceable);
    void stopDeceleration() { m_velocity = Vec2(); }

    /// How a timed move spreads over its duration.
    enum class TweenEasing { EASE_OUT, LINEAR };
    /// A move from `from` to `to` over `duration` seconds; with EASE_OUT it starts fast and
    /// slows into the end, with LINEAR it keeps one speed. A duration of zero or less is done
    /// at once.
    void startTween(const Vec2& from, const Vec2& to, float duration,
                    TweenEasing easing = TweenEasing::EASE_OUT);
    bool isTweening() const { return m_tweening; }
    /// The offset `dt` seconds further on; exactly the end offset on the step that finishes.
    Vec2 stepTween(float dt);
    void stopTween() { m_tweening = false; }

private:
    ScrollDirection m_direction = ScrollDirection::BOTH;
    Vec2 m_min, m_max;
    Vec2 m_velocity;
    float m_overscrollFollowRatio = 1.f;
    bool m_tweening = false;
    Vec2 m_tweenFrom, m_tweenTo;
    TweenEasing m_tweenEasing = TweenEasing::EASE_OUT;
    double m_tweenDuration = 0.0;
    double m_tweenElapsed = 0.0;
};

}  // namespace eng
