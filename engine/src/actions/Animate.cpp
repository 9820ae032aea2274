/*
 * Plays an Animation on a sprite by picking the frame that belongs to the current time. init turns
 * the frame delays into start times in seconds, and update looks up the loop and frame from its
 * progress and changes the sprite when either differs from what was last shown. If the animation
 * asks for it, the sprite's earlier frame is held from startWithTarget until stop puts it back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"

namespace eng {

namespace {
// A frame whose start is within this many seconds of now shows this frame, so float frame
// times do not delay it by a whole frame.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

Animate* Animate::create(Animation* animation) {
    return createWithInit<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation || animation->getFrames().empty()) {
        logWarn("Animate::create: needs an animation with frames");
        return false;
    }
    assignRetained(m_animation, animation);
    double units = 0.0;
    for (AnimationFrame* frame : animation->getFrames()) {
        // Delays of 1, 2 and 1 units at 0.1 s per unit give starts 0, 0.1 and 0.3 and a loop of
        // 0.4 s. They are computed once, so later changes to the delays do not reach this action.
        m_frameStarts.push_back(units * animation->getDelayPerUnit());
        units += frame->getDelayUnits();
    }
    m_loopDuration = units * animation->getDelayPerUnit();
    return initWithDuration(static_cast<float>(m_loopDuration * animation->getLoops()));
}

Animate::~Animate() {
    safeRelease(m_originalFrame);
    safeRelease(m_animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No real frame has index -1, so the first update sets one.
    m_shownFrame = -1;
    m_shownLoop = 0;
    Sprite* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        logWarn("Animate: the target is not a sprite");
        return;
    }
    if (m_animation->getRestoreOriginalFrame()) {
        assignRetained(m_originalFrame, sprite->getSpriteFrame());
    }
}

void Animate::stop() {
    Sprite* sprite = dynamic_cast<Sprite*>(m_target);
    if (sprite && m_originalFrame)
        sprite->setSpriteFrame(m_originalFrame);
    // The held frame is let go here so that the next run captures its own. The base stop comes
    // last because the code above still needs m_target.
    safeRelease(m_originalFrame);
    ActionInterval::stop();
}

void Animate::update(float t) {
    Sprite* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite)
        return;
    const double now = static_cast<double>(t) * m_duration;
    // Raising the count to at least 1 keeps the unsigned subtraction from wrapping around when
    // there are 0 loops.
    const unsigned lastLoop = std::max(m_animation->getLoops(), 1u) - 1;
    unsigned loop = 0;
    if (m_loopDuration > 0.0) {
        const double loopsRun = std::floor((now + kTimeTolerance) / m_loopDuration);
        // Two loops of 0.4 s end at 0.8 s, where the division gives 2. Limiting it to loop 1
        // leaves 0.4 s within that loop, so the run ends on the last frame instead of jumping back
        // to the first.
        loop = static_cast<unsigned>(std::clamp(loopsRun, 0.0, static_cast<double>(lastLoop)));
    }
    const double inLoop = now - loop * m_loopDuration;
    // The last frame that has started by now.
    const auto next =
        std::upper_bound(m_frameStarts.begin(), m_frameStarts.end(), inLoop + kTimeTolerance);
    // With starts 0, 0.1 and 0.3, a time of 0.1 finds index 2 and so shows frame 1. Where frames
    // share a start because of a zero delay, the last of them wins.
    const int frame = static_cast<int>(next - m_frameStarts.begin()) - 1;
    if (frame < 0 || (frame == m_shownFrame && loop == m_shownLoop))
        return;
    m_shownFrame = frame;
    m_shownLoop = loop;
    sprite->setSpriteFrame(
        m_animation->getFrames().at(static_cast<size_t>(frame))->getSpriteFrame());
}

}  // namespace eng
