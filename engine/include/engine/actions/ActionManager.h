#pragma once
// Steps every running action once per frame.

#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/nodes/NodeActions.h"

namespace eng {

/// Holds the running actions (retained) of every node and steps them each frame, targets in
/// the order they first got an action, each target's actions in the order they were added.
/// Actions and targets may be added, removed or destroyed from inside a running action (a
/// callback that stops its own node's actions or removes the node is safe); an action added
/// during `update` gets its first step in the next one. A finished or removed action is
/// stopped and released.
class ActionManager : public Ref, public NodeActions {
public:
    ActionManager() = default;

    void addAction(Action* action, Node* target, bool paused) override;
    void removeActionByTag(int tag, Node* target) override;
    void removeAllActionsFromTarget(Node* target) override;
    /// Removes every action of every target.
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const override;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const override;
    /// Running actions, and targets with actions or a remembered pause: for checks that play
    /// leaves none behind.
    size_t getActionCount() const;
    size_t getTargetCount() const { return m_index.size(); }
    void pauseTarget(Node* target) override;
    void resumeTarget(Node* target) override;
    /// Steps every action of every unpaused target by `dt` seconds.
    void update(float dt);

protected:
    ~ActionManager() override;

private:
    struct TargetActions {
        Node* target = nullptr;  // null once removed during an update
        /// Retained; an entry removed during an update is null until the purge.
        std::vector<Action*> actions;
        /// How many leading entries the current update steps (those present when it began).
        size_t stepCount = 0;
        bool paused = false;
    };
    using TargetList = std::list<TargetActions>;

    TargetActions* find(const Node* target);
    const TargetActions* find(const Node* target) const;
    /// The target's entry, added with `paused` when missing.
    TargetActions& findOrAdd(Node* target, bool paused);
    void stepTarget(TargetActions& entry, float dt);
    void removeAt(TargetActions& entry, size_t index);
    void forgetTarget(TargetList::iterator it);
    void purge();

    TargetList m_targets;
    std::unordered_map<const Node*, TargetList::iterator> m_index;
    bool m_updating = false;
};

}  // namespace eng
