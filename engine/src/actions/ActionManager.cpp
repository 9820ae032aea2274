#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

namespace eng {

ActionManager::~ActionManager() {
    removeAllActions();
}

// ---------------------------------------------------------------------------------------------
// Adding and removing

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logWarn("ActionManager::addAction: null action or target");
        return;
    }
    TargetActions& entry = findOrAdd(target, paused);
    if (std::find(entry.actions.begin(), entry.actions.end(), action) != entry.actions.end()) {
        logWarn("ActionManager::addAction: the action already runs on this target");
        return;
    }
    action->retain();
    entry.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetActions* entry = find(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        Action* action = entry->actions[i];
        if (action && action->getTag() == tag) {
            // Only the first match is removed. The loop ends here because stopping the action may
            // have changed the entry.
            removeAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto found = m_index.find(target);
    if (found != m_index.end())
        forgetTarget(found->second);
}

void ActionManager::removeAllActions() {
    // Takes the first entry afresh on each pass, because the stopped actions may add or remove
    // targets in between.
    while (!m_index.empty())
        forgetTarget(m_index.begin()->second);
}

// Releases the target's actions and drops the entry, so a later node at the same address
// starts afresh. During an update the emptied entry stays in the list until the purge.
void ActionManager::forgetTarget(TargetList::iterator it) {
    m_index.erase(it->target);
    // Copied because the entry is erased or its slots are nulled before the actions are stopped.
    const std::vector<Action*> actions = it->actions;
    if (m_updating) {
        it->target = nullptr;
        std::fill(it->actions.begin(), it->actions.end(), nullptr);
    } else {
        m_targets.erase(it);
    }
    // Stopped last: stopping or destroying an action may call back into the manager.
    for (Action* action : actions) {
        if (!action)
            continue;
        action->stop();
        action->release();
    }
}

void ActionManager::removeAt(TargetActions& entry, size_t index) {
    Action* action = entry.actions[index];
    if (m_updating) {
        // Keeps the other indexes in place for the walk in stepTarget(): erasing slot 0 while it
        // is being stepped would move slot 1 into it, and the walk would skip that action.
        entry.actions[index] = nullptr;
    } else {
        entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    action->stop();
    // Comes last, since it may destroy the action.
    action->release();
}

// ---------------------------------------------------------------------------------------------
// Queries

ActionManager::TargetActions* ActionManager::find(const Node* target) {
    auto found = m_index.find(target);
    return found == m_index.end() ? nullptr : &*found->second;
}

ActionManager::TargetActions& ActionManager::findOrAdd(Node* target, bool paused) {
    if (TargetActions* entry = find(target))
        return *entry;
    m_targets.push_back(TargetActions{});
    TargetActions& entry = m_targets.back();
    entry.target = target;
    entry.paused = paused;
    // Iterators of a list stay valid while other entries come and go, which is why the index can
    // hold them.
    m_index.emplace(target, std::prev(m_targets.end()));
    return entry;
}

const ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto found = m_index.find(target);
    return found == m_index.end() ? nullptr : &*found->second;
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetActions* entry = find(target);
    if (!entry)
        return nullptr;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag)
            return action;
    }
    return nullptr;
}

namespace {
// Entries removed during an update stay null until the purge.
size_t countRunning(const std::vector<Action*>& actions) {
    return static_cast<size_t>(std::count_if(actions.begin(), actions.end(),
                                             [](Action* action) { return action != nullptr; }));
}
}  // namespace

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* entry = find(target);
    return entry ? countRunning(entry->actions) : 0;
}

size_t ActionManager::getActionCount() const {
    size_t count = 0;
    for (const TargetActions& entry : m_targets)
        count += countRunning(entry.actions);
    return count;
}

// ---------------------------------------------------------------------------------------------
// Pausing

void ActionManager::pauseTarget(Node* target) {
    if (!target)
        return;
    // An entry without actions remembers the pause for the target's next actions.
    findOrAdd(target, true).paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto found = m_index.find(target);
    if (found == m_index.end())
        return;
    found->second->paused = false;
    // Such an entry existed only to remember the pause. During an update it is left for purge(),
    // which drops it for the same reason.
    if (found->second->actions.empty() && !m_updating)
        forgetTarget(found->second);
}

// ---------------------------------------------------------------------------------------------
// Frame step

void ActionManager::update(float dt) {
    if (m_updating) {
        logWarn("ActionManager::update: called from inside an update; ignored");
        return;
    }
    for (TargetActions& entry : m_targets)
        entry.stepCount = entry.actions.size();
    m_updating = true;
    // List iterators survive insertions, and nothing is erased while updating; targets added
    // during the walk have a step count of zero.
    for (TargetActions& entry : m_targets) {
        if (entry.target && !entry.paused)
            stepTarget(entry, dt);
    }
    m_updating = false;
    purge();
}

void ActionManager::stepTarget(TargetActions& entry, float dt) {
    // Held so an action that removes (and so releases) its target can still finish its step.
    Node* target = entry.target;
    target->retain();
    for (size_t i = 0; i < entry.stepCount; ++i) {
        // Checked before each action, because the previous one may have removed or paused the
        // target.
        if (entry.target != target || entry.paused)
            break;
        // Read by index each time, since an action added during a step can reallocate the vector.
        Action* action = entry.actions[i];
        if (!action)
            continue;
        // Removal during the step drops the manager's reference; this one keeps the action alive
        // until step() has returned.
        action->retain();
        action->step(dt);
        // An action removed during its step was stopped by the removal.
        if (entry.actions[i] == action && action->isDone())
            removeAt(entry, i);
        action->release();
    }
    target->release();
}

void ActionManager::purge() {
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        std::vector<Action*>& actions = it->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        it->stepCount = 0;
        // A paused entry survives without actions so that the pause applies to later ones.
        const bool keep = it->target && (!actions.empty() || it->paused);
        if (keep) {
            ++it;
            continue;
        }
        // A null target means forgetTarget() has already taken it out of the index.
        if (it->target)
            m_index.erase(it->target);
        it = m_targets.erase(it);
    }
}

}  // namespace eng
