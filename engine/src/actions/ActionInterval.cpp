/*
 * Changes a node's position, rotation, scale, opacity or colour over a set time, and runs such
 * changes in order, side by side or in loops. ActionInterval::step adds up frame time and hands
 * update a progress from 0 to 1. The composites turn that progress back into seconds and drive
 * their children with it, while RepeatForever steps its child directly. startWithTarget has to
 * come before update, because it captures the node values that the change starts from. A composite
 * ends a child with update(1) and then stop, and checks m_target in between because the child may
 * have stopped the composite.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

namespace eng {

namespace {
// Elapsed times are sums of float frame times; an end within this many seconds counts as
// reached, so thirty steps of 1/60 s end a 0.5 s action on the thirtieth.
constexpr double kTimeTolerance = 1e-6;

// Exact at both ends: a at t = 0 and b at t = 1.
float lerp(float a, float b, float t) {
    return a * (1.f - t) + b * t;
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

// Rounds to the nearest value instead of cutting off the fraction, so 0 to 255 at t = 0.5 gives
// 127.5 and then 128. The clamp comes before the cast because a value outside 0 to 255 would wrap
// around in a uint8_t.
uint8_t lerpChannel(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(std::clamp(lerp(a, b, t), 0.f, 255.f)));
}

// Progress through the stretch [start, start + length) of a longer run at time `now`.
float progress(double now, double start, double length) {
    // A stretch without length counts as complete, which also keeps the division below from
    // dividing by zero.
    if (length <= 0.0)
        return 1.f;
    return static_cast<float>(std::clamp((now - start) / length, 0.0, 1.0));
}

bool reached(double now, double end) {
    return now + kTimeTolerance >= end;
}

// Height above the straight path of a run of `jumps` parabolic hops at progress t.
float hopHeight(float t, float height, int jumps) {
    // The whole part of t * jumps is the number of hops finished and the fraction is the place
    // within the current one. With 2 jumps, t = 0.25 gives phase 0.5 and 4 * 0.5 * 0.5 = 1, the
    // full height. At t = 1 the phase is 0, so the run ends on the path.
    const float phase = std::fmod(t * static_cast<float>(jumps), 1.f);
    return height * 4.f * phase * (1.f - phase);
}

// A count of 0 would flatten the hops to nothing, and a negative one would make the phase negative
// and put the hops below the path.
int validJumps(int jumps) {
    if (jumps >= 1)
        return jumps;
    logWarn("JumpBy/JumpTo: %d jumps treated as 1", jumps);
    return 1;
}

// The non-null entries of `actions`; nulls and endless actions (which would never let the
// composite finish) are logged and dropped.
std::vector<FiniteTimeAction*> usableActions(const std::vector<FiniteTimeAction*>& actions,
                                             const char* owner) {
    std::vector<FiniteTimeAction*> usable;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            logWarn("%s: null action skipped", owner);
        } else if (dynamic_cast<RepeatForever*>(action)) {
            logWarn("%s: endless RepeatForever skipped", owner);
        } else {
            usable.push_back(action);
        }
    }
    return usable;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// ActionInterval

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration is corrected rather than refused, so this step does not make an init
    // fail.
    if (duration < 0.f) {
        logWarn("ActionInterval: negative duration %g treated as 0", duration);
        duration = 0.f;
    }
    m_duration = duration;
    return true;
}

// Clearing the elapsed time here lets one object run many times, which Repeat and RepeatForever
// rely on when they restart their inner action.
void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // The final update gets exactly 1 even when the summed time is a hair short of the duration or
    // well past it, so the action lands on its end value.
    update(isDone() ? 1.f : progress(m_elapsed, 0.0, m_duration));
}

// With a duration of 0 this is true even before the first step, yet step still calls update(1), so
// the end value is applied.
bool ActionInterval::isDone() const {
    return reached(m_elapsed, m_duration);
}

// ---------------------------------------------------------------------------------------------
// Moves

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createWithInit<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // m_previous holds the position this action last set. Starting it at the current position
    // makes the first correction in update zero.
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target)
        return;
    // Whatever else moved the target since the last update shifts the path along.
    m_start += m_target->getPosition() - m_previous;
    // The position is worked out from the start, not added up step by step, so rounding does not
    // build up. From x = 0 with a delta of 100, t = 0.5 sets 50. If something else then moves the
    // node to 60, the start becomes 10 and the run ends at 110. Two MoveBy actions on one node
    // therefore add up.
    m_previous = m_start + m_delta * t;
    m_target->setPosition(m_previous);
}

MoveBy* MoveBy::reverse() const {
    return create(m_duration, -m_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createWithInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

// The path is fixed between two absolute points, so a move made by anything else between updates
// is overwritten, unlike in MoveBy.
void MoveTo::update(float t) {
    if (m_target)
        m_target->setPosition(lerp(m_start, m_end, t));
}

// ---------------------------------------------------------------------------------------------
// Rotations

RotateTo* RotateTo::create(float duration, float degrees) {
    return createWithInit<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    m_destination = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // Whole turns off the destination so the turn lies in (-180, 180]; none when already short.
    const float turns = std::ceil((m_destination - m_start - 180.f) / 360.f);
    // From 350 to 10 degrees, (10 - 350 - 180) / 360 is about -1.44, which rounds up to -1, so the
    // end is 370 and the node turns by 20. The node is left at 370, not 10. An exact half turn
    // goes the positive way: from 0 to -180 ends at 180.
    m_end = m_destination - 360.f * turns;
}

void RotateTo::update(float t) {
    if (m_target)
        m_target->setRotation(lerp(m_start, m_end, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createWithInit<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    m_delta = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

// The angle is set from the captured start, so other rotation applied during the run is
// overwritten. The delta is used as given, and 720 makes two full turns.
void RotateBy::update(float t) {
    if (m_target)
        m_target->setRotation(lerp(m_start, m_start + m_delta, t));
}

RotateBy* RotateBy::reverse() const {
    return create(m_duration, -m_delta);
}

// ---------------------------------------------------------------------------------------------
// Scales

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createWithInit<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWithInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    m_end = Vec2(scaleX, scaleY);
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = Vec2(target->getScaleX(), target->getScaleY());
}

void ScaleTo::update(float t) {
    if (!m_target)
        return;
    const Vec2 scale = lerp(m_start, m_end, t);
    m_target->setScale(scale.x, scale.y);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return createWithInit<ScaleBy>(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createWithInit<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    m_factor = Vec2(factorX, factorY);
    return initWithDuration(duration);
}

// The end scale depends on the scale at start, so it can only be worked out here, after
// ScaleTo::startWithTarget has filled m_start. A node at scale 2 with a factor of 1.5 ends at 3,
// and each restart multiplies again.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_end = Vec2(m_start.x * m_factor.x, m_start.y * m_factor.y);
}

ScaleBy* ScaleBy::reverse() const {
    // The reverse uses the reciprocal, so a factor of 2 becomes 0.5, and zero has none. Callers
    // must handle the null result, as Sequence::reverse does.
    if (m_factor.x == 0.f || m_factor.y == 0.f) {
        logWarn("ScaleBy::reverse: a zero factor cannot be reversed");
        return nullptr;
    }
    return create(m_duration, 1.f / m_factor.x, 1.f / m_factor.y);
}

// ---------------------------------------------------------------------------------------------
// Opacity and colour

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createWithInit<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    m_end = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade begins at the opacity the node has now, so a fade to 255 on a node at 128 does not
    // first jump to 0.
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target)
        m_target->setOpacity(lerpChannel(m_start, m_end, t));
}

FadeIn* FadeIn::create(float duration) {
    return createWithInit<FadeIn>(duration, static_cast<uint8_t>(255));
}

FadeOut* FadeOut::create(float duration) {
    return createWithInit<FadeOut>(duration, static_cast<uint8_t>(0));
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return createWithInit<TintTo>(duration, Color3B{r, g, b});
}

bool TintTo::init(float duration, const Color3B& color) {
    m_end = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

// The channels are blended and rounded separately, from the colour captured at start.
void TintTo::update(float t) {
    if (!m_target)
        return;
    m_target->setColor({lerpChannel(m_start.r, m_end.r, t), lerpChannel(m_start.g, m_end.g, t),
                        lerpChannel(m_start.b, m_end.b, t)});
}

// ---------------------------------------------------------------------------------------------
// Jumps

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createWithInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    m_delta = delta;
    m_height = height;
    m_jumps = validJumps(jumps);
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target)
        return;
    // Movement made by others since the last update is added to the start, as in MoveBy.
    m_start += m_target->getPosition() - m_previous;
    // The hop height is part of m_previous. Without it, the next update would take the node's
    // height above the path for outside movement and shift the start by it.
    m_previous = m_start + m_delta * t + Vec2(0.f, hopHeight(t, m_height, m_jumps));
    m_target->setPosition(m_previous);
}

// Only the travel is negated. The height keeps its sign, so the way back still hops upwards.
JumpBy* JumpBy::reverse() const {
    return create(m_duration, -m_delta, m_height, m_jumps);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createWithInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    m_end = position;
    m_height = height;
    m_jumps = validJumps(jumps);
    return initWithDuration(duration);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void JumpTo::update(float t) {
    if (!m_target)
        return;
    // The hop height is 0 at t = 1, so the node ends exactly at m_end.
    m_target->setPosition(lerp(m_start, m_end, t) + Vec2(0.f, hopHeight(t, m_height, m_jumps)));
}

// ---------------------------------------------------------------------------------------------
// DelayTime

DelayTime* DelayTime::create(float duration) {
    return createWithInit<DelayTime>(duration);
}

// Nothing changes on the node; the delay comes from the duration alone, which step counts down or
// which a Sequence uses to place the next action.
void DelayTime::update(float) {}

DelayTime* DelayTime::reverse() const {
    return create(m_duration);
}

// ---------------------------------------------------------------------------------------------
// Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Sequence>(actions);
}

// m_starts runs parallel to m_actions and holds each start in seconds from the beginning.
// Durations of 1, 2 and 0.5 give starts 0, 1 and 3 and a total of 3.5. A list with nothing usable
// gives a duration of 0.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0.0;
    for (FiniteTimeAction* action : usableActions(actions, "Sequence")) {
        m_actions.pushBack(action);
        m_starts.push_back(total);
        total += action->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

// No child is started here. Each starts when its turn comes in update, so that it captures the
// node as the earlier ones left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // At most one child is running: earlier ones were stopped by update and later ones have not
    // started. Clearing the flag keeps a second call from stopping the child again.
    if (m_currentStarted)
        m_actions.at(m_current)->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

// One call can pass through several children. With durations 0.1, 0.1 and 1 and now at 0.25, the
// first two are started, finished and stopped, and the third gets progress 0.05. Progress must not
// go backwards within a run, because finished children are not revisited.
void Sequence::update(float t) {
    if (!m_target)
        return;
    const double now = static_cast<double>(t) * m_duration;
    // Each action starts where the previous one ended, so finishing one reaches the next.
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions.at(m_current);
        const double start = m_starts[m_current];
        if (!m_currentStarted) {
            action->startWithTarget(m_target);
            m_currentStarted = true;
        }
        if (!reached(now, start + action->getDuration())) {
            action->update(progress(now, start, action->getDuration()));
            return;
        }
        // A child that fits wholly inside one frame still gets this final update, so its end value
        // is not lost before the next child captures its start.
        action->update(1.f);
        if (!m_target)
            return;  // stopped by the action just run
        action->stop();
        m_currentStarted = false;
        ++m_current;
    }
}

// Both the order and the children are reversed, so A then B becomes reversed B then reversed A.
// One child that cannot be reversed makes the whole result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.items().rbegin(); it != m_actions.items().rend(); ++it) {
        FiniteTimeAction* action = (*it)->reverse();
        if (!action) {
            logWarn("Sequence::reverse: an action in the sequence cannot be reversed");
            return nullptr;
        }
        reversed.push_back(action);
    }
    return create(reversed);
}

// ---------------------------------------------------------------------------------------------
// Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.f;
    for (FiniteTimeAction* action : usableActions(actions, "Spawn")) {
        m_actions.pushBack(action);
        // The longest child sets the duration; shorter ones finish early in update.
        longest = std::max(longest, action->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // One flag per child tells update and stop which children are still running. All children then
    // start from the same node state.
    m_finished.assign(m_actions.size(), false);
    for (FiniteTimeAction* action : m_actions)
        action->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < m_finished.size(); ++i) {
        if (!m_finished[i])
            m_actions.at(i)->stop();
    }
    // Marking everything finished makes a later stop or update pass over the children until the
    // next start.
    m_finished.assign(m_finished.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * m_duration;
    for (size_t i = 0; i < m_finished.size(); ++i) {
        if (m_finished[i])
            continue;
        FiniteTimeAction* action = m_actions.at(i);
        const bool done = reached(now, action->getDuration());
        // With children of 1 and 2 seconds and t = 0.75, now is 1.5: the first gets 1 and is
        // stopped, the second gets 0.75.
        action->update(done ? 1.f : progress(now, 0.0, action->getDuration()));
        if (!m_target)
            return;  // stopped by the action just run
        if (done) {
            action->stop();
            m_finished[i] = true;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createWithInit<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action || dynamic_cast<RepeatForever*>(action)) {
        logWarn("Repeat::create: needs a finite action");
        return false;
    }
    assignRetained(m_inner, action);
    m_times = times;
    // An action of 0.5 s repeated 3 times lasts 1.5 s. With 0 times the duration is 0 and the
    // inner action is not started at all.
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() {
    safeRelease(m_inner);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_loopsDone = 0;
    if (m_times > 0)
        m_inner->startWithTarget(target);
}

void Repeat::stop() {
    // The inner action is running exactly while loops remain, so raising m_loopsDone to m_times
    // also marks it as stopped.
    if (m_loopsDone < m_times)
        m_inner->stop();
    m_loopsDone = m_times;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double now = static_cast<double>(t) * m_duration;
    const double length = m_inner->getDuration();
    // A long frame can finish several loops. With a length of 0.5 and now at 1.2, two loops are
    // completed and the third gets progress 0.4. An inner action of zero length runs all its
    // repeats in a single update.
    while (m_loopsDone < m_times) {
        const double loopStart = length * m_loopsDone;
        if (!reached(now, loopStart + length)) {
            m_inner->update(progress(now, loopStart, length));
            return;
        }
        m_inner->update(1.f);
        if (!m_target)
            return;  // stopped by the action just run
        m_inner->stop();
        ++m_loopsDone;
        // After the last loop the inner action stays stopped. Each restart captures the node
        // afresh, so a MoveBy of 10 repeated 3 times moves it by 30.
        if (m_loopsDone < m_times)
            m_inner->startWithTarget(m_target);
    }
}

// ---------------------------------------------------------------------------------------------
// RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createWithInit<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    // A nested RepeatForever is refused because step waits for the inner action to finish before
    // restarting it.
    if (!action || dynamic_cast<RepeatForever*>(action)) {
        logWarn("RepeatForever::create: needs a finite action");
        return false;
    }
    assignRetained(m_inner, action);
    return initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever() {
    safeRelease(m_inner);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// Time is kept by the inner action, not in this object's own elapsed time. At most one restart
// happens per call; if the overshoot is longer than a whole run, the excess stays in the inner
// elapsed time and is carried on by the next call.
void RepeatForever::step(float dt) {
    m_inner->step(dt);
    if (!m_target || !m_inner->isDone())
        return;
    // This has to be read before the restart, which sets the inner elapsed time back to 0. An
    // inner action of 0.5 s at 0.48 s that gets a 0.05 s frame leaves about 0.03 s for the next
    // run.
    const float overshoot = m_inner->getElapsed() - m_inner->getDuration();
    m_inner->stop();
    m_inner->startWithTarget(m_target);
    // The rest of the frame belongs to the next run; a zero-length action runs once a frame.
    if (overshoot > 0.f && m_inner->getDuration() > 0.f)
        m_inner->step(overshoot);
}

// Passes progress straight to the current run, without any restart.
void RepeatForever::update(float t) {
    m_inner->update(t);
}

}  // namespace eng
