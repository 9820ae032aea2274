// Operate logics on a small model armature: registry, sound-free base behaviour (particle),
// target areas, the events of a drag through the tool manager, bubbles, the shower's timer and
// painting on bones, all on the virtual clock.

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "codebase/component/runtimetool/tool_core/RuntimeFactory.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolBean.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_effect/OperateLogic.h"
#include "codebase/component/scribble/ScribbleArmatureNode.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// One step of the virtual clock. Time passes in these tests only when advance() feeds such steps
// to the scheduler, so waits are whole frames: 0.05 s is 3 steps, 0.3 s is 18.
constexpr float kFrame = 1.f / 60.f;
const std::string kFixtures = std::string(SALON_TEST_FIXTURES_DIR) + "/logics";

// The model "logic_model" (bones spot_1 and spot_2 with overlapping 20 x 20 pictures centred at
// (100, 100) and (110, 110), hair 40 x 40 at (300, 300) whose left half is transparent, face and
// two eyes 40 x 40) in a host node of a running scene. Every logic event is recorded.
class OperateLogicTest : public game_test::GameStateTest {
protected:
    // GTEST_SKIP and the ASSERT macros return from this function alone. A derived SetUp carries on
    // after it and must check for itself that the scene exists. The test body is not run after a
    // skip, but TearDown still is.
    void SetUp() override {
        GameStateTest::SetUp();
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        // The root must be set before the model is loaded, because the model and the pictures in
        // the rows below are named by relative paths.
        FileUtils::getInstance()->setResourceRoot(kFixtures);
        log.start();
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("model.ExportJson"));
        scene = Scene::create();
        director->runWithScene(scene);
        host = Node::create();
        scene->addChild(host);
        model = Armature::create("logic_model");
        ASSERT_NE(model, nullptr);
        host->addChild(model);
        for (const char* name :
             {LogicEvent::kBegin, LogicEvent::kMove, LogicEvent::kDone, LogicEvent::kClick}) {
            // Each event becomes one string, "logic_done:spot_1" for instance, so a test can
            // compare names and order in a single vector. The sending tool goes into a parallel
            // list.
            director->getEventDispatcher()->addCustomEventListener(name, [this](EventCustom* e) {
                auto* data = static_cast<LogicData*>(e->getUserData());
                events.push_back(e->getEventName() + ":" + data->name);
                senders.push_back(data->tool);
            });
        }
    }
    // Gives back the one reference make() took on each logic, while the base fixture's state still
    // stands. After a skipped SetUp the list is empty and the loop does nothing.
    void TearDown() override {
        for (OperateLogic* logic : logics)
            logic->release();
        GameStateTest::TearDown();
    }

    // A logic made by name with a row on the model (or on `target`), kept for the test.
    template <class T>
    T* make(const std::string& kind, const std::string& bone, const std::string& targetPath = "",
            const std::string& brushPath = "", Node* target = nullptr) {
        // Both casts are static, so nothing checks that T fits the class named by kind. The caller
        // has to pass a matching pair, or a base class such as OperateLogic.
        auto* logic =
            static_cast<OperateLogic*>(RuntimeFactory::getInstance()->getRuntimeByName(kind));
        EXPECT_NE(logic, nullptr) << kind;
        logic->retain();
        logics.push_back(logic);
        // The host has to be known before the row is set, since setData() may already put nodes
        // into it, as the particle test shows. The tool is null here; only LogicDragTest works
        // with a real one.
        logic->setToolAndNode(nullptr, host);
        ToolBean* bean = ToolBean::create();
        // Without an explicit target the row points at the model. Tests pass host, or set a bean
        // of their own, to see how a logic takes a target that is no armature.
        bean->m_Target = target ? target : model;
        bean->boneName = bone;
        bean->targetPath = targetPath;
        bean->brushPath = brushPath;
        logic->setData(bean);
        return static_cast<T*>(logic);
    }
    // Adding 0.5 before the cast rounds to the nearest frame count. Without it a quotient landing
    // just under 3 for 0.05 s would be cut to 2 steps, and timers would fire one frame late.
    void advance(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
            director->getScheduler()->update(kFrame);
    }
    // Looked up anew on each call, because a painting logic swaps the bone's picture for its
    // canvas and a kept pointer would go stale.
    Node* display(const std::string& bone) const {
        return model->getBone(bone)->getDisplayRenderNode();
    }
    // The canvas pixel at (x, y) counted from the bottom left.
    static Color4B canvasPixel(ScribbleArmatureNode* canvas, int x, int y) {
        std::unique_ptr<Image> image = canvas->getCanvas()->newImage();
        return image->getPixel(x, image->getHeight() - 1 - y);
    }

    Director* director = Director::getInstance();
    // Stays null when SetUp skips before building the scene; LogicDragTest relies on that.
    Scene* scene = nullptr;
    Node* host = nullptr;
    Armature* model = nullptr;
    // Holds one reference per logic, so a logic outlives the autorelease pool until TearDown.
    std::vector<OperateLogic*> logics;
    // Collects from all logics of a test together. Tests with several phases clear it between
    // them, otherwise the later comparison would include the earlier events.
    std::vector<std::string> events;
    std::vector<Tool*> senders;
    eng::test::LogCapture log{false};
};

