/*
 * Plays a parsed script against the game on a clock that moves when a frame is stepped, so that a
 * run does not depend on real time. run() hands the commands to execute(), which steps frames,
 * feeds input to the view, or draws the current frame and then writes or checks the state.
 * Failures add to one count that decides the exit code, and failed expects are also counted on
 * their own. The constructor takes over the shared audio engine, log hook and director drawing and
 * the destructor gives them up, so the lives of two runners must not overlap.
 */
#include "Runner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "Expect.h"
#include "StateDump.h"
#include "TouchTargets.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Mat4.h"
#include "engine/core/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

using namespace eng;

namespace {

constexpr double kFrameStep = 1.0 / 60;
// A fixed start moment, so that runs repeat exactly.
constexpr TimeValue kEpoch{1798761600, 0};
constexpr size_t kKeptLogLines = 40;

// Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 1, and 0.005 s is 0, so a very short
// wait steps nothing.
long framesFor(double seconds) {
    return std::lround(seconds / kFrameStep);
}

}  // namespace

HeadlessRunner::HeadlessRunner(GLView* view, std::string outDir, std::string albumDir)
    : m_view(view), m_outDir(std::move(outDir)), m_albumDir(std::move(albumDir)), m_clock(kEpoch) {
    auto audio = std::make_unique<RecordingAudioBackend>();
    // The pointer has to be taken before the move below, which leaves `audio` empty.
    m_audio = audio.get();
    AudioEngine::getInstance()->setBackend(std::move(audio));
    // Frames are drawn only when a command looks at the screen: the same pictures, much faster.
    Director::getInstance()->setDrawsFrames(false);
    // The hook holds `this`, so it must be removed before the runner goes away; the destructor
    // does that. Dropping the oldest line past the limit keeps the memory of a long run bounded.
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

// Stops early once the director is ending, so fewer than `count` frames may be played; m_frame
// counts those that really ran.
void HeadlessRunner::stepFrames(long count) {
    Director* director = Director::getInstance();
    for (long i = 0; i < count && !director->isEnding(); ++i) {
        m_clock.advance(kFrameStep);
        // Waiting here makes a texture arrive on the same frame in each run, however fast the disk
        // is.
        director->getTextureCache()->waitForAsyncLoads();
        director->mainLoop(static_cast<float>(kFrameStep));
        ++m_frame;
        m_frameUndrawn = true;
    }
}

void HeadlessRunner::drawCurrentFrame() {
    // The flag starts true, so a shot before the first step still draws. A shot, a dump and an
    // expect with no step between them share one drawing.
    if (!m_frameUndrawn)
        return;
    Director::getInstance()->drawScene();
    m_frameUndrawn = false;
}

int HeadlessRunner::run(const std::vector<ScriptCommand>& commands) {
    size_t played = 0;
    for (; played < commands.size() && !Director::getInstance()->isEnding(); ++played) {
        const ScriptCommand& command = commands[played];
        // Compared after the command, the count ties a failed save to the script line that caused
        // it. Several failed saves within one command add one failure.
        const int failedWrites = UserSettings::getInstance()->getFailedWrites();
        execute(command);
        if (UserSettings::getInstance()->getFailedWrites() != failedWrites)
            reportUnsavedSettings(command);
    }
    // If the game ends during the last command, `played` equals the size and nothing is reported:
    // each command had its turn.
    if (played < commands.size())
        reportUnplayed(commands, played);
    printSummary();
    return m_failures ? 1 : 0;
}

// A script is written to reach its last line: what the game's end cut off was never checked.
// The commands left are all those from the first one on, so the first and last line name them.
void HeadlessRunner::reportUnplayed(const std::vector<ScriptCommand>& commands, size_t first) {
    ++m_failures;
    const size_t count = commands.size() - first;
    const int firstLine = commands[first].line;
    std::string lines = "line " + std::to_string(firstLine);
    if (count > 1)
        lines =
            "lines " + std::to_string(firstLine) + " to " + std::to_string(commands.back().line);
    std::fprintf(stderr, "salon: the game ended before line %d: %zu command%s never ran (%s)\n",
                 firstLine, count, count == 1 ? "" : "s", lines.c_str());
}

void HeadlessRunner::printSummary() const {
    // Failed expects are in both counts, so the difference is the rest. With 5 expects, m_failures
    // at 3 and m_failedExpects at 2, the line reads "5 expects, 2 failed; 1 other failure".
    const int otherFailures = m_failures - m_failedExpects;
    std::string others;
    if (otherFailures)
        others = "; " + std::to_string(otherFailures) + " other failure" +
                 (otherFailures == 1 ? "" : "s");
    std::printf("salon script: %d expect%s, %d failed%s\n", m_expects, m_expects == 1 ? "" : "s",
                m_failedExpects, others.c_str());
    std::fflush(stdout);
}

// The game goes on with the settings in memory, but the run fails: a later session would not
// see them.
void HeadlessRunner::reportUnsavedSettings(const ScriptCommand& command) {
    ++m_failures;
    const std::string path = UserSettings::getInstance()->getPath();
    std::fprintf(stderr, "salon: line %d: the settings could not be saved to %s\n", command.line,
                 path.empty() ? "the writable folder" : path.c_str());
}

// Relies on the checks of the script parser: numbers[0] is there for a wait, a frame count and a
// drag, and is not negative. Commands built by other means have to keep to the same rules.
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
            // Stepping leaves the screen undrawn, so the drawing has to come before the picture is
            // read. A dump and an expect draw first too, so that both read the state at the same
            // stage.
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

namespace {

// Whether `node` is the one `name` asks for: its name, or for a name holding a '/' the
// picture a sprite shows (tools and icons have no names of their own).
bool isNamed(const Node* node, const std::string& name) {
    if (name.find('/') == std::string::npos)
        return node->getName() == name;
    // The cast gives null for a node that is not a sprite, so such a node cannot match a picture
    // path.
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    return sprite && picturePathMatches(texturePath(sprite), name);
}

// The first node `name` asks for that is shown with all its ancestors, parents before children.
const Node* findShownNode(const Node* node, const std::string& name) {
    if (!node->isVisible())
        return nullptr;
    if (isNamed(node, name))
        return node;
    // Goes depth first in child order: among nodes with the same name, the one in the earliest
    // branch wins, even if a later branch holds one nearer the root.
    for (const Node* child : node->getChildren()) {
        if (const Node* found = findShownNode(child, name))
            return found;
    }
    return nullptr;
}

// A point of the logical screen as a frame pixel (origin top-left).
Vec2 framePixel(const Vec2& point) {
    Director* director = Director::getInstance();
    // The logical y axis points up and the pixel one down, hence the swapped subtraction. With the
    // frame's top left at (0, 640) and a scale of 2, the point (100, 600) becomes the pixel (200,
    // 80).
    const Vec2 frameTopLeft = director->convertToGL({0, 0});
    return {(point.x - frameTopLeft.x) * director->getScaleX(),
            (frameTopLeft.y - point.y) * director->getScaleY()};
}

}  // namespace

// Appends one pixel for each point, in order. After a failure `pixels` may hold the earlier
// points, so callers drop it and send no touch at all.
bool HeadlessRunner::resolve(const ScriptCommand& command, std::vector<Vec2>& pixels) {
    Director* director = Director::getInstance();
    for (const ScriptPoint& point : command.points) {
        if (point.node.empty()) {
            // Plain coordinates are frame pixels already and are passed on unscaled, unlike the
            // offsets from a node below.
            pixels.emplace_back(static_cast<float>(point.x), static_cast<float>(point.y));
            continue;
        }
        // Looked up when the command runs, so the node is found where the frames stepped so far
        // have put it.
        const Scene* scene = director->getRunningScene();
        const Node* node = scene ? findShownNode(scene, point.node) : nullptr;
        if (!node) {
            ++m_failures;
            std::fprintf(stderr, "salon: line %d: %s: no shown node named %s\n", command.line,
                         command.source.c_str(), point.node.c_str());
            return false;
        }
        const Size& size = node->getContentSize();
        const Rect box =
            transformRect(Rect(0, 0, size.width, size.height), node->getNodeToWorldTransform());
        const Vec2 centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
        // A node scrolled out of its clip is not there to touch; what shows at that point is
        // something else.
        if (!insideAncestorClips(node, centre)) {
            ++m_failures;
            std::fprintf(stderr, "salon: line %d: %s: the centre of %s lies outside its clip\n",
                         command.line, command.source.c_str(), point.node.c_str());
            return false;
        }
        // The offset is in logical units and its y grows downwards: at a scale of 2, a centre at
        // pixel (200, 80) with the offset 10:5 gives (220, 90).
        const Vec2 pixel = framePixel(centre);
        pixels.emplace_back(pixel.x + static_cast<float>(point.x * director->getScaleX()),
                            pixel.y + static_cast<float>(point.y * director->getScaleY()));
    }
    return true;
}

// All touches use id 0, so a script plays with a single finger.
void HeadlessRunner::touch(const ScriptCommand& command) {
    std::vector<Vec2> pixels;
    if (!resolve(command, pixels))
        return;
    const float x = pixels[0].x;
    const float y = pixels[0].y;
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
            // A tap, the one kind left of those execute() sends here. The frame between gives the
            // game a chance to see the finger held. Both ends use the pixel found before the step,
            // even if the node has moved since.
            m_view->handleTouchBegin(0, x, y);
            stepFrames(1);
            m_view->handleTouchEnd(0, x, y);
            break;
    }
}

