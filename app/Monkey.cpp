#include "Monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "Liveness.h"
#include "MonkeyPlay.h"
#include "Runner.h"
#include "StateDump.h"
#include "TouchTargets.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "codebase/core/platform/systemfunction/desktop/DesktopSystemFunction.h"
#include "engine/core/Random.h"

using namespace eng;

namespace {

// Exit statuses of a monkey run.
constexpr int kAlive = 0;
constexpr int kFailed = 1;
// The alert the photo scene shows after a photo was written.
constexpr char kSavedAlert[] = "Save Successfully!";
// The largest values the counting options take.
constexpr long long kMostEvents = 1000000000LL;
constexpr long long kMostHangSeconds = 3600;
// The longest pause, in frames: long enough to sit out a loading screen.
constexpr int kLongPauseFrames = 360;

struct Point {
    int x = 0, y = 0;
};

// Resident memory of this process in kilobytes: "VmRSS" now or "VmHWM" (the peak).
long statusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t keyLength = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength &&
            line[keyLength] == ':')
            return std::strtol(line.c_str() + keyLength + 1, nullptr, 10);
    }
    return -1;
}

std::string megabytes(long kilobytes) {
    if (kilobytes < 0)
        return "unknown";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", kilobytes / 1024.0);
    return text;
}

long photosSaved() {
    const auto& alerts = DesktopSystemFunction::getInstance()->getAlerts();
    return std::count(alerts.begin(), alerts.end(), kSavedAlert);
}

/// Chooses and plays the random events. Every choice comes from its own seeded stream, so
/// the game's random sequence is the same as when the written script is replayed.
class Monkey {
public:
    Monkey(MonkeyPlay& play, uint32_t seed) : m_play(play), m_random(seed) {}

    void playEvent();

private:
    using Targets = std::vector<TouchTarget>;
    using Event = void (Monkey::*)(const Targets&);

    // Events.
    void tapTarget(const Targets& targets);
    void doubleTapTarget(const Targets& targets);
    void dragTool(const Targets& targets);
    void swipeShelf(const Targets& targets);
    void scrollGrid(const Targets& targets);
    void tapAnywhere(const Targets& targets);
    void strokeAnywhere(const Targets& targets);
    void backKey(const Targets& targets);
    void backgroundTrip(const Targets& targets);
    void pause(const Targets& targets);
    void goForward(const Targets& targets);
    void forwardStep(const Targets& targets);

    // The game's own way forward, scene by scene.
    void forwardOnShelf(const Targets& targets);
    void forwardInDress(const Targets& targets);
    void forwardInPhoto(const Targets& targets);

    // Gestures.
    void tap(const Point& at);
    void tapTargetNamed(const Targets& targets, const char* name);
    void tapOneOf(const Targets& targets, TargetKind kind);
    /// Down at `from`, through `through` (one move a few frames apart each), then a lift or
    /// a cancel at the last point.
    void stroke(const Point& from, const std::vector<Point>& through, bool cancel);
    void settle() { m_play.frames(between(1, 12)); }

    // Choices.
    bool chance(double probability) { return m_random.nextDouble() < probability; }
    int between(int low, int high) { return m_random.rangeInt(low, high); }
    Point pointIn(const Rect& rect);
    Point anywhere() { return pointIn(frameBounds()); }
    /// A point over the girl in the upper part of the screen.
    Point onStage();
    const TouchTarget* pick(const Targets& targets, TargetKind kind);
    /// Points where a finger must not go down: the "yes" of the exit question, which would
    /// end the game (a legitimate way out, not a fault).
    bool forbidden(const Point& at) const;

    MonkeyPlay& m_play;
    RandomStream m_random;
    Rect m_forbidden;
};