using OperateLogicRegistryTest = game_test::GameStateTest;

// Runs on the plain game state fixture, so unlike the tests below it needs neither a GL context
// nor the model.
TEST_F(OperateLogicRegistryTest, EveryLogicIsMadeByItsClassNameAsANewObject) {
    const char* const names[] = {"OperateLogic", "OperateLogic_rect", "Logic_1",      "Logic_2",
                                 "Logic_3",      "Logic_4",           "Logic_5",      "Logic_6",
                                 "Logic_7",      "Logic_8",           "Logic_9",      "Logic_10",
                                 "Logic_11",     "Logic_12",          "Logic_MakeUp", "Logic_1_ext",
                                 "Logic_2_ext",  "Logic_5_ext"};
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    for (const char* name : names) {
        auto* first = static_cast<OperateLogic*>(factory->getRuntimeByName(name));
        ASSERT_NE(first, nullptr) << name;
        // The first object is still waiting in the pool at this point, so a different pointer
        // proves a second object and not a reused address.
        EXPECT_NE(factory->getRuntimeByName(name), first) << name;
        EXPECT_TRUE(first->getResults().empty());
    }
    // Names are matched by case: "Logic_7" is registered, "logic_7" gives null.
    EXPECT_EQ(factory->getRuntimeByName("logic_7"), nullptr);
    AutoreleasePool::getInstance()->drain();
}

TEST_F(OperateLogicTest, ARowsParticleIsReplacedNotAddedAndShowsOnlyWhileInUse) {
    auto* logic = make<OperateLogic>("OperateLogic", "");
    EXPECT_EQ(logic->getParticle(), nullptr) << "an empty particle path makes none";
    ToolBean* bean = ToolBean::create();
    bean->particle = std::string(SALON_TEST_FIXTURES_DIR) + "/particles/gravity.plist";
    // The same row is set twice on purpose. If setData() added a particle without dropping the
    // earlier one, the count below would be 2.
    logic->setData(bean);
    logic->setData(bean);
    int particles = 0;
    // The host also holds the model, so only children that really are particle systems are
    // counted; each comparison adds 0 or 1.
    for (Node* child : host->getChildren())
        particles += dynamic_cast<ParticleSystem*>(child) != nullptr;
    EXPECT_EQ(particles, 1);
    ParticleSystem* particle = logic->getParticle();
    ASSERT_NE(particle, nullptr);
    EXPECT_FALSE(particle->isVisible());
    logic->touchClick(Vec2(5, 5));
    EXPECT_FALSE(particle->isVisible()) << "a tap leaves the particle alone";
    logic->touchDown(Vec2(5, 5));
    EXPECT_TRUE(particle->isVisible());
    logic->touchEnd(Vec2(5, 5));
    EXPECT_FALSE(particle->isVisible());
    // On release the particle is not only hidden but also parked off at (-100, -100).
    EXPECT_EQ(particle->getPosition(), Vec2(-100, -100));

    Node* node = Node::create();
    // Adding the same node twice must leave one entry, so the result list behaves like a set.
    logic->addResult(node);
    logic->addResult(node);
    EXPECT_EQ(logic->getResults().size(), 1u);
}

