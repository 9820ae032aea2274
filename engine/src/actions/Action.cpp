/*
 * Actions hold their target as a plain pointer from start to stop; reversing yields null unless a
 * subclass overrides it.
 */
#include "engine/actions/Action.h"

#include "engine/core/Log.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    logWarn("FiniteTimeAction::reverse: this action cannot be reversed");
    return nullptr;
}

}  // namespace eng
