#include "Liveness.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "MonkeyPlay.h"
#include "StateDump.h"
#include "TouchTargets.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "engine/director/Director.h"

using namespace eng;

namespace {

constexpr long kFramesPerSecond = 60;
// Game time the way home may take: two loading screens and a few fades need far less.
constexpr long kHomeBudgetFrames = 90 * kFramesPerSecond;
// From the play button to a spa that takes touches: one loading screen, a fade, the opening
// scroll of the shelf.
constexpr long kSpaBudgetFrames = 30 * kFramesPerSecond;
// How far the probe drags a tool, in frame pixels, and in how many moves.
constexpr int kProbeTravel = 160;
constexpr int kProbeMoves = 8;
// The use picture must follow the finger at least this far for the tool to count as taken.
constexpr float kProbeFollow = 40.f;

std::string describeGame() {
    Director* director = Director::getInstance();
    const bool transition = inTransition();
    const std::string scene = mainLayerClass();
    char text[160];
    std::snprintf(text, sizeof text, "scene %s, %s, %zu on the scene stack",
                  scene.empty() ? "(none)" : scene.c_str(),
                  transition ? "in a transition" : "no transition", director->getSceneStackSize());
    return text;
}

std::string tapLine(const Rect& rect) {
    char line[64];
    std::snprintf(line, sizeof line, "tap %d %d", static_cast<int>(std::lround(rect.midX())),
                  static_cast<int>(std::lround(rect.midY())));
    return line;
}

// Taps the middle of the target named `name`; false when none is shown.
bool tapNamed(MonkeyPlay& play, const std::string& name) {
    const std::vector<TouchTarget> targets = findTouchTargets();
    const TouchTarget* target = findTarget(targets, name);
    if (!target)
        return false;
    play.play(tapLine(target->frameRect));
    return true;
}

// Frames until `done` holds, at most `budget`; the frames spent are taken off the budget.
bool waitFor(MonkeyPlay& play, long& budget, const std::function<bool()>& done) {
    constexpr long kStep = 15;
    while (!done()) {
        if (budget <= 0 || play.gameEnded())
            return false;
        play.frames(kStep);
        budget -= kStep;
    }
    return true;
}

// The ways back of each scene, tried in turn: the back key, the scene's back button, and
// from the dress-up scene on to the photo scene, whose main-menu button leads home.
const char* wayBack(const std::string& scene, int attempt) {
    if (scene == "ShareScene") {
        static const char* const kPhoto[] = {"public_btn_close", "public_btn_next", "key back"};
        return kPhoto[attempt % 3];
    }
    if (scene == "Dress") {
        static const char* const kDress[] = {"key back", "public_btn_back", "public_btn_next"};
        return kDress[attempt % 3];
    }
    return attempt % 2 == 0 ? "key back" : "public_btn_back";
}

// One fixed step toward the home screen from `scene`; `attempt` counts the steps taken.
void stepTowardHome(MonkeyPlay& play, const std::string& scene, int attempt) {
    if (shownDialog()) {
        // The spa and the photo scene ask whether to return to the main menu: yes. Anywhere
        // else a dialog is closed.
        const bool leadsHome = scene == "Spa" || scene == "ShareScene";
        if (!tapNamed(play, leadsHome ? "btn_yes" : "btn_no"))
            play.frames(15);
        play.frames(30);
        return;
    }
    const std::string way = wayBack(scene, attempt);
    if (way == "key back" || !tapNamed(play, way))
        play.play("key back");
    play.frames(30);
}

bool reachHome(MonkeyPlay& play, LivenessResult& result) {
    long budget = kHomeBudgetFrames;
    for (int attempt = 0; budget > 0 && !play.gameEnded(); ++attempt) {
        const std::string scene = mainLayerClass();
        // A dialog answered "no" shrinks for 0.3 s and still takes the touches meant for the
        // girls: the home screen is ready once it is gone.
        if (scene == "HomeScene" && !inTransition() && !dialogOnStage()) {
            result.homeStackDepth = Director::getInstance()->getSceneStackSize();
            return true;
        }
        const unsigned before = play.framesPlayed();
        if (inTransition() || scene == "LoadingScene" || scene == "EnterScene" || scene.empty() ||
            (dialogOnStage() && !shownDialog()))
            play.frames(15);
        else
            stepTowardHome(play, scene, attempt);
        budget -= static_cast<long>(play.framesPlayed() - before);
    }
    result.why = play.gameEnded() ? "the game ended on the way to the home screen"
                                  : "the home screen was not reached within " +
                                        std::to_string(kHomeBudgetFrames / kFramesPerSecond) +
                                        " s of game time: " + describeGame();
    return false;
}

bool spaTakesTouches() {
    if (mainLayerClass() != "Spa" || inTransition())
        return false;
    auto* shelf = findShownNode<ToolPageControl>();
    return shelf && !shelf->m_TouchLocked;
}

bool reachSpa(MonkeyPlay& play, LivenessResult& result) {
    long budget = kSpaBudgetFrames;
    if (!findTarget(findTouchTargets(), "home_btn_play")) {
        // The first girl tapped is chosen and the play button appears.
        const std::vector<TouchTarget> targets = findTouchTargets();
        for (const TouchTarget& target : targets) {
            if (target.kind == TargetKind::ShapeButton) {
                play.play(tapLine(target.frameRect));
                break;
            }
        }
        play.frames(40);
    }
    if (!tapNamed(play, "home_btn_play")) {
        result.why =
            "the home screen shows no play button after a girl was tapped: " + describeGame();
        return false;
    }
    if (waitFor(play, budget, spaTakesTouches))
        return true;
    result.why = "the spa did not take touches within " +
                 std::to_string(kSpaBudgetFrames / kFramesPerSecond) +
                 " s of game time after the play button: " + describeGame();
    return false;
}

Vec2 useWorldPosition(const Tool* tool) {
    return tool->m_UseImg ? tool->m_UseImg->convertToWorldSpaceAR(Vec2()) : Vec2();
}

// Drags the first tool shown on the shelf up towards the girl; it must be taken, its use must
// start and its use picture must follow the finger.
bool probeTool(MonkeyPlay& play, LivenessResult& result) {
    const TouchTarget* toolTarget = nullptr;
    const std::vector<TouchTarget> targets = findTouchTargets();
    for (const TouchTarget& target : targets) {
        if (target.kind == TargetKind::Tool) {
            toolTarget = &target;
            break;
        }
    }
    if (!toolTarget) {
        result.why = "the spa shows no tool on its shelf: " + describeGame();
        return false;
    }
    // Kept through the drag, which may take the tool off its shelf.
    const RefPtr<Tool> tool(static_cast<Tool*>(toolTarget->node));
    const int x = static_cast<int>(std::lround(toolTarget->frameRect.midX()));
    const int y = static_cast<int>(std::lround(toolTarget->frameRect.midY()));
    const Vec2 startUse = useWorldPosition(tool.get());
    play.play("down " + std::to_string(x) + " " + std::to_string(y));
    for (int i = 1; i <= kProbeMoves; ++i) {
        play.frames(2);
        play.play("move " + std::to_string(x) + " " +
                  std::to_string(y - kProbeTravel * i / kProbeMoves));
    }
    ToolManager* manager = ToolManager::getInstance();
    const bool taken = manager->m_CurrentTool == tool.get();
    const bool inUse = taken && manager->m_UsingStarted;
    const float followed = useWorldPosition(tool.get()).distance(startUse);
    play.play("up " + std::to_string(x) + " " + std::to_string(y - kProbeTravel));
    play.frames(60);
    if (taken && inUse && followed >= kProbeFollow)
        return true;
    char why[200];
    std::snprintf(why, sizeof why,
                  "a spa tool does not answer a drag: taken %s, in use %s, followed %.0f of %d "
                  "points",
                  taken ? "yes" : "no", inUse ? "yes" : "no", followed, kProbeTravel);
    result.why = why;
    return false;
}

// The director must step the frames played: a game that stopped its loop without being sent
// to the background is frozen.
bool framesAdvance(MonkeyPlay& play, LivenessResult& result) {
    if (play.gameEnded()) {
        result.why = "the game has ended";
        return false;
    }
    const unsigned before = play.framesStepped();
    play.frames(2);
    if (play.framesStepped() > before)
        return true;
    result.why = "the game does not advance its frames: " + describeGame();
    return false;
}

}  // namespace

LivenessResult checkLiveness(MonkeyPlay& play) {
    LivenessResult result;
    play.comment("liveness check: home, spa, a tool");
    if (play.inBackground())
        play.play("foreground");
    result.alive = framesAdvance(play, result) && reachHome(play, result) &&
                   reachSpa(play, result) && probeTool(play, result);
    return result;
}