// A point and the area name isInRect() should give for it; "no_rect" is the answer for a point in
// none of the areas.
struct AreaCase {
    Vec2 point;
    const char* area;
};

// "spot" is contained in spot_1 and spot_2, so both become areas. A 20 x 20 picture centred at
// (100, 100) gives the rectangle from 90 to 110, and the second one spans 100 to 120.
TEST_F(OperateLogicTest, AreasAreTheBonePicturesWhoseNamesContainTheRowsBoneName) {
    auto* logic = make<OperateLogic_rect>("OperateLogic_rect", "spot");
    ASSERT_EQ(logic->getRects().size(), 2u);
    EXPECT_EQ(logic->getRects().at("spot_1"), Rect(90, 90, 20, 20));
    // Edges belong to the area: (90, 90) and (120, 120) hit, (121, 120) misses. (105, 105) lies in
    // both and goes to spot_1. (300, 300) is on the hair, whose name does not match.
    const AreaCase cases[] = {
        {{95, 95}, "spot_1"},   {{90, 90}, "spot_1"},    {{105, 105}, "spot_1"},
        {{115, 115}, "spot_2"}, {{120, 120}, "spot_2"},  {{121, 120}, "no_rect"},
        {{0, 0}, "no_rect"},    {{300, 300}, "no_rect"},
    };
    for (const AreaCase& c : cases)
        EXPECT_EQ(logic->isInRect(c.point), c.area) << c.point.x << ", " << c.point.y;

    // Every name contains the empty string, so an empty bone name selects all six bones of the
    // model, while a name matching none leaves the list empty.
    EXPECT_EQ(make<OperateLogic_rect>("OperateLogic_rect", "")->getRects().size(), 6u);
    EXPECT_TRUE(make<OperateLogic_rect>("OperateLogic_rect", "nose")->getRects().empty());

    // A row whose target is no armature keeps the areas taken before.
    ToolBean* notAModel = ToolBean::create();
    notAModel->m_Target = host;
    notAModel->boneName = "hair";
    logic->setData(notAModel);
    EXPECT_EQ(logic->isInRect(Vec2(95, 95)), "spot_1");
}

TEST_F(OperateLogicTest, RevealFiresOncePerAreaHideEveryTimeAndTheFirstNameWins) {
    // Both pictures start invisible, so an opacity of 255 later can only come from the reveal.
    display("spot_1")->setOpacity(0);
    display("spot_2")->setOpacity(0);
    auto* reveal = make<Logic_5>("Logic_5", "spot");
    // The previous point of the move decides; over the overlap the name sorting first wins,
    // and once it is spent the same spot finds the other area.
    reveal->touchMove(Vec2(0, 0), Vec2(105, 105));
    reveal->touchMove(Vec2(105, 105), Vec2(0, 0));
    EXPECT_EQ(display("spot_1")->getOpacity(), 255);
    EXPECT_EQ(display("spot_2")->getOpacity(), 0);
    reveal->touchMove(Vec2(105, 105), Vec2(0, 0));
    // By now both areas are spent. This third move over spot_2 must add no event, which is why the
    // list below ends at two.
    reveal->touchMove(Vec2(115, 115), Vec2(0, 0));
    EXPECT_EQ(display("spot_2")->getOpacity(), 255);
    EXPECT_EQ(events, (std::vector<std::string>{"logic_done:spot_1", "logic_done:spot_2"}));

    events.clear();
    auto* hide = make<Logic_6>("Logic_6", "spot_2");
    hide->touchMove(Vec2(115, 115), Vec2(0, 0));
    // The picture is made visible again by hand, so the second hide has something to change and
    // the final opacity of 0 proves that it ran.
    display("spot_2")->setOpacity(255);
    hide->touchMove(Vec2(115, 115), Vec2(0, 0));
    EXPECT_EQ(display("spot_2")->getOpacity(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"logic_done:spot_2", "logic_done:spot_2"}));
}

