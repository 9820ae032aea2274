// Every tool effect as the player sees it: which of a tool's three pictures show, where they are,
// how they are turned and faded, and whether the tool takes touches, at chosen moments after the
// effect starts. Each effect runs after the effects that come before it in play (the prelude),
// so that what it changes can be seen.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ToolTestSupport.h"
#include "codebase/component/runtimetool/tool_core/RuntimeFactory.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_effect/Effect.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

namespace {

// The tool: 40 x 60 at (200, 300), so its own space starts at (180, 270). Its select picture
// (50 x 70) is held by its lower left corner and its use picture (20 x 30) a quarter up its
// middle, so that every placement rule moves a picture somewhere of its own.
const Vec2 kToolAt(200, 300);
const Vec2 kSelectAnchor(0.f, 0.f);
const Vec2 kDragPoint(0.5f, 0.25f);
// The finger while the prelude runs and when the effect starts, in world points.
const Vec2 kTouch1(400, 500);
const Vec2 kTouch2(260, 420);
// The centre of the window in the tool's own space.
const Vec2 kWindowCentre(140, 210);
// The use picture's place on the shelf after `Default_4` (centred on the tool).
const Vec2 kUseCentred(20, 22.5f);

constexpr float kAnyTurn = NAN;

/// Where one picture is expected, in the tool's own space.
struct Place {
    enum Kind { kAny, kAt, kHome, kTouch1, kTouch2, kHop } kind = kAny;
    /// The point for kAt, the offset from the picture's origin for kHome, and for kHop the
    /// height above (or, negative, below) the origin that the picture has at least reached.
    Vec2 v;
};
Place at(float x, float y) {
    return {Place::kAt, {x, y}};
}
Place at(const Vec2& p) {
    return {Place::kAt, p};
}
Place home(float dx = 0, float dy = 0) {
    return {Place::kHome, {dx, dy}};
}
Place touch1() {
    return {Place::kTouch1, {}};
}
Place touch2() {
    return {Place::kTouch2, {}};
}
Place hop(float dy) {
    return {Place::kHop, {0, dy}};
}

/// What the player sees `at` seconds after the effect started. `shown` lists the visible
/// pictures (N normal, S select, U use); the others are hidden.
struct Look {
    float at;
    std::string shown;
    bool locked = false;
    bool active = false;
    Place n, s, u;
    float sTurn = kAnyTurn, uTurn = kAnyTurn;
    int nAlpha = -1, sAlpha = -1;

