/*
 * Actions that do their whole work in a single step: step() ignores the elapsed time and calls
 * update(1), where each subclass acts on the target or calls its function. Starting an action
 * clears its done flag, so it can run again.
 */
#include "engine/actions/ActionInstant.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

namespace eng {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    // Marked done first: the update may remove the target and this action with it.
    m_done = true;
    // Keep this call last: no member may be touched once the update has run.
    update(1.f);
}

Show* Show::create() {
    return createWithInit<Show>();
}

void Show::update(float) {
    if (m_target)
        m_target->setVisible(true);
}

Hide* Hide::create() {
    return createWithInit<Hide>();
}

void Hide::update(float) {
    if (m_target)
        m_target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return createWithInit<ToggleVisibility>();
}

void ToggleVisibility::update(float) {
    // Reads the visibility when it runs, not at creation, so two toggles in a row cancel out.
    if (m_target)
        m_target->setVisible(!m_target->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createWithInit<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    m_cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    if (m_target)
        m_target->removeFromParentAndCleanup(m_cleanup);
}

Place* Place::create(const Vec2& position) {
    return createWithInit<Place>(position);
}

bool Place::init(const Vec2& position) {
    m_position = position;
    return true;
}

void Place::update(float) {
    if (m_target)
        m_target->setPosition(m_position);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return createWithInit<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    // Calling an empty std::function throws, so it is refused here and update() can call it
    // unchecked.
    if (!function) {
        logWarn("CallFunc::create: empty function");
        return false;
    }
    m_function = std::move(function);
    return true;
}

// Needs no target, so it runs even when that is null.
void CallFunc::update(float) {
    m_function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createWithInit<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    if (!function) {
        logWarn("CallFuncN::create: empty function");
        return false;
    }
    m_function = std::move(function);
    return true;
}

void CallFuncN::update(float) {
    // The target is passed on unchecked, so the function must cope with null if the action runs
    // without one.
    m_function(m_target);
}

}  // namespace eng