// Each step takes 51, a fifth of 255: 204, 153, 102, 51, 0. A step runs only while the opacity is
// above 50, so 51 still drops to 0, and the sixth round changes nothing and sends no event. That
// makes five events for six rounds of 42 moves.
TEST_F(OperateLogicTest, FadingStepsComeEveryFortySecondMoveAndStopAtFiftyOrBelow) {
    auto* fade = make<Logic_8>("Logic_8", "face");
    const Vec2 onFace(400, 500);
    std::vector<int> opacities;
    for (int move = 1; move <= 42 * 6; ++move) {
        fade->touchMove(onFace, onFace);
        if (move % 42 == 0) {
            opacities.push_back(display("face")->getOpacity());
        } else if (move % 42 == 41) {
            // One move before each step the opacity must still be the value of the previous round,
            // which pins the step to the 42nd move exactly.
            EXPECT_EQ(display("face")->getOpacity(), opacities.empty() ? 255 : opacities.back());
        }
    }
    EXPECT_EQ(opacities, (std::vector<int>{204, 153, 102, 51, 0, 0}));
    EXPECT_EQ(events.size(), 5u);
    fade->touchMove(Vec2(0, 0), Vec2(0, 0));
    EXPECT_EQ(fade->getCounter(), 0) << "moves off every area are not counted";

    events.clear();
    // 40 is under the limit, so a full round of 42 moves neither fades nor signals, though it
    // still brings the counter back to 0.
    display("face")->setOpacity(40);
    for (int move = 0; move < 42; ++move)
        fade->touchMove(onFace, onFace);
    EXPECT_EQ(fade->getCounter(), 0) << "the counter still resets";
    EXPECT_EQ(display("face")->getOpacity(), 40);
    EXPECT_TRUE(events.empty());
}

// A tool with the signal logic, registered with the manager in the scene.
class LogicDragTest : public OperateLogicTest {
protected:
    void SetUp() override {
        OperateLogicTest::SetUp();
        // A skip in the base SetUp does not end this one. Returning here leaves tool and touch
        // null, which TearDown allows for.
        if (!scene)
            return;
        ToolManager* manager = ToolManager::getInstance();
        manager->registerManager(scene, 49);
        const std::string pictures = std::string(SALON_TEST_FIXTURES_DIR) + "/tools/";
        tool = Tool::create(pictures + "normal.png", pictures + "select.png", pictures + "use.png");
        ASSERT_NE(tool, nullptr);
        tool->setPosition(200, 300);
        // The index returned by addLogic() is what ties the tool to its logic, so it is stored
        // before the tool is registered and before the row is handed over.
        tool->m_LogicIndex = manager->addLogic("Logic_7");
        manager->registerTool(tool);
        // The row has a bone name but no target. The signal logic needs no more, as the name alone
        // ends up in its events.
        ToolBean* bean = ToolBean::create();
        bean->boneName = "face";
        tool->setLogicData(bean);
        touch = Touch::create();
        // Retained because one touch object serves the whole gesture and has to outlive the
        // autorelease pool; TearDown releases it.
        touch->retain();
    }
    void TearDown() override {
        if (touch)
            touch->release();
        OperateLogicTest::TearDown();
    }
    void touchTo(float x, float y) { touch->setTouchInfo(0, x, y); }

    Tool* tool = nullptr;
    Touch* touch = nullptr;
};

