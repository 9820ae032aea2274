#pragma once
// The base of everything a node can run over time: moves, fades, sequences, animations.

#include "engine/core/Ref.h"

namespace eng {

class Node;

/// Something that changes a node over time. The action manager calls `startWithTarget` when
/// the action is run, `step` every frame until `isDone`, then `stop`; removing the action
/// calls `stop` too. An action runs on one target at a time.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// Binds the action to `target` and captures the start state; also restarts a finished
    /// action.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is removed, possibly from inside its own update
    /// (a callback that stops its node's actions); clears the target, and an action whose
    /// target is cleared during its update must return without touching it.
    virtual void stop();
    /// Advances by `dt` seconds of frame time.
    virtual void step(float dt) = 0;
    /// Applies the state at progress `t` (0 at the start, 1 at the end).
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    ~Action() override = default;

    /// Not retained: the action manager keeps the target alive while the action runs.
    Node* m_target = nullptr;

private:
    int m_tag = INVALID_TAG;
};

/// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    /// A new action that undoes this one from its end state, or null (logged) where reversing
    /// is not supported.
    virtual FiniteTimeAction* reverse() const;

protected:
    FiniteTimeAction() = default;
    ~FiniteTimeAction() override = default;

    float m_duration = 0.f;
};

}  // namespace eng
