#pragma once
// Actions that happen at once: visibility, placement, removal and callbacks.

#include <functional>

#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

/// An action of zero duration: its first step applies it and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }

protected:
    ActionInstant() = default;
    ~ActionInstant() override = default;

private:
    bool m_done = false;
};

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;

    Show() = default;

protected:
    ~Show() override = default;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;

    Hide() = default;

protected:
    ~Hide() override = default;
};

/// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float t) override;

    ToggleVisibility() = default;

protected:
    ~ToggleVisibility() override = default;
};

/// Removes the target from its parent, with cleanup (actions and callbacks stopped) unless
/// told otherwise.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;

    RemoveSelf() = default;

protected:
    ~RemoveSelf() override = default;

private:
    bool m_cleanup = true;
};

/// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float t) override;

    Place() = default;

protected:
    ~Place() override = default;

private:
    Vec2 m_position;
};

/// Calls a function. An empty function is logged at creation and fails it (null).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    void update(float t) override;

    CallFunc() = default;

protected:
    ~CallFunc() override = default;

private:
    std::function<void()> m_function;
};

/// Calls a function with the target. An empty function is logged at creation and fails it
/// (null).
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);
    void update(float t) override;

    CallFuncN() = default;

protected:
    ~CallFuncN() override = default;

private:
    std::function<void(Node*)> m_function;
};

}  // namespace eng