TEST_F(LogicDragTest, ADragSendsBeginThenOneMovePerMoveThenDoneAndATapOnlyClick) {
    ToolManager* manager = ToolManager::getInstance();
    // The grab point is worked out through the tool's own transform, so the touch hits the tool's
    // middle whatever its anchor or scale.
    const Vec2 centre = tool->convertToWorldSpace(
        Vec2(tool->getContentSize().width / 2, tool->getContentSize().height / 2));
    touchTo(centre.x, centre.y);
    ASSERT_TRUE(manager->toolTouchBegin(touch, nullptr));
    touchTo(centre.x, centre.y + 6);
    manager->toolTouchMove(touch, nullptr);
    EXPECT_TRUE(events.empty()) << "6 points of travel do not start the use";
    // 12 points from the start is far enough. This move only opens the use and sends logic_begin;
    // the three moves after it, at 22, 32 and 42 points, send one logic_move each.
    touchTo(centre.x, centre.y + 12);
    manager->toolTouchMove(touch, nullptr);
    for (int i = 1; i <= 3; ++i) {
        touchTo(centre.x, centre.y + 12 + 10 * i);
        manager->toolTouchMove(touch, nullptr);
    }
    manager->toolTouchEnd(touch, nullptr);
    EXPECT_EQ(events,
              (std::vector<std::string>{"logic_begin:face", "logic_move:face", "logic_move:face",
                                        "logic_move:face", "logic_done:face"}));
    for (Tool* sender : senders)
        EXPECT_EQ(sender, tool);

    events.clear();
    // A second touch with another id goes down and up in the same place. Held for 0.2 s, or 12
    // frames, without moving, it counts as a tap and must send neither begin nor done.
    Touch* tap = Touch::create();
    tap->setTouchInfo(1, centre.x, centre.y);
    ASSERT_TRUE(manager->toolTouchBegin(tap, nullptr));
    advance(0.2f);
    manager->toolTouchEnd(tap, nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"logic_click:face"});
}

// The hair's box is 40 x 40 around (300, 300), and both (310, 300) and (290, 300) lie inside it.
// Only the first is on the opaque right half, so isInRect() must look at the picture's alpha as
// well as at the box.
TEST_F(OperateLogicTest, BubblesComeFromOpaquePixelsAtThePreviousPointAtMostEveryTwoHundredthsS) {
    auto* maker = make<Logic_3>("Logic_3", "hair", "bubble.png");
    ASSERT_EQ(maker->getArea(), Rect(280, 280, 40, 40));
    const Vec2 opaque(310, 300), transparent(290, 300), outside(0, 0);
    EXPECT_TRUE(maker->isInRect(opaque));
    EXPECT_FALSE(maker->isInRect(transparent));
    // Here the current point is good and the previous one is not, in two ways: outside the box,
    // then on transparent pixels. Neither move may make a bubble.
    maker->touchMove(outside, opaque);
    maker->touchMove(transparent, opaque);
    EXPECT_TRUE(maker->getResults().empty());
    maker->touchMove(opaque, outside);
    ASSERT_EQ(maker->getResults().size(), 1u);
    EXPECT_EQ(maker->getResults().at(0)->getParent(), host);
    EXPECT_EQ(maker->getResults().at(0)->getPosition(), opaque);
    maker->touchMove(opaque, outside);
    EXPECT_EQ(maker->getResults().size(), 1u) << "within 0.02 s of the last bubble";
    // One frame is about 0.017 s and would still fall within the 0.02 s pause; two frames, about
    // 0.033 s, are past it.
    advance(2 * kFrame);
    maker->touchMove(opaque, outside);
    EXPECT_EQ(maker->getResults().size(), 2u);
    maker->touchEnd(outside);
    // No touchDown() was sent, so there is no logic_begin, and making bubbles sends no event of
    // its own.
    EXPECT_EQ(events, std::vector<std::string>{"logic_done:hair"});

    auto* missing = make<Logic_3>("Logic_3", "hair", "no_such_bubble.png");
    missing->touchMove(opaque, outside);
    // The pause must start only after a bubble was really made; a failed load leaves the maker
    // ready.
    EXPECT_TRUE(missing->canCreate()) << "a missing picture lets the next move try again";

    make<Logic_3>("Logic_3", "nose", "bubble.png");
    EXPECT_TRUE(log.contains("Assert failed: 操作逻辑的中的骨骼名称有误")) << log.text();
}

// All 160 moves come without a clock step, so this maker, unlike Logic_3, has no pause between
// bubbles and only its upper limit stops it.
TEST_F(OperateLogicTest, TheBackBubbleMakerStopsAtOneHundredFiftyOne) {
    auto* maker = make<Logic_1_ext>("Logic_1_ext", "hair", "bubble.png");
    for (int i = 0; i < 160; ++i)
        maker->touchMove(Vec2(310, 300), Vec2(310, 300));
    EXPECT_EQ(maker->getResults().size(), 151u);
    for (Node* bubble : maker->getResults()) {
        // A negative order in the host draws the bubbles behind the model, which has the default
        // order 0.
        EXPECT_EQ(bubble->getLocalZOrder(), -1);
    }
    // The list is emptied at once, but the nodes stay in the host while they fade. After 21 frames
    // the model is the only child left.
    maker->clearResults();
    EXPECT_TRUE(maker->getResults().empty());
    advance(0.35f);
    EXPECT_EQ(host->getChildrenCount(), 1u) << "the faded bubbles removed themselves";
}