void Monkey::playEvent() {
    struct Choice {
        int weight;
        Event event;
    };
    static const Choice kChoices[] = {
        {26, &Monkey::tapTarget},     {3, &Monkey::doubleTapTarget}, {12, &Monkey::dragTool},
        {7, &Monkey::swipeShelf},     {4, &Monkey::scrollGrid},      {8, &Monkey::tapAnywhere},
        {8, &Monkey::strokeAnywhere}, {5, &Monkey::backKey},         {2, &Monkey::backgroundTrip},
        {10, &Monkey::pause},         {15, &Monkey::goForward},
    };
    const Targets targets = findTouchTargets();
    m_forbidden = Rect();
    if (mainLayerClass() == "HomeScene" && shownDialog()) {
        if (const TouchTarget* yes = findTarget(targets, "btn_yes"))
            m_forbidden = yes->frameRect;
    }
    if (m_play.inBackground() && chance(0.5)) {
        m_play.play("foreground");
        settle();
        return;
    }
    int total = 0;
    for (const Choice& choice : kChoices)
        total += choice.weight;
    int roll = between(0, total - 1);
    for (const Choice& choice : kChoices) {
        if (roll < choice.weight) {
            (this->*choice.event)(targets);
            return;
        }
        roll -= choice.weight;
    }
}

// ---- Events ----

void Monkey::tapTarget(const Targets& targets) {
    if (targets.empty())
        return tapAnywhere(targets);
    const TouchTarget& target = targets[between(0, static_cast<int>(targets.size()) - 1)];
    tap(pointIn(target.frameRect));
    settle();
}

// Two taps a frame or two apart: a second press while the first one's answer is under way.
void Monkey::doubleTapTarget(const Targets& targets) {
    if (targets.empty())
        return tapAnywhere(targets);
    const TouchTarget& target = targets[between(0, static_cast<int>(targets.size()) - 1)];
    const Point at = pointIn(target.frameRect);
    tap(at);
    if (chance(0.5))
        m_play.frames(1);
    tap(at);
    settle();
}

void Monkey::dragTool(const Targets& targets) {
    const TouchTarget* tool = pick(targets, TargetKind::Tool);
    if (!tool)
        return strokeAnywhere(targets);
    std::vector<Point> path;
    const int points = between(1, 6);
    for (int i = 0; i < points; ++i)
        path.push_back(onStage());
    stroke(pointIn(tool->frameRect), path, chance(0.1));
    settle();
}

// A sideways swipe along the shelf, mostly toward its last page.
void Monkey::swipeShelf(const Targets& targets) {
    auto* shelf = findShownNode<ToolPageControl>();
    if (!shelf)
        return scrollGrid(targets);
    const Rect area = frameRectOf(shelf);
    const Rect screen = frameBounds();
    const int y = pointIn(area).y;
    const int width = static_cast<int>(screen.size.width);
    const bool towardLast = chance(0.75);
    const int from = towardLast ? between(width * 3 / 4, width - 1) : between(0, width / 4);
    const int to = towardLast ? between(0, width / 4) : between(width * 3 / 4, width - 1);
    char line[64];
    std::snprintf(line, sizeof line, "drag %d %d %d %d %.2f", from, y, to, y + between(-8, 8),
                  between(5, 40) / 100.0);
    if (!forbidden({from, y}))
        m_play.play(line);
    settle();
}

// Up or down inside an icon grid.
void Monkey::scrollGrid(const Targets& targets) {
    const TouchTarget* item = pick(targets, TargetKind::MenuItem);
    if (!item)
        return strokeAnywhere(targets);
    const Point from = pointIn(item->frameRect);
    const int distance = between(20, 400) * (chance(0.5) ? 1 : -1);
    stroke(from, {{from.x, from.y + distance / 2}, {from.x + between(-5, 5), from.y + distance}},
           chance(0.1));
    settle();
}

void Monkey::tapAnywhere(const Targets&) {
    tap(anywhere());
    settle();
}

void Monkey::strokeAnywhere(const Targets&) {
    std::vector<Point> path;
    const int points = between(0, 8);
    for (int i = 0; i < points; ++i)
        path.push_back(anywhere());
    stroke(anywhere(), path, chance(0.2));
    settle();
}

void Monkey::backKey(const Targets&) {
    m_play.play("key back");
    // Sometimes the next event comes at once, in the middle of what the key started.
    if (chance(0.7))
        settle();
}