// Down at the start, then one move a frame along the line, the last one at the end point.
void HeadlessRunner::drag(const ScriptCommand& command) {
    std::vector<Vec2> pixels;
    // Both ends are resolved before the finger goes down, so a missing end node cannot leave a
    // touch hanging.
    if (!resolve(command, pixels))
        return;
    const double x1 = pixels[0].x, y1 = pixels[0].y;
    const double x2 = pixels[1].x, y2 = pixels[1].y;
    // At least one step, so that a drag of 0 s still moves to its end. A drag from x 100 to 400 in
    // 0.05 s takes 3 steps, with moves at 200, 300 and 400.
    const long steps = std::max(1L, framesFor(command.numbers[0]));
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
    ++m_expects;
    // `actual` points into `current`, so this copy has to live until the message is printed. A
    // path that is not found gives null, shown as "(none)".
    const nlohmann::json current = state();
    const nlohmann::json* actual = findStateValue(current, command.name);
    std::string why;
    if (expectHolds(actual, command.op, command.value, why))
        return;
    ++m_failures;
    ++m_failedExpects;
    const std::string shown = actual ? stateText(*actual) : "(none)";
    std::fprintf(stderr, "salon: expect failed at line %d: %s\n  path %s is %s%s%s\n", command.line,
                 command.source.c_str(), command.name.c_str(), shown.c_str(),
                 why.empty() ? "" : "; ", why.c_str());
}

