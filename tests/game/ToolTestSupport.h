#pragma once
// A logic and effects that only write down what the tool manager and the tools ask of them,
// registered by name like the real classes, and a scene with the manager registered in it.

#include <string>
#include <utility>
#include <vector>

#include "GameTestSupport.h"
#include "codebase/component/runtimetool/tool_core/RuntimeFactory.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_effect/Effect.h"
#include "codebase/component/runtimetool/tool_effect/OperateLogic.h"
#include "engine/core/Log.h"
#include "engine/nodes/Scene.h"
#include "support/LogCapture.h"

namespace tool_test {

const std::string kPictures = std::string(SALON_TEST_FIXTURES_DIR) + "/tool_core/";

/// One thing a logic, effect or scene callback was asked to do.
struct Call {
    Call(std::string what_, Tool* tool_ = nullptr, eng::Vec2 a_ = {}, eng::Vec2 b_ = {},
         bool remote_ = false)
        : what(std::move(what_)), tool(tool_), a(a_), b(b_), remote(remote_) {}

    std::string what;
    Tool* tool = nullptr;
    eng::Vec2 a, b;
    bool remote = false;
};

inline std::vector<Call>& calls() {
    static std::vector<Call> s_calls;
    return s_calls;
}

/// The names of the calls in order, for comparing whole sequences.
inline std::vector<std::string> callNames() {
    std::vector<std::string> names;
    for (const Call& call : calls())
        names.push_back(call.what);
    return names;
}

class RecordingLogic : public OperateLogic {
public:
    static void* createRuntime() { return eng::createWithInit<RecordingLogic>(); }
    void touchDown(const eng::Vec2& point) override { calls().push_back({"down", m_Tool, point}); }
    void touchMove(const eng::Vec2& from, const eng::Vec2& to) override {
        calls().push_back({"move", m_Tool, from, to});
    }
    void touchEnd(const eng::Vec2& point) override { calls().push_back({"up", m_Tool, point}); }
    void touchClick(const eng::Vec2& point) override {
        calls().push_back({"click", m_Tool, point});
    }
};
inline CreateDynamic s_RecordingLogicgd("ToolTest_Logic", &RecordingLogic::createRuntime);

/// An effect that notes "<phase> effect" with its tool and remote flag.
template <int Phase>
class RecordingEffect : public Effect {
public:
    static constexpr const char* kPhases[] = {"default", "before", "using", "after", "click"};
    static void* createRuntime() { return eng::createWithInit<RecordingEffect>(); }
    void execute(Tool* tool, bool remote) override {
        calls().push_back({std::string(kPhases[Phase]) + " effect", tool, {}, {}, remote});
    }
};
inline CreateDynamic s_DefaultEffectgd("ToolTest_Default", &RecordingEffect<0>::createRuntime);
inline CreateDynamic s_BeforeEffectgd("ToolTest_Before", &RecordingEffect<1>::createRuntime);
inline CreateDynamic s_UsingEffectgd("ToolTest_Using", &RecordingEffect<2>::createRuntime);
inline CreateDynamic s_AfterEffectgd("ToolTest_After", &RecordingEffect<3>::createRuntime);
inline CreateDynamic s_ClickEffectgd("ToolTest_Click", &RecordingEffect<4>::createRuntime);

/// A using effect for a tool that stays in the hand: it makes a tool active, and a direct
/// touch on the active tool gives it up.
class HoldEffect : public Effect {
public:
    static void* createRuntime() { return eng::createWithInit<HoldEffect>(); }
    void execute(Tool* tool, bool remote) override {
        calls().push_back({"hold effect", tool, {}, {}, remote});
        ToolManager* manager = ToolManager::getInstance();
        if (!manager->isActive(tool))
            manager->enterActive(tool);
        else if (!remote)
            manager->exitActive();
    }
};
inline CreateDynamic s_HoldEffectgd("ToolTest_Hold", &HoldEffect::createRuntime);

/// A running scene holding a content node with the tool manager registered in it at z 49, and
/// every log line kept.
class ToolSceneTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!view)
            return;
        calls().clear();
        logs.start();
        scene = eng::Scene::create();
        content = eng::Node::create();
        scene->addChild(content, 50);
        director->runWithScene(scene);
        manager->registerManager(content, 49);
        frames(1);
    }
    /// A tool of the fixture pictures at `position` in the content node, using the recording
    /// logic and effects (the using effect named `usingEffect`).
    Tool* makeTool(const eng::Vec2& position, const std::string& usingEffect = "ToolTest_Using") {
        Tool* tool =
            Tool::create(kPictures + "normal.png", kPictures + "select.png", kPictures + "use.png");
        tool->setPosition(position);
        tool->m_DefaultEffectIndex = manager->addDefaultEffect("ToolTest_Default");
        tool->m_BeforeEffectIndex = manager->addBeforeEffect("ToolTest_Before");
        tool->m_UsingEffectIndex = manager->addUsingEffect(usingEffect);
        tool->m_AfterEffectIndex = manager->addAfterEffect("ToolTest_After");
        tool->m_ClickEffectIndex = manager->addClickEffect("ToolTest_Click");
        tool->m_LogicIndex = manager->addLogic("ToolTest_Logic");
        content->addChild(tool);
        return tool;
    }
    bool logged(const std::string& line) const { return logs.contains(line); }
    // Touches in design points (y up); the view takes frame pixels from the top.
    void press(const eng::Vec2& p) { view->handleTouchBegin(0, p.x, 960 - p.y); }
    void moveTo(const eng::Vec2& p) { view->handleTouchMove(0, p.x, 960 - p.y); }
    void release(const eng::Vec2& p) { view->handleTouchEnd(0, p.x, 960 - p.y); }
    void cancel(const eng::Vec2& p) { view->handleTouchCancel(0, p.x, 960 - p.y); }

    ToolManager* manager = ToolManager::getInstance();
    eng::Scene* scene = nullptr;
    eng::Node* content = nullptr;
    eng::test::LogCapture logs{false};
};

}  // namespace tool_test