void Monkey::backgroundTrip(const Targets&) {
    m_play.play("background");
    if (chance(0.6)) {
        m_play.frames(between(1, 120));
        m_play.play("foreground");
    }
    settle();
}

void Monkey::pause(const Targets&) {
    const double roll = m_random.nextDouble();
    if (roll < 0.7)
        m_play.frames(between(1, 30));
    else if (roll < 0.95)
        m_play.frames(between(30, 120));
    else
        m_play.frames(between(120, kLongPauseFrames));
}

// A few steps of the game's own way forward in a row, each from what the screen shows then.
void Monkey::goForward(const Targets& firstTargets) {
    const int steps = between(1, 8);
    for (int i = 0; i < steps && !m_play.gameEnded(); ++i)
        forwardStep(i == 0 ? firstTargets : findTouchTargets());
}

void Monkey::forwardStep(const Targets& targets) {
    const std::string scene = mainLayerClass();
    if (shownDialog()) {
        // The exit question at home is always declined; elsewhere yes returns to the menu.
        const bool yes = scene != "HomeScene" && chance(0.3);
        tapTargetNamed(targets, yes ? "btn_yes" : "btn_no");
    } else if (scene == "HomeScene") {
        if (findTarget(targets, "home_btn_play") && chance(0.7))
            tapTargetNamed(targets, "home_btn_play");
        else
            tapOneOf(targets, TargetKind::ShapeButton);
    } else if (scene == "Spa" || scene == "MakeUp") {
        forwardOnShelf(targets);
    } else if (scene == "Dress") {
        forwardInDress(targets);
    } else if (scene == "ShareScene") {
        forwardInPhoto(targets);
    } else {
        m_play.frames(between(10, 60));
        return;
    }
    settle();
}

// A tool scene: "next" once it shows, otherwise a page on, or in the make-up a tool's list
// and one of its icons.
void Monkey::forwardOnShelf(const Targets& targets) {
    if (findTarget(targets, "public_btn_next") && chance(0.6))
        return tapTargetNamed(targets, "public_btn_next");
    if (pick(targets, TargetKind::MenuItem) && chance(0.3))
        return tapOneOf(targets, TargetKind::MenuItem);
    if (chance(0.2))
        return tapOneOf(targets, TargetKind::Tool);
    swipeShelf(targets);
}

// The dress-up scene: a category, an item, or on to the photo scene.
void Monkey::forwardInDress(const Targets& targets) {
    static const char* const kCategories[] = {"hat",   "top",    "bottom",   "suit",
                                              "shoes", "gloves", "bracelet", "handbag"};
    if (chance(0.3))
        return tapTargetNamed(targets, "public_btn_next");
    if (pick(targets, TargetKind::MenuItem) && chance(0.6))
        return tapOneOf(targets, TargetKind::MenuItem);
    tapTargetNamed(targets, kCategories[between(0, 7)]);
}

// The photo scene: a photo, saving it, another backdrop, the main menu or back.
void Monkey::forwardInPhoto(const Targets& targets) {
    if (findTarget(targets, "btn_save")) {
        const double roll = m_random.nextDouble();
        if (roll < 0.5)
            return tap(anywhere());  // a tap anywhere on the preview saves it
        return tapTargetNamed(targets, roll < 0.8 ? "btn_save" : "public_btn_close");
    }
    const double roll = m_random.nextDouble();
    if (roll < 0.45)
        return tapTargetNamed(targets, "btn_photo2");
    if (roll < 0.6)
        return tapTargetNamed(targets, "btn_bg");
    tapTargetNamed(targets, roll < 0.85 ? "public_btn_next" : "public_btn_back");
}

// ---- Gestures ----