    Look lock() const {
        return with([](Look& l) { l.locked = true; });
    }
    Look held() const {
        return with([](Look& l) { l.active = true; });
    }
    Look N(Place p) const {
        return with([p](Look& l) { l.n = p; });
    }
    Look S(Place p) const {
        return with([p](Look& l) { l.s = p; });
    }
    Look U(Place p) const {
        return with([p](Look& l) { l.u = p; });
    }
    Look turnS(float degrees) const {
        return with([degrees](Look& l) { l.sTurn = degrees; });
    }
    Look turnU(float degrees) const {
        return with([degrees](Look& l) { l.uTurn = degrees; });
    }
    Look alphaN(int alpha) const {
        return with([alpha](Look& l) { l.nAlpha = alpha; });
    }
    Look alphaS(int alpha) const {
        return with([alpha](Look& l) { l.sAlpha = alpha; });
    }

private:
    template <class Change>
    Look with(Change change) const {
        Look copy = *this;
        change(copy);
        return copy;
    }
};
Look when(float seconds, const char* shown) {
    Look look;
    look.at = seconds;
    look.shown = shown;
    return look;
}

/// Effects run before the one under test, each followed by its wait in seconds.
using Prelude = std::vector<std::pair<const char*, float>>;

// A fresh tool as the shelf shows it: all pictures on the tool's centre, only N shown.
const Prelude kShelf = {{"Default_1", 0}};
// Picked up: N hidden, S shown lifted 20 points and turning (7.5 degrees), U at touch 1.
const Prelude kTaken = {{"Default_1", 0}, {"Before_1", 1.0f}};
// Dragged: only U shown, turned to -45 degrees at touch 1.
const Prelude kDragged = {{"Default_1", 0}, {"Before_1", 1.0f}, {"Using_6", 0.5f}};
// Dragged by a shadow tool: N shown faded out, S hidden and faded out, U at touch 1 at -45.
const Prelude kDraggedShadow = {
    {"Default_1", 0}, {"Before_1", 1.0f}, {"UsingShadow_3", 0.2f}, {"UsingShadow_7", 0.5f}};
// Dragged with S faded out but shown: N, S and U shown, U at touch 1 at -45.
const Prelude kDraggedFaded = {{"Default_1", 0}, {"Before_1", 1.0f}, {"UsingShadow_3", 0.5f}};
// Touched on the shelf: N dimmed to 150, U shown centred on the tool.
const Prelude kPressed = {{"Default_4", 0}, {"Before_3", 0.1f}};
// The next-page tool blinking, 0.1 s into its blink.
const Prelude kBlinking = {{"DefaultNext", 0.1f}};
// The next-page tool taken: N hidden, S shown at opacity 160.
const Prelude kNextTaken = {{"DefaultNext", 0}, {"BeforeNext", 0.5f}};
// Kept in the hand: the active tool, N hidden, S and U shown, U at touch 1.
const Prelude kActive = {{"Default_1", 0}, {"Using_3", 1.0f}};
// Kept in mid-screen: the active tool, N faded out 5 points down, S risen 40, U at the centre.
const Prelude kMidScreen = {{"Default_1", 0}, {"UsingShadow_10", 1.0f}};

struct EffectCase {
    const char* effect;
    Prelude prelude;
    bool remote;
    std::vector<Look> looks;
};

const std::vector<EffectCase>& effectCases() {
    static const std::vector<EffectCase> cases = {
        // Default effects: the layout on the shelf, saved as the origins.
        {"Default_1", {}, false, {when(0, "N").N(at(20, 30)).S(at(20, 30)).U(at(20, 30))}},
        {"Default_2", {}, false, {when(0, "NU").U(at(40, 7.5f))}},
        {"Default_3", {}, false, {when(0, "NU").U(at(55, 7.5f))}},
        {"Default_4", {}, false, {when(0, "NU").U(at(kUseCentred))}},
        {"DefaultShadow_1", {}, false, {when(0, "NS").S(at(20, 30))}},
        {"DefaultShadow_3", {}, false, {when(0, "NSU").S(at(-5, -5)).U(at(kUseCentred))}},
        {"DefaultShadow_4", {}, false, {when(0, "NS").U(at(20, 30))}},
        {"DefaultShadow_6", {}, false, {when(0, "NSU").S(at(20, 37.5f)).U(at(20, 37.5f))}},
        {"DefaultShadow_7", {}, false, {when(0, "NSU").S(at(-5, -10)).U(at(20, 7.5f))}},
        {"DefaultNext",
         {},
         false,
         {when(0, "N").alphaN(255), when(1.1f, "N").alphaN(25), when(2.2f, "N").alphaN(255)}},

        // Before effects: a touch takes the tool.
        {"BeforeEffect_None", kBlinking, false, {when(0, "N"), when(1.0f, "N").alphaN(25)}},
        {"BeforeEffect_3",
         kShelf,
         false,
         {when(0, "SU"), when(0.125f, "SU").U(hop(15)), when(0.5f, "SU").U(home())}},
        {"Before_1",
         kShelf,
         false,
         {when(0, "SU"), when(0.3f, "SU").U(touch2()), when(0.5f, "SU").S(home(0, 20)),
          when(1.5f, "SU").turnS(15), when(3.5f, "SU").turnS(-15)}},
        {"Before_2",
         kShelf,
         false,
         {when(0, "SU"), when(0.3f, "SU").U(touch2()), when(0.5f, "SU").S(home(0, 20)),
          when(1.5f, "SU").turnS(15), when(3.5f, "SU").turnS(-15)}},
        {"Before_3", kBlinking, false, {when(0, "N").alphaN(150), when(1.0f, "N").alphaN(150)}},
        {"Before_3", kBlinking, true, {when(0, "N").alphaN(255), when(1.0f, "N").alphaN(255)}},
        {"BeforeNext",
         kBlinking,
         false,
         {when(0, "S").alphaS(160), when(1.0f, "S").alphaS(160).alphaN(255)}},

        // Using effects: the use starts.
        {"Using_1", kTaken, false, {when(0, "U"), when(0.3f, "U").U(touch2())}},
        {"Using_2", kTaken, false, {when(0, "NU"), when(0.3f, "NU").U(touch2())}},
        {"Using_3",
         kTaken,
         false,
         {when(0, "SU").held(), when(0.3f, "SU").held().U(touch2()),
          when(1.5f, "SU").held().S(home(0, 20)).turnS(15)}},
        // A touch on the kept tool's own select picture gives it up (its after effect: After_1).
        {"Using_3", kActive, false, {when(0, "S").lock(), when(0.8f, "N")}},
        {"Using_3", kActive, true, {when(0, "SU").held(), when(0.5f, "SU").held().U(touch1())}},
        {"Using_4",
         kPressed,
         false,
         {when(0, "NU").alphaN(255), when(0.3f, "NU").U(touch2()).turnU(-90)}},
        {"Using_5",
         kPressed,
         false,
         {when(0, "NU").alphaN(255), when(0.3f, "NU").U(touch2()).turnU(-45)}},
        {"Using_6", kTaken, false, {when(0, "U"), when(0.3f, "U").U(touch2()).turnU(-45)}},
        {"UsingShadow_3",
         kTaken,
         false,
         {when(0, "NSU"), when(0.15f, "NSU").alphaS(0).U(touch2()).turnU(-45)}},
        {"UsingShadow_4",
         kTaken,
         false,
         {when(0, "U"), when(0.3f, "U").alphaN(0).U(touch2()).turnU(0)}},
        {"UsingShadow_5",
         kTaken,
         false,
         {when(0, "NSU").U(touch2()), when(0.15f, "NSU").alphaS(0)}},
        {"UsingShadow_6",
         kTaken,
         false,
         {when(0, "NSU"), when(0.15f, "NSU").U(touch2()).turnU(45), when(0.3f, "NSU").alphaS(0)}},
        {"UsingShadow_7",
         kTaken,
         false,
         {when(0, "NU"), when(0.3f, "NU").alphaN(0).U(touch2()).turnU(-45)}},
        {"UsingShadow_8",
         kTaken,
         false,
         {when(0, "NU"), when(0.15f, "NU").alphaN(0).U(touch2()).turnU(45)}},
        {"UsingShadow_9",
         kTaken,
         false,
         {when(0, "NU"), when(0.15f, "NU").U(touch2()).turnU(-120), when(0.3f, "NU").alphaN(0)}},
        {"UsingShadow_10",
         kTaken,
         false,
         {when(0, "SU").held().U(at(kWindowCentre)), when(0.4f, "SU").held().S(home(0, 40)),
          when(0.5f, "SU").held().turnS(20),
          when(0.8f, "SU").held().N(home(0, -5)).alphaN(0).U(at(kWindowCentre))}},
        {"UsingShadow_10", kMidScreen, false, {when(0, "NS").lock(), when(0.8f, "N")}},
        {"UsingShadow_10",
         kMidScreen,
         true,
         {when(0, "NSU").held(), when(0.5f, "NSU").held().U(at(kWindowCentre))}},
        {"UsingShadow_11",
         kTaken,
         false,
         {when(0, "NSU"), when(0.15f, "NSU").alphaS(0).U(touch2()).turnU(-90)}},

        // After effects: the use ended or the tool was let go.
        {"After_1",
         kTaken,
         false,
         {when(0, "S").lock(), when(0.3f, "S").lock().turnS(0).U(home()), when(0.75f, "S").lock(),
          when(0.8f, "N").S(home())}},
        {"After_2",
         kDragged,
         false,
         {when(0, "U").lock(), when(0.45f, "U").lock(), when(0.5f, "N").U(home())}},
        {"After_3",
         kDraggedShadow,
         false,
         {when(0, "NU").alphaN(255), when(0.5f, "NU").U(home()).turnU(-45)}},
        {"After_4",
         kTaken,
         false,
         {when(0, "S"), when(0.3f, "S").turnS(0).U(home()), when(0.8f, "N").S(home())}},
        {"After_4", kActive, false, {when(0, "SU").held(), when(0.8f, "SU").held().U(touch1())}},
        {"After_5",
         kDraggedShadow,
         false,
         {when(0, "NU").lock().alphaN(255), when(0.3f, "NU").lock().turnU(0),
          when(0.45f, "NU").lock(), when(0.5f, "NU").U(home())}},
        {"After_6",
         kDragged,
         false,
         {when(0, "U").lock(), when(0.3f, "U").lock().turnU(0), when(0.45f, "U").lock(),
          when(0.5f, "N").U(home())}},
        {"AfterShadow_1",
         kDraggedShadow,
         false,
         {when(0, "NU").lock(), when(0.25f, "NU").lock(),
          when(0.3f, "NS").alphaN(255).alphaS(255).U(home()).turnU(0)}},
        {"AfterShadow_2",
         kDraggedShadow,
         false,
         {when(0, "N"), when(0.4f, "N").S(home()).turnS(0).U(home()),
          when(0.9f, "N").N(home()).alphaN(255)}},
        {"AfterShadow_2",
         kMidScreen,
         false,
         {when(0, "NSU").held(), when(0.9f, "NSU").held().N(home(0, -5)).alphaN(0)}},
        {"AfterShadow_4",
         kDraggedFaded,
         false,
         {when(0, "NSU").lock(), when(0.3f, "NSU").lock().alphaS(255).turnU(0),
          when(0.45f, "NSU").lock(), when(0.5f, "NSU").U(home())}},
        {"AfterNext",
         kNextTaken,
         false,
         {when(0, "N").alphaN(255).alphaS(255), when(1.1f, "N").alphaN(25),
          when(2.2f, "N").alphaN(255)}},

        // Click effects: released before the use started.
        {"Click_1",
         kPressed,
         false,
         {when(0, "NU").lock().alphaN(255), when(0.125f, "NU").lock().U(hop(15)),
          when(0.45f, "NU").lock(), when(0.5f, "NU").U(home())}},
        {"Click_1", kShelf, false, {when(0, "N")}},
        {"Click_2",
         kPressed,
         false,
         {when(0, "SU").lock().alphaN(255), when(0.125f, "SU").lock().S(hop(15)),
          when(0.45f, "SU").lock(), when(0.5f, "NU").S(at(kUseCentred))}},
        {"Click_3", kPressed, false, {when(0, "NU").alphaN(255), when(0.5f, "NU").U(home())}},
        {"Click_4",
         kPressed,
         false,
         {when(0, "NU").alphaN(255), when(0.125f, "NU").U(hop(15)), when(0.5f, "NU").U(home())}},
        {"ClickShadow_1",
         kPressed,
         false,
         {when(0, "NSU").lock().alphaN(255), when(0.125f, "NSU").lock().S(hop(15)).N(hop(-15)),
          when(0.45f, "NSU").lock(), when(0.5f, "NSU").S(at(kUseCentred)).N(at(kUseCentred))}},
        {"ClickShadow_2",
         kPressed,
         false,
         {when(0, "NU").lock().alphaN(255), when(0.125f, "NU").lock().U(hop(15)).S(hop(-15)),
          when(0.45f, "NU").lock(), when(0.5f, "NU").U(home()).S(home())}},
        {"ClickShadow_2", kShelf, false, {when(0, "N")}},
        {"ClickShadow_3",
         kPressed,
         false,
         {when(0, "NSU").lock().alphaN(255), when(0.125f, "NSU").lock().S(hop(15)),
          when(0.45f, "NSU").lock(), when(0.5f, "NSU").S(at(kUseCentred))}},
    };
    return cases;
}

class ToolEffectTableTest : public tool_test::ToolSceneTest {
protected:
    void SetUp() override {
        ToolSceneTest::SetUp();
        if (!view)
            return;
        finger = Touch::create();
        finger->retain();
    }
    void TearDown() override {
        if (view) {
            if (tool)
                tool->removeFromParent();
            finger->release();
        }
        ToolSceneTest::TearDown();
    }

