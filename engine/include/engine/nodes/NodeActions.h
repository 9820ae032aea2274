#pragma once
// What a node asks of the action manager. Actions are built on nodes, so the node module names
// only this interface; the action manager implements it and the engine's services hand it out.

#include <cstddef>

namespace eng {

class Action;
class Node;

class NodeActions {
public:
    /// Starts `action` on `target`. `paused` applies when the target has no actions yet and
    /// was not paused before; otherwise the target keeps its state.
    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    /// Removes the target's first action with `tag`.
    virtual void removeActionByTag(int tag, Node* target) = 0;
    /// Removes every action of the target and forgets its paused state.
    virtual void removeAllActionsFromTarget(Node* target) = 0;
    /// The target's first action with `tag`, or null.
    virtual Action* getActionByTag(int tag, const Node* target) const = 0;
    virtual size_t getNumberOfRunningActionsInTarget(const Node* target) const = 0;
    /// A paused target's actions are not stepped. Pausing a target without actions makes its
    /// later actions start paused.
    virtual void pauseTarget(Node* target) = 0;
    virtual void resumeTarget(Node* target) = 0;

protected:
    ~NodeActions() = default;
};

}  // namespace eng