TEST_F(OperateLogicTest, TheShowerPopsAtMostTenCrossedBubblesEveryThreeTenthsWhileHeld) {
    auto* maker = make<Logic_5_ext>("Logic_5_ext", "hair", "bubble.png");
    for (int i = 0; i < 15; ++i)
        maker->touchMove(Vec2(310, 300), Vec2(310, 300));
    maker->touchMove(Vec2(600, 900), Vec2(600, 900));  // off the area: none
    ASSERT_EQ(maker->getResults().size(), 15u);
    auto* shower = make<Logic_4>("Logic_4", "");
    // A copy, so the maker's own list is untouched. One bubble is appended a second time, making
    // 16 entries, of which the shower should take 15; it also empties the vector it was handed.
    eng::RefVector<Node> handed = maker->getResults();
    handed.pushBack(maker->getResults().at(0));
    shower->addNode(handed);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(shower->getResults().size(), 15u) << "a bubble already listed is taken once";

    // The stream runs down-left at 45 degrees from the tool and ends at it; the bubbles' box
    // starts at their centre (310, 300).
    const Vec2 overBubbles(314, 304);
    EXPECT_TRUE(shower->isCrossRect(shower->getResults().at(0), overBubbles));
    EXPECT_FALSE(shower->isCrossRect(shower->getResults().at(0), Vec2(400, 200)));
    // The shower is held where its stream misses the bubbles, so a full period passes without a
    // pop.
    shower->touchDown(Vec2(400, 200));
    advance(0.3f);
    EXPECT_EQ(shower->getResults().size(), 15u);
    // The shower aims from the current point of the move, not the previous one as the bubble
    // makers do. The next 0.3 s pops ten of fifteen.
    shower->touchMove(Vec2(400, 200), overBubbles);
    advance(0.3f);
    EXPECT_EQ(shower->getResults().size(), 5u);
    shower->touchEnd(overBubbles);
    advance(0.6f);
    EXPECT_EQ(shower->getResults().size(), 5u) << "release stops the popping at once";
    // Holding again starts the timer afresh. One period is enough for the five that are left,
    // since ten is a maximum and not a fixed count.
    shower->touchDown(overBubbles);
    advance(0.3f);
    EXPECT_TRUE(shower->getResults().empty());
}

// Setting the row already builds the canvas, fills it with the cover and puts it on the bone in
// place of the face picture. Canvas pixel (20, 20) is the middle of the 40 x 40 face, at world
// (400, 500).
TEST_F(OperateLogicTest, ACoverIsPaintedAtOnceAndWipedTenPercentAPeriodWhereTheToolRests) {
    auto* wipe = make<Logic_2>("Logic_2", "face", "cover.png", "brush.png");
    ScribbleArmatureNode* canvas = wipe->getCanvasNode();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(display("face"), canvas);
    EXPECT_EQ(canvasPixel(canvas, 20, 20), (Color4B{0, 255, 0, 255})) << "covered from the start";
    advance(kFrame);  // the canvas follows its bone

    const Vec2 onFace(400, 500);
    wipe->touchDown(onFace);
    advance(0.2f);
    EXPECT_EQ(canvasPixel(canvas, 20, 20).a, 255) << "resting before any move wipes nothing";
    wipe->touchMove(Vec2(390, 500), Vec2(410, 500));
    // 0.05 s is 3 frames, one wiping period. The bounds only ask for a partial wipe, so the check
    // does not hang on exact blending values.
    advance(0.05f);
    const uint8_t once = canvasPixel(canvas, 20, 20).a;
    EXPECT_LT(once, 255);
    EXPECT_GT(once, 0);
    advance(0.05f);
    const uint8_t twice = canvasPixel(canvas, 20, 20).a;
    EXPECT_LT(twice, once) << "resting after a move wipes the last segment again";
    wipe->touchEnd(onFace);
    advance(0.2f);
    // Equality also shows that touchEnd() adds no wipe of its own when the last segment has
    // already been wiped by a tick.
    EXPECT_EQ(canvasPixel(canvas, 20, 20).a, twice) << "the timer stops with the touch";
    EXPECT_EQ(events, (std::vector<std::string>{"logic_begin:face", "logic_done:face"}));

    // A stage putting another picture on the bone destroys the canvas; the logic lets go of it.
    model->getBone("face")->addDisplay(Sprite::create("cover.png"), 0);
    wipe->touchDown(onFace);
    wipe->touchMove(Vec2(390, 500), Vec2(410, 500));
    advance(0.1f);
    wipe->touchEnd(onFace);
    EXPECT_EQ(wipe->getCanvasNode(), nullptr);
}