    // A new tool on a fresh manager (no tool active), with After_1 as its after effect for
    // when an effect gives it up.
    void freshTool() {
        if (tool)
            tool->removeFromParent();
        manager->clear(true);
        manager->registerManager(content, 49);
        tool = Tool::create(tool_test::kPictures + "normal.png",
                            tool_test::kPictures + "select.png", tool_test::kPictures + "use.png");
        ASSERT_NE(tool, nullptr);
        tool->setPosition(kToolAt);
        tool->m_SelectImg->setAnchorPoint(kSelectAnchor);
        tool->setDragPoint(kDragPoint);
        tool->m_AfterEffectIndex = manager->addAfterEffect("After_1");
        content->addChild(tool);
    }
    void fingerAt(const Vec2& world) {
        finger->setTouchInfo(0, world.x, world.y);
        tool->setTouch(finger);
    }
    void run(const std::string& effect, bool remote) {
        auto* object =
            static_cast<Effect*>(RuntimeFactory::getInstance()->getRuntimeByName(effect));
        ASSERT_NE(object, nullptr) << effect;
        object->execute(tool, remote);
    }
    /// The clock seconds from the start of the effect, stepped in whole frames.
    void stepTo(float seconds) {
        const long target = std::lround(seconds / game_test::kFrame);
        frames(target - framesDone);
        framesDone = target;
    }