void Monkey::tap(const Point& at) {
    if (forbidden(at))
        return;
    m_play.play("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
}

void Monkey::tapTargetNamed(const Targets& targets, const char* name) {
    if (const TouchTarget* target = findTarget(targets, name))
        tap(pointIn(target->frameRect));
}

void Monkey::tapOneOf(const Targets& targets, TargetKind kind) {
    if (const TouchTarget* target = pick(targets, kind))
        tap(pointIn(target->frameRect));
}

void Monkey::stroke(const Point& from, const std::vector<Point>& through, bool cancel) {
    if (forbidden(from))
        return;
    auto at = [](const char* command, const Point& p) {
        return std::string(command) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
    };
    m_play.play(at("down", from));
    Point last = from;
    for (const Point& next : through) {
        // A few moves on the way to each point, as a finger reports them.
        const int steps = between(1, 6);
        for (int i = 1; i <= steps; ++i) {
            m_play.frames(between(0, 4));
            const Point p{last.x + (next.x - last.x) * i / steps,
                          last.y + (next.y - last.y) * i / steps};
            m_play.play(at("move", p));
        }
        last = next;
    }
    if (chance(0.15))
        m_play.frames(between(1, 90));  // held still before the lift
    m_play.play(at(cancel ? "cancel" : "up", last));
}

// ---- Choices ----

Point Monkey::pointIn(const Rect& rect) {
    const Rect screen = frameBounds();
    // Inside the middle four fifths, where the picture of a button usually is.
    const float x = rect.minX() + rect.size.width * (0.1f + 0.8f * m_random.zeroTo1());
    const float y = rect.minY() + rect.size.height * (0.1f + 0.8f * m_random.zeroTo1());
    return {static_cast<int>(std::clamp(x, screen.minX(), screen.maxX() - 1)),
            static_cast<int>(std::clamp(y, screen.minY(), screen.maxY() - 1))};
}

Point Monkey::onStage() {
    const Rect screen = frameBounds();
    return pointIn(Rect(screen.minX(), screen.minY() + screen.size.height * 0.1f, screen.size.width,
                        screen.size.height * 0.6f));
}

const TouchTarget* Monkey::pick(const Targets& targets, TargetKind kind) {
    std::vector<const TouchTarget*> ofKind;
    for (const TouchTarget& target : targets) {
        if (target.kind == kind)
            ofKind.push_back(&target);
    }
    if (ofKind.empty())
        return nullptr;
    return ofKind[between(0, static_cast<int>(ofKind.size()) - 1)];
}

bool Monkey::forbidden(const Point& at) const {
    return m_forbidden.size.width > 0 &&
           m_forbidden.containsPoint(Vec2(static_cast<float>(at.x), static_cast<float>(at.y)));
}

// ---- The run and its report ----

std::string joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text.empty() ? "(none)" : text;
}

std::string pagesShown(const MonkeyPlay& play) {
    std::string text;
    for (int page : play.spaPagesShown())
        text += (text.empty() ? "" : ",") + std::to_string(page);
    return (text.empty() ? "none" : text) + " of " + std::to_string(play.spaPageCount());
}

std::string seedPrefix(uint32_t seed) {
    return "salon monkey: seed " + std::to_string(seed) + ": ";
}

void printLine(const std::string& prefix, const std::string& text) {
    std::printf("%s%s\n", prefix.c_str(), text.c_str());
    std::fflush(stdout);
}

void printLine(uint32_t seed, const std::string& text) {
    printLine(seedPrefix(seed), text);
}

void printReport(const MonkeyPlay& play, long events, double wallSeconds) {
    const uint32_t seed = play.seed();
    char text[200];
    std::snprintf(text, sizeof text, "%ld events, %u frames (%.1f s of game time) in %.1f s",
                  events, play.framesPlayed(), play.framesPlayed() / 60.0, wallSeconds);
    printLine(seed, text);
    printLine(seed, "scenes reached: " + joined(play.scenesReached()));
    printLine(seed, "spa shelf pages shown: " + pagesShown(play) +
                        "; photos saved: " + std::to_string(photosSaved()) +
                        "; deepest scene stack: " + std::to_string(play.deepestSceneStack()));
    printLine(seed, "peak RSS " + megabytes(statusKilobytes("VmHWM")));
}

// What the liveness checks of a run found: the first soft lock and the first leak.
struct Findings {
    std::string softLock;
    std::string leak;
};

