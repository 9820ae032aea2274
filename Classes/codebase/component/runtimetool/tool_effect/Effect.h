#pragma once
// The base of the tool effects: short animation scripts run on a tool's three pictures at one
// moment of the tool's life (registered, taken, in use, let go, clicked).

#include <functional>

#include "codebase/component/runtimetool/tool_core/RuntimeFactory.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {
class ActionInterval;
class FiniteTimeAction;
class Sprite;
}  // namespace eng

class Tool;

/// A stateless effect made by class name for one run. `execute` starts actions on the tool's
/// pictures; they run on after the effect object is gone. The base class only logs.
class Effect : public eng::Ref {
public:
    static void* createRuntime();
    static CreateDynamic Effectgd;

    Effect() = default;
    virtual bool init() { return true; }
    /// Runs the script on `tool`. `remote` is true when the touch hit no tool and drives the
    /// active tool.
    virtual void execute(Tool* tool, bool remote);

    // Pieces shared by the effect scripts.

    /// The parts of a tool an effect works on: the normal, select and use pictures and their
    /// saved origins.
    struct Parts {
        eng::Sprite* normal = nullptr;
        eng::Sprite* select = nullptr;
        eng::Sprite* use = nullptr;
        eng::Vec2 normalOrigin, selectOrigin, useOrigin;
    };
    static Parts partsOf(Tool* tool);

    /// The tool's current touch in the tool's own space; false without a touch.
    static bool touchPosition(Tool* tool, eng::Vec2* position);
    /// A call of `function` with the tool, keeping the tool alive until the call is dropped.
    static eng::FiniteTimeAction* callWithTool(Tool* tool, std::function<void(Tool*)> function);
    /// A call that releases the tool's action lock.
    static eng::FiniteTimeAction* unlockCall(Tool* tool);
    /// The held-tool wobble: to `degrees` in `quarter` seconds, to -`degrees` in twice that,
    /// back to 0 in `quarter`, forever.
    static eng::ActionInterval* wobbleForever(float degrees, float quarter);
    /// Lifts the select picture 20 points above its origin in 0.5 s, then wobbles it.
    static void liftSelectAndWobble(Tool* tool);
    /// A slow blink of period 2.2 s (down to opacity 25 and back), forever.
    static eng::ActionInterval* blinkForever();
    /// The position that puts the centre of `picture` on the centre of the tool.
    static eng::Vec2 centredOnTool(Tool* tool, eng::Sprite* picture);
    /// Turns the use picture to `degrees` in `duration`, moving it to the touch meanwhile when
    /// the tool has a touch.
    static void turnUseTowardTouch(Tool* tool, float duration, float degrees);

protected:
    ~Effect() override = default;
};

/// Declares an effect class registered under its own name.
#define DECLARE_TOOL_EFFECT(Name)                       \
    class Name : public Effect {                        \
    public:                                             \
        static void* createRuntime();                   \
        static CreateDynamic Name##gd;                  \
        void execute(Tool* tool, bool remote) override; \
    }
