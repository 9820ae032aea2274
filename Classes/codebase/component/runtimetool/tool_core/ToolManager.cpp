/*
 * Carries one touch at a time through a tool's use. toolTouchBegin picks the first hit tool, or
 * else the active one, raises it, runs its before effect and schedules the timed start; the use
 * then begins when that timer fires or when the finger has travelled far enough. On release
 * m_UsingStarted decides between an end of use and a click. The name tables turn effect and logic
 * names into the indexes tools keep, and RuntimeFactory makes the object from the name. The
 * manager must sit under a node before tools are registered or touches taken.
 */
#include "codebase/component/runtimetool/tool_core/ToolManager.h"

#include <algorithm>

#include "codebase/component/runtimetool/tool_core/RuntimeFactory.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_effect/Effect.h"
#include "codebase/component/runtimetool/tool_effect/OperateLogic.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace {
constexpr float kTimedStartSeconds = 0.3f;
// Compared with the length of the finger's path, not its distance from the start: 6 points out and
// 6 back make 12 and count as a drag.
constexpr float kDragTravel = 10.f;
constexpr const char* kTimedStartKey = "ToolManager.executeMoveEffect";
constexpr const char* kNotRegistered = "ToolManager 未注册...";

// Made on first use and kept to the end of the process.
ToolManager* s_Instance = nullptr;
}  // namespace

ToolManager* ToolManager::getInstance() {
    if (!s_Instance) {
        s_Instance = new ToolManager();
        s_Instance->init();
        s_Instance->setContentSize(eng::Director::getInstance()->getWinSize());
    }
    return s_Instance;
}

ToolManager::~ToolManager() = default;