TEST_F(OperateLogicTest, AWipeCoversTheWholePathMovedBetweenTicksAndTheStrokesTail) {
    auto* wipe = make<Logic_2>("Logic_2", "face", "cover.png", "brush.png");
    ScribbleArmatureNode* canvas = wipe->getCanvasNode();
    ASSERT_NE(canvas, nullptr);
    advance(kFrame);
    // A quick stroke across the face (world x 380 to 420 is canvas x 0 to 40): four moves
    // between two ticks, then after a tick one more move and the finger lifts at once.
    auto strokeAlong = [&](float y) {
        // x runs over 384, 392, 400 and 408, so one call makes four joined segments from 384 to
        // 416, which is canvas x 4 to 36.
        for (float x = 384; x < 416; x += 8)
            wipe->touchMove(Vec2(x, y), Vec2(x + 8, y));
    };
    wipe->touchDown(Vec2(384, 500));
    strokeAlong(500);
    advance(0.05f);
    // These are the ends of the four segments. If the tick wiped only the latest one, the left
    // part of the row would still be opaque.
    for (int x : {4, 12, 20, 28, 36})
        EXPECT_LT(canvasPixel(canvas, x, 20).a, 255) << "wiped at canvas x " << x;
    // World y 490 is canvas row 10. No clock step follows, so whatever is wiped there must be
    // wiped by touchEnd() itself.
    strokeAlong(490);
    wipe->touchEnd(Vec2(416, 490));
    for (int x : {4, 20, 36})
        EXPECT_LT(canvasPixel(canvas, x, 10).a, 255) << "the tail wiped at canvas x " << x;
    EXPECT_EQ(canvasPixel(canvas, 20, 36).a, 255) << "away from the path nothing is wiped";
}

