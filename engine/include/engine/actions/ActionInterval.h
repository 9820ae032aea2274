#pragma once
// Actions that run over a duration: moves, rotations, scales, fades, jumps and their
// combinations (sequence, spawn, repeat).

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/RefVector.h"
#include "engine/core/Types.h"

namespace eng {

/// An action spread over `getDuration()` seconds. Each step adds the frame time and applies
/// `update(elapsed / duration)`; the step that reaches the duration (within a microsecond)
/// applies exactly 1 and ends the action. A zero duration ends on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    /// Negative durations are logged and treated as zero.
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Seconds run since the start.
    float getElapsed() const { return static_cast<float>(m_elapsed); }

protected:
    ActionInterval() = default;
    ~ActionInterval() override = default;

private:
    double m_elapsed = 0.0;
};

/// Moves the target by `delta` from where it is when started. Other position changes made
/// while it runs (another move, a jump) add up with it.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* reverse() const override;

    MoveBy() = default;

protected:
    ~MoveBy() override = default;

private:
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

/// Moves the target to `position`, ending exactly there.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    MoveTo() = default;

protected:
    ~MoveTo() override = default;

private:
    Vec2 m_start;
    Vec2 m_end;
};

/// Turns the target to `degrees` (clockwise) the short way: the turn is at most half a circle,
/// so the final rotation may be `degrees` plus or minus whole turns.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    RotateTo() = default;

protected:
    ~RotateTo() override = default;

private:
    float m_destination = 0.f;
    float m_start = 0.f;
    float m_end = 0.f;
};

/// Turns the target by `degrees` (clockwise) from its rotation when started.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* reverse() const override;

    RotateBy() = default;

protected:
    ~RotateBy() override = default;

private:
    float m_delta = 0.f;
    float m_start = 0.f;
};

/// Scales the target to the given x and y scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    ScaleTo() = default;

protected:
    ~ScaleTo() override = default;

    Vec2 m_start;
    Vec2 m_end;
};

/// Multiplies the target's scale by the given factors (the end scale is start times factor).
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    /// Scales by the inverse factors; zero factors cannot be reversed (logged, null).
    ScaleBy* reverse() const override;

    ScaleBy() = default;

protected:
    ~ScaleBy() override = default;

private:
    Vec2 m_factor;
};

/// Changes the target's opacity to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    FadeTo() = default;

protected:
    ~FadeTo() override = default;

private:
    uint8_t m_start = 255;
    uint8_t m_end = 255;
};

/// Fades the target to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn() = default;

protected:
    ~FadeIn() override = default;
};

/// Fades the target to zero opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut() = default;

protected:
    ~FadeOut() override = default;
};

/// Changes the target's colour to (r, g, b).
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    TintTo() = default;

protected:
    ~TintTo() override = default;

private:
    Color3B m_start;
    Color3B m_end;
};

/// Moves the target by `delta` while hopping `jumps` times, each hop rising `height` points
/// above the straight path. Adds up with other position changes, like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* reverse() const override;

    JumpBy() = default;

protected:
    ~JumpBy() override = default;

private:
    Vec2 m_delta;
    float m_height = 0.f;
    int m_jumps = 1;
    Vec2 m_start;
    Vec2 m_previous;
};

/// Jumps the target to `position` (see JumpBy), ending exactly there.
class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    JumpTo() = default;

protected:
    ~JumpTo() override = default;

private:
    Vec2 m_end;
    float m_height = 0.f;
    int m_jumps = 1;
    Vec2 m_start;
};

/// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override;
    DelayTime* reverse() const override;

    DelayTime() = default;

protected:
    ~DelayTime() override = default;
};

/// Runs actions one after another. An action whose start falls within a frame's time is
/// started in that frame, so an instant action after a delay runs on the frame that reaches
/// the delay's end. Null entries are logged and skipped.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    /// Progress must not go back past an action that has already ended.
    void update(float t) override;
    /// The reversed actions in reverse order; null when one of them cannot be reversed.
    Sequence* reverse() const override;

    Sequence() = default;

protected:
    ~Sequence() override = default;

private:
    RefVector<FiniteTimeAction> m_actions;
    std::vector<double> m_starts;
    size_t m_current = 0;
    bool m_currentStarted = false;
};

/// Runs actions together; it lasts as long as the longest, and each shorter one holds its end
/// state once done. Null entries are logged and skipped.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Spawn() = default;

protected:
    ~Spawn() override = default;

private:
    RefVector<FiniteTimeAction> m_actions;
    std::vector<bool> m_finished;
};

/// Runs an action `times` times in a row (restarting it from the target's state each time).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Repeat() = default;

protected:
    ~Repeat() override;

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 1;
    unsigned m_loopsDone = 0;
};

/// Runs an action again and again until removed; never done. Frame time past the end of one
/// run carries into the next.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return false; }

    RepeatForever() = default;

protected:
    ~RepeatForever() override;

private:
    ActionInterval* m_inner = nullptr;
};

}  // namespace eng