    void expectPlace(const char* name, Sprite* picture, const Vec2& origin, const Place& place) {
        const Vec2 p = picture->getPosition();
        Vec2 expected;
        switch (place.kind) {
            case Place::kAny:
                return;
            case Place::kHop:
                if (place.v.y > 0) {
                    EXPECT_GE(p.y - origin.y, place.v.y) << name << " does not hop up";
                } else {
                    EXPECT_LE(p.y - origin.y, place.v.y) << name << " does not hop down";
                }
                return;
            case Place::kAt:
                expected = place.v;
                break;
            case Place::kHome:
                expected = origin + place.v;
                break;
            case Place::kTouch1:
                expected = tool->convertToNodeSpace(kTouch1);
                break;
            case Place::kTouch2:
                expected = tool->convertToNodeSpace(kTouch2);
                break;
        }
        EXPECT_LT(p.distance(expected), 0.5f)
            << name << " at (" << p.x << ", " << p.y << ") instead of (" << expected.x << ", "
            << expected.y << ")";
    }
    static void expectTurn(const char* name, Sprite* picture, float degrees) {
        if (!std::isnan(degrees)) {
            EXPECT_NEAR(picture->getRotation(), degrees, 0.5f) << name << " turned";
        }
    }
    static void expectAlpha(const char* name, Sprite* picture, int alpha) {
        if (alpha >= 0) {
            EXPECT_EQ(picture->getOpacity(), alpha) << name << " opacity";
        }
    }
    std::string shownPictures() const {
        std::string shown;
        if (tool->m_NormalImg->isVisible())
            shown += 'N';
        if (tool->m_SelectImg->isVisible())
            shown += 'S';
        if (tool->m_UseImg->isVisible())
            shown += 'U';
        return shown;
    }
    void expectLook(const Look& look) {
        SCOPED_TRACE("at " + std::to_string(look.at) + " s");
        EXPECT_EQ(shownPictures(), look.shown);
        EXPECT_EQ(tool->isActionLock(), look.locked) << "action lock";
        EXPECT_EQ(manager->isActive(tool), look.active) << "kept in the hand";
        expectPlace("N", tool->m_NormalImg, tool->m_OriginNormal, look.n);
        expectPlace("S", tool->m_SelectImg, tool->m_OriginSelect, look.s);
        expectPlace("U", tool->m_UseImg, tool->m_OriginUse, look.u);
        expectTurn("S", tool->m_SelectImg, look.sTurn);
        expectTurn("U", tool->m_UseImg, look.uTurn);
        expectAlpha("N", tool->m_NormalImg, look.nAlpha);
        expectAlpha("S", tool->m_SelectImg, look.sAlpha);
    }
    // A default effect leaves the layout it made as the origins later effects return to.
    void expectOriginsSaved() {
        expectPlace("N origin", tool->m_NormalImg, {}, at(tool->m_OriginNormal));
        expectPlace("S origin", tool->m_SelectImg, {}, at(tool->m_OriginSelect));
        expectPlace("U origin", tool->m_UseImg, {}, at(tool->m_OriginUse));
    }