// Follows three kinds of painter on one model: Logic_12 fills its canvas at once, Logic_10 starts
// empty, and Logic_11 paints nothing of its own but erases on canvases that others have put on the
// bones.
TEST_F(OperateLogicTest, MakeUpPaintsTheChosenColourAndTheEraserCollectsCanvasesAsTheyAppear) {
    auto* filled = make<Logic_12>("Logic_12", "eye_l", "lips", "brush.png");
    ASSERT_NE(filled->getCanvasNode(), nullptr);
    EXPECT_EQ(canvasPixel(filled->getCanvasNode(), 20, 20), (Color4B{255, 0, 0, 255}));

    auto* colour = make<Logic_10>("Logic_10", "eye_r", "lips", "brush.png");
    ScribbleArmatureNode* painted = colour->getCanvasNode();
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(canvasPixel(painted, 20, 20).a, 0) << "Logic_10 starts with an empty canvas";
    // The index picks the picture inside the folder named by the row: "lips" and 3 give
    // makeup/lips/3.png, the green one.
    colour->updateIndex(3);
    EXPECT_EQ(colour->getMakeUpPath(), "makeup/lips/3.png");
    advance(kFrame);
    colour->touchDown(Vec2(290, 700));
    colour->touchMove(Vec2(290, 700), Vec2(310, 700));
    EXPECT_EQ(canvasPixel(painted, 20, 20), (Color4B{0, 255, 0, 255}));

    // The braces hold a list of bones. Only eye_l carries a canvas so far, so face waits among the
    // pending bones.
    auto* eraser = make<Logic_11>("Logic_11", "{face,eye_l}", "", "brush.png");
    EXPECT_EQ(eraser->getCanvasNodes().size(), 1u);
    EXPECT_EQ(eraser->getPendingBones(), std::vector<std::string>{"face"});
    eraser->touchDown(Vec2(190, 700));
    eraser->touchMove(Vec2(190, 700), Vec2(210, 700));
    eraser->touchEnd(Vec2(210, 700));
    // Read without a clock step: the eraser works directly in touchMove(), with no timer as in
    // Logic_2, and one stroke clears the pixel fully.
    EXPECT_EQ(canvasPixel(filled->getCanvasNode(), 20, 20).a, 0);
    // The events carry the row's bone name as written, braces included. Logic_10's touch before it
    // has left no event in the list.
    EXPECT_EQ(events,
              (std::vector<std::string>{"logic_begin:{face,eye_l}", "logic_done:{face,eye_l}"}));

    make<Logic_2>("Logic_2", "face", "cover.png", "brush.png");
    // The touch is far from both bones, so collecting the new canvas depends on the touch going
    // down and not on where.
    eraser->touchDown(Vec2(0, 0));
    EXPECT_EQ(eraser->getCanvasNodes().size(), 2u) << "the new canvas is collected at touch down";
    EXPECT_TRUE(eraser->getPendingBones().empty());

    make<Logic_10>("Logic_10", "nose", "lips", "brush.png");
    EXPECT_TRUE(log.contains("逻辑要操作的骨骼不存在：nose")) << log.text();
}

TEST_F(OperateLogicTest, AStrokeOfTheFadingPainterIsGoneThreeTenthsAfterRelease) {
    auto* painter = make<Logic_9>("Logic_9", "hair", "paint.png", "brush.png");
    EXPECT_EQ(painter->getCanvasNode(), nullptr) << "the canvas comes with the first touch";
    painter->touchDown(Vec2(300, 300));
    ScribbleArmatureNode* canvas = painter->getCanvasNode();
    ASSERT_NE(canvas, nullptr);
    // The canvas was made only by the touch, so it needs a frame to take its bone's place before
    // world points land correctly.
    advance(kFrame);
    painter->touchMove(Vec2(290, 300), Vec2(310, 300));
    EXPECT_EQ(canvasPixel(canvas, 20, 20), (Color4B{0, 0, 255, 255}));
    painter->touchEnd(Vec2(310, 300));
    // About half way through the fade. The sprite showing the canvas is already paler while the
    // stored pixels are whole.
    advance(0.15f);
    EXPECT_EQ(canvasPixel(canvas, 20, 20).a, 255) << "the fade changes the picture, not the pixels";
    EXPECT_LT(canvas->getCanvas()->getSprite()->getOpacity(), 255);
    // 0.35 s in total is past the end of the fade. The pixels are cleared and the sprite gets full
    // opacity and white back; otherwise the next stroke would be invisible.
    advance(0.2f);
    EXPECT_EQ(canvasPixel(canvas, 20, 20).a, 0);
    EXPECT_EQ(canvas->getCanvas()->getSprite()->getOpacity(), 255);
    EXPECT_EQ(canvas->getCanvas()->getSprite()->getColor(), Color3B::WHITE);

    auto* notAModel = make<Logic_1>("Logic_1", "hair", "paint.png", "brush.png", host);
    notAModel->touchDown(Vec2(300, 300));
    EXPECT_EQ(notAModel->getCanvasNode(), nullptr);
    EXPECT_TRUE(log.contains("传入数据与逻辑处理类所需数据不符..."));
}

}  // namespace

// The row made by make() leaves the sound empty, and down, end and click are all sent, so a lookup
// of an empty file name in any of them would show up in the log.
TEST_F(OperateLogicTest, AnEmptySoundCellIsSilenceNotAMissingFile) {
    auto* logic = make<OperateLogic>("Logic_7", "face");
    logic->touchDown(Vec2(10, 10));
    logic->touchEnd(Vec2(10, 10));
    logic->touchClick(Vec2(10, 10));
    EXPECT_FALSE(log.contains("not found")) << log.text();
}
