#pragma once
// The one object that turns touches into tool use: it finds the touched tool, tells a click
// from a drag, starts and ends the use, runs the tool's effect for each phase, drives the
// tool's logic and reports to the scene through callbacks.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/nodes/Node.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class OperateLogic;
class Tool;

/// The process-wide tool manager, a node that a tool scene adds to its content layer. It gets
/// touches from its own listener (touches outside the shelf) and from the tool shelf.
class ToolManager : public eng::Node {
public:
    using ToolCall = std::function<void(Tool*)>;

    /// A callback that calls `hook` on `layer` while the layer lives and does nothing after:
    /// the manager outlives every scene that sets its callbacks.
    template <class Layer>
    static ToolCall callWhileAlive(Layer* layer, void (Layer::*hook)(Tool*)) {
        return [layer = eng::WeakRef<Layer>(layer), hook](Tool* tool) {
            if (Layer* living = layer.get())
                (living->*hook)(tool);
        };
    }

    /// The manager, created on first use with the window's size; it lives to the end.
    static ToolManager* getInstance();

    /// Adds the manager to `node` at `zOrder` with a swallowing one-by-one touch listener. The
    /// manager must not be registered already (call `clear` first).
    void registerManager(eng::Node* node, int zOrder);
    /// Removes the listener and takes the manager off its parent (stopping the timed start);
    /// empties the tool list when `clearTools`; always forgets the active and current tool.
    /// The name tables, callbacks and highest z-order stay.
    void clear(bool clearTools);
    /// Empties the four scene callbacks.
    void clearToolfnCall();
    /// Once the manager exists: `clear(true)` and `clearToolfnCall`, and it also forgets the
    /// name tables, the highest z-order and the state of the last touch, as first made. The
    /// game keeps its tables for the whole run; tests call this between cases.
    static void resetForTests();

    /// Appends a new tool, creates its logic and runs its default effect. Ignored for a tool
    /// already registered, and (after a log line) while the manager is not registered.
    void registerTool(Tool* tool);
    /// Each returns the index of `name` in its table, appending it when new.
    int addDefaultEffect(const std::string& name);
    int addBeforeEffect(const std::string& name);
    int addUsingEffect(const std::string& name);
    int addAfterEffect(const std::string& name);
    int addClickEffect(const std::string& name);
    int addLogic(const std::string& name);
    /// The index of the first entry of `table` equal to `name`, or -1.
    int isContain(const std::vector<std::string>& table, const std::string& name) const;
    /// A new logic object of the class named at `index` of the logic table (autoreleased), or
    /// null for a bad index (logged), an empty or an unregistered name.
    OperateLogic* getLogic(int index);
    /// Runs a new effect of the class named at `index` of `table` on `tool` with `flag` as its
    /// remote flag. Nothing for a bad index, "none", an unknown name (each logged) or a locked
    /// tool.
    void executeEffect(Tool* tool, int index, const std::vector<std::string>& table, bool flag);

    /// Makes `tool` the tool that stays picked up between touches.
    void enterActive(Tool* tool);
    /// Gives the active tool up: its logic ends and its after effect runs.
    void exitActive();
    bool isActive(Tool* tool) const;
    /// The current tool takes moves and the release again.
    void toolEnterUse();
    /// Drops the current tool while the shelf scrolls: restores its z-order, runs its after
    /// effect and clears its action lock.
    void toolExitUse();
    /// Schedules the timed start of use 0.3 s from now.
    void delayToExecuteMoveEffect();
    /// Cancels the timed start.
    void stopExecuteMoveEffect();
    /// The timed start of use.
    void executeMoveEffect(float dt);

    /// Takes the touch when it hits a registered tool (first in registration order) or when an
    /// active tool exists.
    bool toolTouchBegin(eng::Touch* touch, eng::Event* event);
    void toolTouchMove(eng::Touch* touch, eng::Event* event);
    void toolTouchEnd(eng::Touch* touch, eng::Event* event);
    void toolTouchCancel(eng::Touch* touch, eng::Event* event);

    ToolCall m_ToolBeginCall;
    ToolCall m_ToolMoveCall;
    ToolCall m_ToolEndCall;
    ToolCall m_ToolClickCall;
    float m_MoveDistance = 0.f;
    bool m_RemoteTouch = false;
    bool m_UsingStarted = false;
    bool m_InUse = true;
    eng::RefVector<Tool> m_Tools;
    Tool* m_ActiveTool = nullptr;
    Tool* m_CurrentTool = nullptr;
    std::vector<std::string> m_DefaultEffects;
    std::vector<std::string> m_BeforeEffects;
    std::vector<std::string> m_AfterEffects;
    std::vector<std::string> m_UsingEffects;
    std::vector<std::string> m_ClickEffects;
    std::vector<std::string> m_Logics;
    int m_MaxZOrder = 0;
    int m_SavedZOrder = 0;

    ToolManager() = default;

protected:
    ~ToolManager() override;

private:
    /// Starts the use of the current tool once per touch: logic down, using effect and begin
    /// callback, in the order the caller asks for.
    void startUse(bool callbackFirst);
    void runUsingEffect();
    void callWithCurrent(const ToolCall& call);
    /// Index of `name` in `table`, appended when new.
    int addName(std::vector<std::string>& table, const std::string& name);

    /// True once the use of the current touch's tool has begun (timed or by distance).
    bool m_UseBegun = false;
};