// Reads the recorded effects without clearing them, so an expect between two dumps takes nothing
// away from the later dump.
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
}

// The recorder holds the calls since the last dump only.
std::vector<std::string> HeadlessRunner::effectsSinceLastDump() const {
    // Kept in the order played, with repeats: an effect played twice is listed twice.
    std::vector<std::string> effects;
    for (const AudioCall& call : m_audio->getCalls()) {
        if (call.kind == AudioCall::Kind::PlayEffect)
            effects.push_back(call.path);
    }
    return effects;
}

std::string HeadlessRunner::outPath(const std::string& name, const char* extension) const {
    // The error is not reported here: if the folder cannot be made, writing the file fails and the
    // caller reports that.
    std::error_code error;
    std::filesystem::create_directories(m_outDir, error);
    // The extension is appended rather than replaced, so the name "round.1" gives "round.1.png".
    // The parser allows no '/' in names, which keeps the files of script commands in this folder.
    return (std::filesystem::path(m_outDir) / (name + extension)).string();
}

// Reads the screen as it is, so drawCurrentFrame() has to come first, as in execute(). No image
// counts as a failure, like a file that cannot be written.
bool HeadlessRunner::writeShot(const std::string& name) {
    const std::string path = outPath(name, ".png");
    std::unique_ptr<Image> image = m_view->readScreen();
    if (image && image->saveToFile(path))
        return true;
    logError("salon: cannot write the screenshot %s", path.c_str());
    return false;
}

bool HeadlessRunner::writeDump(const std::string& name) {
    const std::string path = outPath(name, ".json");
    // The text has to be built before the calls are forgotten, since state() takes the effects
    // from them.
    const std::string text = stateText(state(), 2) + "\n";
    // A dump shows the effects since the previous one: those it showed are not needed again,
    // and a long run keeps no list that grows with every round.
    forgetAudioCalls();
    if (FileUtils::writeFileAtomically(path, text.data(), text.size()))
        return true;
    logError("salon: cannot write the state dump %s", path.c_str());
    return false;
}
