/*
 * Wraps an interval action and bends its time: the wrapper takes the inner action's duration, and
 * each progress value goes through ease() before reaching the inner update.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) {
        logWarn("ActionEase: null inner action");
        return false;
    }
    // Retained here and released in the destructor.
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

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
    return createWithInit<EaseSineInOut>(inner);
}

// Half a cosine wave, slow at both ends: 0 gives 0, 0.25 about 0.146, 0.5 gives 0.5 and 1 gives 1.
float EaseSineInOut::ease(float t) const {
    return static_cast<float>(0.5 * (1.0 - std::cos(t * kPi)));
}

}  // namespace eng
