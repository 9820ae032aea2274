#include "Runner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "Expect.h"
#include "StateDump.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/UserSettings.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

using namespace eng;

namespace {

constexpr double kFrameStep = 1.0 / 60;
// A fixed start moment, so that runs repeat exactly.
constexpr TimeValue kEpoch{1798761600, 0};
constexpr size_t kKeptLogLines = 40;

long framesFor(double seconds) {
    return std::lround(seconds / kFrameStep);
}

}  // namespace

HeadlessRunner::HeadlessRunner(GLView* view, std::string outDir, std::string albumDir)
    : m_view(view), m_outDir(std::move(outDir)), m_albumDir(std::move(albumDir)), m_clock(kEpoch) {
    auto audio = std::make_unique<RecordingAudioBackend>();
    m_audio = audio.get();
    AudioEngine::getInstance()->setBackend(std::move(audio));
    // Frames are drawn only when a command looks at the screen: the same pictures, much faster.
    Director::getInstance()->setDrawsFrames(false);
    setLogHook([this](const std::string& line) {
        m_logLines.push_back(line);
        if (m_logLines.size() > kKeptLogLines)
            m_logLines.pop_front();
    });
}

HeadlessRunner::~HeadlessRunner() {
    Director::getInstance()->setDrawsFrames(true);
    setLogHook(nullptr);
    AudioEngine::getInstance()->end();
}

void HeadlessRunner::stepFrames(long count) {
    Director* director = Director::getInstance();
    for (long i = 0; i < count && !director->isEnding(); ++i) {
        m_clock.advance(kFrameStep);
        director->getTextureCache()->waitForAsyncLoads();
        director->mainLoop(static_cast<float>(kFrameStep));
        ++m_frame;
        m_frameUndrawn = true;
    }
}

void HeadlessRunner::drawCurrentFrame() {
    if (!m_frameUndrawn)
        return;
    Director::getInstance()->drawScene();
    m_frameUndrawn = false;
}

int HeadlessRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        if (Director::getInstance()->isEnding()) {
            log("salon: the game ended before line %d", command.line);
            break;
        }
        execute(command);
    }
    return m_failures ? 1 : 0;
}

void HeadlessRunner::execute(const ScriptCommand& command) {
    switch (command.kind) {
        case CommandKind::Wait:
            stepFrames(framesFor(command.numbers[0]));
            break;
        case CommandKind::Frames:
            stepFrames(static_cast<long>(command.numbers[0]));
            break;
        case CommandKind::Down:
        case CommandKind::Move:
        case CommandKind::Up:
        case CommandKind::Cancel:
        case CommandKind::Tap:
            touch(command);
            break;
        case CommandKind::Drag:
            drag(command);
            break;
        case CommandKind::KeyBack:
            m_view->handleBackKey(true);
            m_view->handleBackKey(false);
            break;
        case CommandKind::Background:
            m_view->handleEnterBackground();
            break;
        case CommandKind::Foreground:
            m_view->handleEnterForeground();
            break;
        case CommandKind::Shot:
            drawCurrentFrame();
            if (!writeShot(command.name))
                ++m_failures;
            break;
        case CommandKind::Dump:
            drawCurrentFrame();
            if (!writeDump(command.name))
                ++m_failures;
            break;
        case CommandKind::Expect:
            drawCurrentFrame();
            expect(command);
            break;
        case CommandKind::Setting:
            UserSettings::getInstance()->setBool(command.name, command.value == "true");
            break;
    }
}

void HeadlessRunner::touch(const ScriptCommand& command) {
    const float x = static_cast<float>(command.numbers[0]);
    const float y = static_cast<float>(command.numbers[1]);
    switch (command.kind) {
        case CommandKind::Down:
            m_view->handleTouchBegin(0, x, y);
            break;
        case CommandKind::Move:
            m_view->handleTouchMove(0, x, y);
            break;
        case CommandKind::Up:
            m_view->handleTouchEnd(0, x, y);
            break;
        case CommandKind::Cancel:
            m_view->handleTouchCancel(0, x, y);
            break;
        default:
            m_view->handleTouchBegin(0, x, y);
            stepFrames(1);
            m_view->handleTouchEnd(0, x, y);
            break;
    }
}

// Down at the start, then one move a frame along the line, the last one at the end point.
void HeadlessRunner::drag(const ScriptCommand& command) {
    const double x1 = command.numbers[0], y1 = command.numbers[1];
    const double x2 = command.numbers[2], y2 = command.numbers[3];
    const long steps = std::max(1L, framesFor(command.numbers[4]));
    m_view->handleTouchBegin(0, static_cast<float>(x1), static_cast<float>(y1));
    for (long i = 1; i <= steps; ++i) {
        stepFrames(1);
        const double t = static_cast<double>(i) / steps;
        m_view->handleTouchMove(0, static_cast<float>(x1 + (x2 - x1) * t),
                                static_cast<float>(y1 + (y2 - y1) * t));
    }
    m_view->handleTouchEnd(0, static_cast<float>(x2), static_cast<float>(y2));
}

void HeadlessRunner::expect(const ScriptCommand& command) {
    const nlohmann::json current = state();
    const nlohmann::json* actual = findStateValue(current, command.name);
    std::string why;
    if (expectHolds(actual, command.op, command.value, why))
        return;
    ++m_failures;
    const std::string shown = actual ? actual->dump() : "(none)";
    std::fprintf(stderr, "salon: expect failed at line %d: %s\n  path %s is %s%s%s\n", command.line,
                 command.source.c_str(), command.name.c_str(), shown.c_str(),
                 why.empty() ? "" : "; ", why.c_str());
    log("salon: expect failed at line %d: %s (actual %s)", command.line, command.source.c_str(),
        shown.c_str());
}

nlohmann::json HeadlessRunner::state() const {
    RunState run;
    run.frame = m_frame;
    run.time = m_frame * kFrameStep;
    run.albumDir = m_albumDir;
    run.logLines = &m_logLines;
    run.view = m_view;
    run.effects = effectsSinceLastDump();
    return dumpState(run);
}

void HeadlessRunner::forgetAudioCalls() {
    m_audio->clearCalls();
    m_audioCallsDumped = 0;
}

std::vector<std::string> HeadlessRunner::effectsSinceLastDump() const {
    std::vector<std::string> effects;
    const auto& calls = m_audio->getCalls();
    for (size_t i = m_audioCallsDumped; i < calls.size(); ++i) {
        if (calls[i].kind == AudioCall::Kind::PlayEffect)
            effects.push_back(calls[i].path);
    }
    return effects;
}

std::string HeadlessRunner::outPath(const std::string& name, const char* extension) const {
    std::error_code error;
    std::filesystem::create_directories(m_outDir, error);
    return (std::filesystem::path(m_outDir) / (name + extension)).string();
}

bool HeadlessRunner::writeShot(const std::string& name) {
    const std::string path = outPath(name, ".png");
    std::unique_ptr<Image> image = m_view->readScreen();
    if (image && image->saveToFile(path))
        return true;
    log("salon: cannot write the screenshot %s", path.c_str());
    return false;
}

bool HeadlessRunner::writeDump(const std::string& name) {
    const std::string path = outPath(name, ".json");
    const std::string text = state().dump(2) + "\n";
    m_audioCallsDumped = m_audio->getCalls().size();
    if (FileUtils::writeFileAtomically(path, text.data(), text.size()))
        return true;
    log("salon: cannot write the state dump %s", path.c_str());
    return false;
}