void ToolManager::registerManager(eng::Node* node, int zOrder) {
    if (getParent()) {
        ENG_ASSERT(false, "ToolManager 已注册,要重新注册请先调用clear()");
        return;
    }
    if (!node) {
        eng::logWarn("ToolManager::registerManager: no node to register into");
        return;
    }
    node->addChild(this, zOrder);
    eng::EventListenerTouchOneByOne* listener = eng::createTouchListener(
        this, true, &ToolManager::toolTouchBegin, &ToolManager::toolTouchMove,
        &ToolManager::toolTouchEnd, &ToolManager::toolTouchCancel);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ToolManager::clear(bool clearTools) {
    // registerManager adds a new listener each time, so the old one has to go here.
    getEventDispatcher()->removeEventListenersForTarget(this);
    removeFromParent();
    if (clearTools)
        m_Tools.clear();
    m_ActiveTool = nullptr;
    m_CurrentTool = nullptr;
}

void ToolManager::clearToolfnCall() {
    m_ToolBeginCall = nullptr;
    m_ToolMoveCall = nullptr;
    m_ToolEndCall = nullptr;
    m_ToolClickCall = nullptr;
}

void ToolManager::resetForTests() {
    ToolManager* manager = s_Instance;
    if (!manager)
        return;
    manager->clear(true);
    manager->clearToolfnCall();
    // Taken off a scene that never ran its cleanup, the manager may still hold a timed start.
    manager->stopAllActions();
    manager->unscheduleAllCallbacks();
    for (std::vector<std::string>* table :
         {&manager->m_DefaultEffects, &manager->m_BeforeEffects, &manager->m_AfterEffects,
          &manager->m_UsingEffects, &manager->m_ClickEffects, &manager->m_Logics})
        table->clear();
    manager->m_MoveDistance = 0.f;
    manager->m_RemoteTouch = false;
    manager->m_UsingStarted = false;
    manager->m_InUse = true;
    manager->m_UseBegun = false;
    manager->m_MaxZOrder = 0;
    manager->m_SavedZOrder = 0;
}

void ToolManager::registerTool(Tool* tool) {
    // Registration must follow registerManager: a tool offered earlier is dropped, without its
    // logic or default effect, and has to be offered again.
    if (!getParent()) {
        eng::logDebug("%s", kNotRegistered);
        return;
    }
    if (!tool || m_Tools.contains(tool))
        return;
    m_Tools.pushBack(tool);
    tool->refreshLogic(tool->m_LogicIndex);
    executeEffect(tool, tool->m_DefaultEffectIndex, m_DefaultEffects, false);
    // Raised here and lowered only by resetForTests. toolTouchBegin lifts the touched tool to this
    // value plus one, above the z-orders tools had when they were registered.
    m_MaxZOrder = std::max(m_MaxZOrder, tool->getLocalZOrder());
}

int ToolManager::addDefaultEffect(const std::string& name) {
    return addName(m_DefaultEffects, name);
}

int ToolManager::addBeforeEffect(const std::string& name) {
    return addName(m_BeforeEffects, name);
}

int ToolManager::addUsingEffect(const std::string& name) {
    return addName(m_UsingEffects, name);
}

int ToolManager::addAfterEffect(const std::string& name) {
    return addName(m_AfterEffects, name);
}

int ToolManager::addClickEffect(const std::string& name) {
    return addName(m_ClickEffects, name);
}

int ToolManager::addLogic(const std::string& name) {
    return addName(m_Logics, name);
}

int ToolManager::isContain(const std::vector<std::string>& table, const std::string& name) const {
    auto found = std::find(table.begin(), table.end(), name);
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

// Names are appended and never reordered here, so an index a tool holds keeps its meaning. With
// "none" at 0 and "A" at 1, adding "A" again returns 1 and adding "B" returns 2.
int ToolManager::addName(std::vector<std::string>& table, const std::string& name) {
    const int index = isContain(table, name);
    if (index >= 0)
        return index;
    table.push_back(name);
    return static_cast<int>(table.size()) - 1;
}

OperateLogic* ToolManager::getLogic(int index) {
    if (index < 0 || index >= static_cast<int>(m_Logics.size())) {
        eng::logDebug("无效的逻辑处理下标:%d", index);
        return nullptr;
    }
    const std::string& name = m_Logics[index];
    // An empty name stands for a tool without logic, so it gives null with no log line.
    if (name.empty())
        return nullptr;
    // The cast is unchecked, so a name in the logic table must belong to an OperateLogic class.
    return static_cast<OperateLogic*>(RuntimeFactory::getInstance()->getRuntimeByName(name));
}

void ToolManager::executeEffect(Tool* tool, int index, const std::vector<std::string>& table,
                                bool flag) {
    if (index < 0 || index >= static_cast<int>(table.size())) {
        eng::logDebug("无效的效果下标:%d", index);
        return;
    }
    const std::string& name = table[index];
    if (name == "none") {
        eng::logDebug("无效果");
        return;
    }
    if (!tool || tool->isActionLock())
        return;
    auto* effect = static_cast<Effect*>(RuntimeFactory::getInstance()->getRuntimeByName(name));
    if (!effect) {
        eng::logDebug("没有找到名为%s的效果", name.c_str());
        return;
    }
    effect->execute(tool, flag);
}

void ToolManager::enterActive(Tool* tool) {
    m_ActiveTool = tool;
}

// Both pointers are cleared before the logic and effect run, so code they call already finds no
// active tool. When this happens inside a touch on the same tool, the later callWithCurrent calls
// of that touch do nothing.
void ToolManager::exitActive() {
    Tool* tool = m_ActiveTool;
    if (m_CurrentTool == tool)
        m_CurrentTool = nullptr;
    m_ActiveTool = nullptr;
    if (!tool)
        return;
    // Keeps the tool alive through the logic and effect, which may drop other references to it.
    const eng::RefPtr<Tool> hold(tool);
    tool->executeLogicUp();
    executeEffect(tool, tool->m_AfterEffectIndex, m_AfterEffects, m_RemoteTouch);
}

bool ToolManager::isActive(Tool* tool) const {
    return tool && m_ActiveTool == tool;
}

void ToolManager::toolEnterUse() {
    m_InUse = true;
}

// m_CurrentTool is kept on purpose: toolEnterUse only has to set m_InUse again for the same finger
// to go on with the same tool. Until then moves and the release are ignored.
void ToolManager::toolExitUse() {
    m_InUse = false;
    Tool* tool = m_CurrentTool;
    if (!tool)
        return;
    const eng::RefPtr<Tool> hold(tool);
    tool->setLocalZOrder(m_SavedZOrder);
    executeEffect(tool, tool->m_AfterEffectIndex, m_AfterEffects, m_RemoteTouch);
    tool->setActionLock(false);
}

void ToolManager::delayToExecuteMoveEffect() {
    m_UsingStarted = false;
    scheduleOnce([this](float dt) { executeMoveEffect(dt); }, kTimedStartSeconds, kTimedStartKey);
}

// Also marks the use as started, so a release from here on ends a use rather than counting as a
// click.
void ToolManager::stopExecuteMoveEffect() {
    unschedule(kTimedStartKey);
    m_UsingStarted = true;
}

void ToolManager::executeMoveEffect(float) {
    // The timer can fire with no current tool, for instance after toolTouchCancel, which leaves it
    // scheduled.
    if (!m_CurrentTool)
        return;
    m_UsingStarted = true;
    startUse(false);
}

void ToolManager::startUse(bool callbackFirst) {
    // A finger that rests for the timed start and then travels far meets both starts; the
    // use begins once, so logics, effects and the scene see one begin per touch.
    if (m_UseBegun)
        return;
    m_UseBegun = true;
    const eng::RefPtr<Tool> hold(m_CurrentTool);
    m_CurrentTool->executeLogicDown();
    // The drag start reports to the scene before the effect, the timed start after it. Both steps
    // read m_CurrentTool afresh, so if the logic or the first step clears it, the rest is skipped.
    if (callbackFirst) {
        callWithCurrent(m_ToolBeginCall);
        runUsingEffect();
    } else {
        runUsingEffect();
        callWithCurrent(m_ToolBeginCall);
    }
}

void ToolManager::runUsingEffect() {
    if (m_CurrentTool)
        executeEffect(m_CurrentTool, m_CurrentTool->m_UsingEffectIndex, m_UsingEffects,
                      m_RemoteTouch);
}

void ToolManager::callWithCurrent(const ToolCall& call) {
    if (call && m_CurrentTool)
        call(m_CurrentTool);
}

bool ToolManager::toolTouchBegin(eng::Touch* touch, eng::Event* event) {
    if (!getParent()) {
        eng::logDebug("%s", kNotRegistered);
        return false;
    }
    if (m_Tools.empty() || !touch)
        return false;
    m_CurrentTool = nullptr;
    for (Tool* tool : m_Tools) {
        if (tool->toolTouchBegin(touch, event)) {
            m_CurrentTool = tool;
            break;
        }
    }
    m_UsingStarted = false;
    m_RemoteTouch = false;
    m_UseBegun = false;
    // Touching another tool gives up the one still picked up. It receives this touch first, then
    // its logic ends; m_RemoteTouch is still false, so its after effect runs as a direct one.
    if (m_CurrentTool && m_ActiveTool && m_CurrentTool != m_ActiveTool) {
        m_ActiveTool->setTouch(touch);
        exitActive();
    }
    // A touch that hits no tool still drives the active one, and the effects of this touch get the
    // remote flag.
    if (!m_CurrentTool && m_ActiveTool) {
        m_RemoteTouch = true;
        m_CurrentTool = m_ActiveTool;
    }
    if (!m_CurrentTool)
        return false;

    Tool* tool = m_CurrentTool;
    const eng::RefPtr<Tool> hold(tool);
    m_MoveDistance = 0.f;
    m_InUse = true;
    // Saved before the tool is raised; the release, a cancel or toolExitUse puts it back.
    m_SavedZOrder = tool->getLocalZOrder();
    tool->setLocalZOrder(m_MaxZOrder + 1);
    tool->setTouch(touch);
    executeEffect(tool, tool->m_BeforeEffectIndex, m_BeforeEffects, m_RemoteTouch);
    delayToExecuteMoveEffect();
    return true;
}

void ToolManager::toolTouchMove(eng::Touch* touch, eng::Event* event) {
    if (!m_CurrentTool || !m_InUse || !touch)
        return;
    Tool* tool = m_CurrentTool;
    const eng::RefPtr<Tool> hold(tool);
    // Moves reach the tool only once the path is longer than kDragTravel. After steps of 6 and 5
    // the sum is 11: the second step starts the use, and the third is the first one passed on.
    if (m_MoveDistance > kDragTravel) {
        tool->toolTouchMove(touch, event);
        tool->executeLogicMove(touch);
        callWithCurrent(m_ToolMoveCall);
        return;
    }
    m_MoveDistance += touch->getDelta().length();
    if (m_MoveDistance > kDragTravel) {
        // Cancels the timer so it cannot fire later in the drag. If it has already fired, startUse
        // returns at once and the begin callback is not repeated.
        stopExecuteMoveEffect();
        startUse(true);
    }
}

void ToolManager::toolTouchEnd(eng::Touch* touch, eng::Event* event) {
    m_MoveDistance = 0.f;
    // After toolExitUse the release is ignored, since the after effect has already run. The
    // pointer left behind is reset by the next toolTouchBegin.
    if (!m_CurrentTool || !m_InUse)
        return;
    Tool* tool = m_CurrentTool;
    const eng::RefPtr<Tool> hold(tool);
    tool->setLocalZOrder(m_SavedZOrder);
    tool->toolTouchEnd(touch, event);
    if (m_UsingStarted) {
        tool->executeLogicUp();
        executeEffect(tool, tool->m_AfterEffectIndex, m_AfterEffects, m_RemoteTouch);
        callWithCurrent(m_ToolEndCall);
    } else {
        stopExecuteMoveEffect();
        tool->executeLogicClick();
        callWithCurrent(m_ToolClickCall);
        // The click logic or the scene's callback may have called clear or exitActive; the click
        // effect is then left out.
        if (m_CurrentTool)
            executeEffect(tool, tool->m_ClickEffectIndex, m_ClickEffects, m_RemoteTouch);
    }
    m_CurrentTool = nullptr;
}

// A cancel is never a click: even before the use has started it ends the logic, runs the after
// effect and calls the end callback.
void ToolManager::toolTouchCancel(eng::Touch* touch, eng::Event* event) {
    m_MoveDistance = 0.f;
    if (!m_CurrentTool || !m_InUse)
        return;
    Tool* tool = m_CurrentTool;
    const eng::RefPtr<Tool> hold(tool);
    tool->executeLogicUp();
    tool->setLocalZOrder(m_SavedZOrder);
    tool->toolTouchEnd(touch, event);
    executeEffect(tool, tool->m_AfterEffectIndex, m_AfterEffects, m_RemoteTouch);
    callWithCurrent(m_ToolEndCall);
    m_CurrentTool = nullptr;
}
