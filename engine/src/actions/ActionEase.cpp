#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr double kPi = 3.14159265358979323846;
// How far EaseBackOut overshoots: about 10% past the end.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

// ---------------------------------------------------------------------------------------------
// ActionEase

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) {
        log("ActionEase: null inner action");
        return false;
    }
    assignRetained(m_inner, inner);
    return initWithDuration(inner->getDuration());
}

ActionEase::~ActionEase() {
    safeRelease(m_inner);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    m_inner->update(ease(t));
}

bool EaseRateAction::init(ActionInterval* inner, float rate) {
    if (!(rate > 0.f)) {
        log("Ease: rate %g must be positive", rate);
        return false;
    }
    m_rate = rate;
    return ActionEase::init(inner);
}

// ---------------------------------------------------------------------------------------------
// Curves

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    return createWithInit<EaseIn>(inner, rate);
}

float EaseIn::ease(float t) const {
    return std::pow(t, m_rate);
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    return createWithInit<EaseOut>(inner, rate);
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1.f / m_rate);
}

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) {
    return createWithInit<EaseInOut>(inner, rate);
}

float EaseInOut::ease(float t) const {
    const float doubled = t * 2.f;
    if (doubled < 1.f)
        return 0.5f * std::pow(doubled, m_rate);
    return 1.f - 0.5f * std::pow(2.f - doubled, m_rate);
}

EaseSineIn* EaseSineIn::create(ActionInterval* inner) {
    return createWithInit<EaseSineIn>(inner);
}

float EaseSineIn::ease(float t) const {
    return static_cast<float>(1.0 - std::cos(t * kPi / 2));
}

EaseSineOut* EaseSineOut::create(ActionInterval* inner) {
    return createWithInit<EaseSineOut>(inner);
}

float EaseSineOut::ease(float t) const {
    return static_cast<float>(std::sin(t * kPi / 2));
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
    return createWithInit<EaseSineInOut>(inner);
}

float EaseSineInOut::ease(float t) const {
    return static_cast<float>(0.5 * (1.0 - std::cos(t * kPi)));
}

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    return createWithInit<EaseBackOut>(inner);
}

float EaseBackOut::ease(float t) const {
    const float u = t - 1.f;
    return u * u * ((kBackOvershoot + 1.f) * u + kBackOvershoot) + 1.f;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    return createWithInit<EaseElasticOut>(inner, period);
}

bool EaseElasticOut::init(ActionInterval* inner, float period) {
    if (!(period > 0.f)) {
        log("EaseElasticOut: period %g must be positive", period);
        return false;
    }
    m_period = period;
    return ActionEase::init(inner);
}

float EaseElasticOut::ease(float t) const {
    if (t <= 0.f || t >= 1.f)
        return t;
    const double shift = m_period / 4.0;
    return static_cast<float>(
        std::pow(2.0, -10.0 * t) * std::sin((t - shift) * 2 * kPi / m_period) + 1.0);
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* inner) {
    return createWithInit<EaseExponentialOut>(inner);
}

float EaseExponentialOut::ease(float t) const {
    if (t >= 1.f)
        return 1.f;
    return static_cast<float>(1.0 - std::pow(2.0, -10.0 * t));
}

}  // namespace eng