    Tool* tool = nullptr;
    Touch* finger = nullptr;
    long framesDone = 0;
};

TEST_F(ToolEffectTableTest, EachEffectShowsMovesAndLocksTheToolOnTime) {
    for (const EffectCase& c : effectCases()) {
        SCOPED_TRACE(std::string(c.effect) + (c.remote ? " (remote)" : ""));
        freshTool();
        fingerAt(kTouch1);
        for (const auto& [effect, wait] : c.prelude) {
            run(effect, false);
            seconds(wait);
        }
        fingerAt(kTouch2);
        run(c.effect, c.remote);
        if (std::string(c.effect).rfind("Default", 0) == 0)
            expectOriginsSaved();
        framesDone = 0;
        for (const Look& look : c.looks) {
            stepTo(look.at);
            expectLook(look);
        }
    }
}

// A finger that starts on a tool and then scrolls the shelf drops the tool there: its after
// effect runs, and the tool takes the next touch at once although that effect locks it.
TEST_F(ToolEffectTableTest, ToolDroppedForAShelfScrollTakesTheNextTouchAtOnce) {
    freshTool();
    tool->m_DefaultEffectIndex = manager->addDefaultEffect("Default_1");
    tool->m_BeforeEffectIndex = manager->addBeforeEffect("Before_1");
    tool->m_LogicIndex = manager->addLogic("ToolTest_Logic");
    manager->registerTool(tool);
    finger->setTouchInfo(0, kToolAt.x, kToolAt.y);
    ASSERT_TRUE(manager->toolTouchBegin(finger, nullptr));
    frames(6);
    manager->toolExitUse();
    EXPECT_EQ(shownPictures(), "S") << "the after effect sends the select picture home";
    EXPECT_FALSE(tool->isActionLock());
    // The select picture, still on its way home, is where the tool can be touched.
    Touch* again = Touch::create();
    again->setTouchInfo(1, 210, 330);
    EXPECT_TRUE(manager->toolTouchBegin(again, nullptr));
}

}  // namespace