// One liveness check; false when the game is not alive. A scene stack that grew is noted as
// a leak, and play goes on.
bool checkAndNote(MonkeyPlay& play, const std::string& where, Findings& findings) {
    const LivenessResult result = checkLiveness(play);
    if (result.homeStackDepth > 1 && findings.leak.empty())
        findings.leak = "LEAK: the scene stack holds " + std::to_string(result.homeStackDepth) +
                        " scenes at the home screen" + where;
    if (result.alive)
        return true;
    findings.softLock = "SOFT LOCK: " + result.why + where;
    return false;
}

// The result lines; true when nothing was found.
bool printResult(const std::string& prefix, const Findings& findings) {
    if (!findings.softLock.empty())
        printLine(prefix, "result: " + findings.softLock);
    if (!findings.leak.empty())
        printLine(prefix, "result: " + findings.leak);
    const bool clean = findings.softLock.empty() && findings.leak.empty();
    if (clean)
        printLine(prefix, "result: alive (home, spa, a spa tool answered)");
    return clean;
}

std::string afterEvents(long events) {
    return " (after " + std::to_string(events) + " events)";
}

}  // namespace

int parseMonkeyOption(const char* arg, const char* value, MonkeyOptions& options) {
    if (!std::strcmp(arg, "--liveness")) {
        options.liveness = true;
        return 1;
    }
    struct Count {
        const char* name;
        long* target;
    };
    const Count counts[] = {{"--events", &options.events},
                            {"--check-every", &options.checkEvery},
                            {"--rss-every", &options.rssEvery}};
    const bool isSeed = !std::strcmp(arg, "--monkey");
    const bool isHang = !std::strcmp(arg, "--hang-seconds");
    const Count* count = nullptr;
    for (const Count& candidate : counts) {
        if (!std::strcmp(arg, candidate.name))
            count = &candidate;
    }
    if (!std::strcmp(arg, "--monkey-script")) {
        if (!value || !*value)
            return -1;
        options.scriptOut = value;
        return 2;
    }
    if (!isSeed && !isHang && !count)
        return 0;
    char* end = nullptr;
    const long long number = value ? std::strtoll(value, &end, 10) : -1;
    const long long most = isSeed ? 0xffffffffLL : isHang ? kMostHangSeconds : kMostEvents;
    if (!value || end == value || *end != '\0' || number < 0 || number > most)
        return -1;
    if (isSeed) {
        options.enabled = true;
        options.seed = static_cast<uint32_t>(number);
    } else if (isHang) {
        options.hangSeconds = static_cast<int>(number);
    } else {
        *count->target = static_cast<long>(number);
    }
    return 2;
}

int playMonkey(HeadlessRunner& runner, const MonkeyOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    MonkeyPlay play(runner, options.seed, options.scriptOut, options.hangSeconds);
    Monkey monkey(play, options.seed);
    printLine(options.seed, "playing " + std::to_string(options.events) + " events");
    long events = 0;
    Findings findings;
    bool alive = true;
    while (events < options.events && !play.gameEnded() && alive) {
        play.comment("event " + std::to_string(events + 1));
        monkey.playEvent();
        ++events;
        if (options.rssEvery > 0 && events % options.rssEvery == 0)
            printLine(options.seed, "after " + std::to_string(events) + " events: RSS " +
                                        megabytes(statusKilobytes("VmRSS")));
        if (options.checkEvery > 0 && events % options.checkEvery == 0 && events < options.events)
            alive = checkAndNote(play, afterEvents(events), findings);
    }
    if (alive && play.gameEnded())
        findings.softLock =
            "ENDED: the game ended by itself after " + std::to_string(events) + " events";
    else if (alive)
        checkAndNote(play, afterEvents(events), findings);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printReport(play, events, wall);
    return printResult(seedPrefix(options.seed), findings) ? kAlive : kFailed;
}

int checkLivenessNow(HeadlessRunner& runner, const MonkeyOptions& options) {
    MonkeyPlay play(runner, options.seed, options.scriptOut, options.hangSeconds);
    Findings findings;
    checkAndNote(play, " (after the script)", findings);
    return printResult("salon liveness: ", findings) ? kAlive : kFailed;
}
