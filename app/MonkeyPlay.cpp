#include "MonkeyPlay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Runner.h"
#include "Script.h"
#include "StateDump.h"
#include "TouchTargets.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "engine/director/Director.h"

using namespace eng;

namespace {
// The exit status of a run the watchdog stopped.
constexpr int kHangStatus = 3;
}  // namespace

MonkeyPlay::MonkeyPlay(HeadlessRunner& runner, uint32_t seed, const std::string& scriptOut,
                       int hangSeconds)
    : m_runner(runner), m_seed(seed), m_hangSeconds(hangSeconds) {
    if (!scriptOut.empty()) {
        std::error_code error;
        const std::filesystem::path parent = std::filesystem::path(scriptOut).parent_path();
        if (!parent.empty())
            std::filesystem::create_directories(parent, error);
        m_script.open(scriptOut, std::ios::binary | std::ios::trunc);
        if (!m_script)
            std::fprintf(stderr, "salon monkey: cannot write the script %s\n", scriptOut.c_str());
    }
    comment("monkey seed " + std::to_string(seed));
    noteWhereTheGameIs();
    if (m_hangSeconds > 0)
        m_watchdog = std::thread([this] { watch(); });
}

MonkeyPlay::~MonkeyPlay() {
    if (m_watchdog.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_stopWatching.notify_all();
        m_watchdog.join();
    }
}

void MonkeyPlay::play(const std::string& line) {
    std::vector<ScriptCommand> commands;
    ScriptError error;
    if (!parseScript(line, commands, error) || commands.size() != 1) {
        std::fprintf(stderr, "salon monkey: seed %u: made a bad line \"%s\": %s\n", m_seed,
                     line.c_str(), error.message.c_str());
        std::exit(2);
    }
    // Flushed line by line: a crash or a hang leaves the script up to the line that failed.
    if (m_script)
        m_script << line << std::endl;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playing = line;
    }
    m_runner.execute(commands.front());
    m_runner.forgetAudioCalls();
    ++m_finished;
    if (commands.front().kind == CommandKind::Background)
        m_inBackground = true;
    if (commands.front().kind == CommandKind::Foreground)
        m_inBackground = false;
    noteWhereTheGameIs();
}

void MonkeyPlay::frames(long count) {
    if (count > 0)
        play("frames " + std::to_string(count));
}

void MonkeyPlay::comment(const std::string& text) {
    if (m_script)
        m_script << "# " << text << std::endl;
}

bool MonkeyPlay::gameEnded() const {
    return Director::getInstance()->isEnding();
}

unsigned MonkeyPlay::framesPlayed() const {
    return m_runner.framesPlayed();
}

unsigned MonkeyPlay::framesStepped() const {
    return Director::getInstance()->getTotalFrames();
}

// Every change of scene, transition or stack depth also goes into the script as a comment, so
// that a written run reads as a story of where the game went.
void MonkeyPlay::noteWhereTheGameIs() {
    const std::string scene = mainLayerClass();
    if (!scene.empty())
        m_scenes.insert(scene);
    const size_t depth = Director::getInstance()->getSceneStackSize();
    m_deepestStack = std::max(m_deepestStack, depth);
    const std::string where =
        scene + (inTransition() ? " in a transition" : "") + ", stack " + std::to_string(depth);
    if (where != m_where) {
        m_where = where;
        comment("now " + where);
    }
    if (scene != "Spa")
        return;
    if (auto* shelf = findShownNode<ToolPageControl>()) {
        m_spaPageCount = shelf->getPageCount();
        m_spaPages.insert(shelf->getCurPageIndex() + 1);
    }
}

// Wakes every second; when no command has finished for `m_hangSeconds`, names the line that
// is stuck and ends the process (the game's own thread cannot be stopped from here).
void MonkeyPlay::watch() {
    using Clock = std::chrono::steady_clock;
    unsigned long lastFinished = m_finished;
    auto lastProgress = Clock::now();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopWatching.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopping; })) {
        const unsigned long finished = m_finished;
        const auto now = Clock::now();
        if (finished != lastFinished) {
            lastFinished = finished;
            lastProgress = now;
            continue;
        }
        if (now - lastProgress < std::chrono::seconds(m_hangSeconds))
            continue;
        std::fprintf(stderr,
                     "salon monkey: seed %u: HANG: \"%s\" (command %lu) has not returned after "
                     "%d s of wall time\n",
                     m_seed, m_playing.c_str(), finished + 1, m_hangSeconds);
        std::fflush(nullptr);
        std::_Exit(kHangStatus);
    }
}
