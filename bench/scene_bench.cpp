// Frame cost of the game's real scenes: plays each scene's scripts headless on the generated
// content, draws every frame of the measured part and finishes it with glFinish, and reports
// per scene the median, 90th-percentile and largest frame time, the main thread's CPU time, the
// draw calls and the pixels covered, in screens. Each scene frame is followed by one frame of the
// splash picture alone, so every scene also gets a ratio to that baseline measured under the
// same machine load.
//
//     scene_bench [--resources DIR] [--scenes DIR] [--only NAME] [--no-visibility]
//
// --no-visibility draws every quad whole (the renderer's visibility work off), for comparing
// what that work saves and costs.
//
// A scene NAME is two scripts in the scenes folder, played in the table's order in one game
// session: NAME.setup.txt brings the game there without drawing (it may check where it is with
// expect), NAME.txt is played with every frame drawn and timed (input and waits only).

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runner.h"
#include "SalonApplication.h"
#include "Script.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/HeadlessView.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "scenes/EnterScene.h"

using namespace eng;

namespace {

constexpr float kFrameWidth = 640;
constexpr float kFrameHeight = 960;
constexpr double kBudgetMs = 1000.0 / 60;
constexpr uint32_t kSeed = 20261223;  // the salon program's default
constexpr char kSplashPicture[] = "content/pemo_loading/loading_bg.jpg";
// The scenes in the order one session reaches them.
const char* const kScenes[] = {"home", "spa", "makeup", "dress", "photo"};

struct Options {
    std::string resources = SALON_DEFAULT_RESOURCES;
    std::string scenes = SALON_BENCH_SCENES_DIR;
    std::string only;
    bool visibilityWork = true;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--no-visibility") {
            options.visibilityWork = false;
            continue;
        }
        std::string* value = option == "--resources" ? &options.resources
                             : option == "--scenes"  ? &options.scenes
                             : option == "--only"    ? &options.only
                                                     : nullptr;
        if (!value || i + 1 == argc) {
            std::fprintf(stderr,
                         "usage: scene_bench [--resources DIR] [--scenes DIR] [--only NAME]"
                         " [--no-visibility]\n");
            return false;
        }
        *value = argv[++i];
    }
    return true;
}

bool readScript(const std::string& path, std::vector<ScriptCommand>& commands) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "scene_bench: cannot read %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ScriptError error;
    if (parseScript(text.str(), commands, error))
        return true;
    std::fprintf(stderr, "scene_bench: %s:%d: %s\n", path.c_str(), error.line,
                 error.message.c_str());
    return false;
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double wallMs() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

struct FrameSample {
    double wallMs = 0, cpuMs = 0;
    double drawCalls = 0, screens = 0;
};

// Times `draw` up to the end of its GL work, with the renderer's counters it added.
template <class Draw>
FrameSample measure(Draw draw) {
    const RenderStats before = Director::getInstance()->getRenderer()->getTotalStats();
    const double wall = wallMs(), cpu = threadCpuMs();
    draw();
    glFinish();
    FrameSample sample;
    sample.wallMs = wallMs() - wall;
    sample.cpuMs = threadCpuMs() - cpu;
    const RenderStats& after = Director::getInstance()->getRenderer()->getTotalStats();
    sample.drawCalls = after.drawCalls - before.drawCalls;
    sample.screens = (after.pixels - before.pixels) / (kFrameWidth * kFrameHeight);
    return sample;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank > 0 ? rank - 1 : 0)];
}

template <class Field>
std::vector<double> column(const std::vector<FrameSample>& samples, Field field) {
    std::vector<double> values;
    for (const FrameSample& sample : samples)
        values.push_back(sample.*field);
    return values;
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// The splash frame as the game shows it: a cleared screen and the one full-screen picture.
class SplashFrame {
public:
    SplashFrame() {
        m_picture = Sprite::create(kSplashPicture);
        if (m_picture) {
            m_picture->retain();
            m_picture->setPosition(kFrameWidth / 2, kFrameHeight / 2);
        }
    }
    ~SplashFrame() { safeRelease(m_picture); }
    SplashFrame(const SplashFrame&) = delete;
    SplashFrame& operator=(const SplashFrame&) = delete;

    bool valid() const { return m_picture != nullptr; }
    void draw() {
        Director* director = Director::getInstance();
        Renderer* renderer = director->getRenderer();
        director->getView()->makeCurrent();
        director->applyScreenTarget();
        renderer->addCommand([] {
            glClearColor(0.f, 0.f, 0.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        });
        m_picture->visit(renderer, Mat4::IDENTITY);
        renderer->render();
        director->getView()->present();
    }

private:
    Sprite* m_picture = nullptr;
};

// Plays measured scripts one frame at a time so that every frame can be timed on its own.
class MeasuredPlay {
public:
    MeasuredPlay(HeadlessRunner& runner, SplashFrame& splash)
        : m_runner(runner), m_splash(splash) {}

    /// False, with a message, for a command that would draw or write outside the frame loop.
    static bool allowed(const ScriptCommand& command) {
        if (command.kind == CommandKind::Shot || command.kind == CommandKind::Dump ||
            command.kind == CommandKind::Expect) {
            std::fprintf(stderr,
                         "scene_bench: line %d: measured scripts hold input and waits only\n",
                         command.line);
            return false;
        }
        for (const ScriptPoint& point : command.points) {
            if (!point.node.empty()) {
                std::fprintf(stderr, "scene_bench: line %d: measured scripts touch pixels only\n",
                             command.line);
                return false;
            }
        }
        return true;
    }

    void play(const std::vector<ScriptCommand>& commands) {
        for (const ScriptCommand& command : commands)
            playCommand(command);
    }

    std::vector<FrameSample> scene, splash;

private:
    void playCommand(const ScriptCommand& command) {
        switch (command.kind) {
            case CommandKind::Wait:
                frames(std::lround(command.numbers[0] * 60));
                break;
            case CommandKind::Frames:
                frames(static_cast<long>(command.numbers[0]));
                break;
            case CommandKind::Tap:
                touch(CommandKind::Down, command.points[0].x, command.points[0].y);
                frames(1);
                touch(CommandKind::Up, command.points[0].x, command.points[0].y);
                break;
            case CommandKind::Drag:
                drag(command);
                break;
            default:
                m_runner.run({command});
                break;
        }
    }

    // The runner's drag, one timed frame per step.
    void drag(const ScriptCommand& command) {
        const double x1 = command.points[0].x, y1 = command.points[0].y;
        const double x2 = command.points[1].x, y2 = command.points[1].y;
        const long steps = std::max(1L, std::lround(command.numbers[0] * 60));
        touch(CommandKind::Down, x1, y1);
        for (long i = 1; i <= steps; ++i) {
            frames(1);
            const double t = static_cast<double>(i) / steps;
            touch(CommandKind::Move, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        }
        touch(CommandKind::Up, x2, y2);
    }

    void touch(CommandKind kind, double x, double y) {
        ScriptCommand command;
        command.kind = kind;
        ScriptPoint point;
        point.x = x;
        point.y = y;
        command.points = {point};
        m_runner.run({command});
    }

    void frames(long count) {
        for (long i = 0; i < count && !Director::getInstance()->isEnding(); ++i) {
            scene.push_back(measure([this] { m_runner.stepFrames(1); }));
            splash.push_back(measure([this] { m_splash.draw(); }));
        }
    }

    HeadlessRunner& m_runner;
    SplashFrame& m_splash;
};

struct SceneResult {
    std::string name;
    std::vector<FrameSample> scene, splash;
};

void printHeader() {
    std::printf("%-8s %6s %8s %8s %8s %7s %7s %6s %8s %8s %8s %7s\n", "scene", "frames", "median",
                "p90", "largest", "budget", "cpu", "draws", "screens", "max", "splash", "ratio");
    std::printf("%-8s %6s %8s %8s %8s %7s %7s %6s %8s %8s %8s %7s\n", "", "", "ms", "ms", "ms", "%",
                "ms", "", "mean", "screens", "ms", "");
}

void printResult(const SceneResult& result) {
    const double median = percentile(column(result.scene, &FrameSample::wallMs), 0.5);
    const double p90 = percentile(column(result.scene, &FrameSample::wallMs), 0.9);
    const double splash = percentile(column(result.splash, &FrameSample::wallMs), 0.5);
    const std::vector<double> screens = column(result.scene, &FrameSample::screens);
    const double largest = percentile(column(result.scene, &FrameSample::wallMs), 1.0);
    std::printf("%-8s %6zu %8.2f %8.2f %8.2f %7.0f %7.2f %6.1f %8.2f %8.2f %8.2f %7.2f\n",
                result.name.c_str(), result.scene.size(), median, p90, largest,
                100 * median / kBudgetMs,
                percentile(column(result.scene, &FrameSample::cpuMs), 0.5),
                mean(column(result.scene, &FrameSample::drawCalls)), mean(screens),
                percentile(screens, 1.0), splash, splash > 0 ? median / splash : 0.0);
}

// Plays the scene's setup undrawn, then its measured script frame by frame, and prints its
// line; a scene other than the one asked for is only played through.
bool runScene(HeadlessRunner& runner, SplashFrame& splash, const Options& options,
              const std::string& name) {
    std::vector<ScriptCommand> setup, measured;
    const std::string stem = options.scenes + "/" + name;
    if (!readScript(stem + ".setup.txt", setup) || !readScript(stem + ".txt", measured))
        return false;
    if (!std::all_of(measured.begin(), measured.end(), MeasuredPlay::allowed))
        return false;
    if (runner.run(setup) != 0) {
        std::fprintf(stderr, "scene_bench: %s.setup.txt did not reach its scene\n", name.c_str());
        return false;
    }
    if (!options.only.empty() && options.only != name)
        return runner.run(measured) == 0;  // on the way to the chosen scene: played undrawn
    Director::getInstance()->setDrawsFrames(true);
    MeasuredPlay play(runner, splash);
    play.play(measured);
    Director::getInstance()->setDrawsFrames(false);
    printResult({name, std::move(play.scene), std::move(play.splash)});
    return true;
}

int runAll(HeadlessView* view, const Options& options) {
    HeadlessRunner runner(view, "scene_bench-out", "");
    SalonApplication application(EnterScene::scene);
    if (!application.applicationDidFinishLaunching())
        return 1;
    SplashFrame splash;
    if (!splash.valid()) {
        std::fprintf(stderr, "scene_bench: no splash picture %s\n", kSplashPicture);
        return 1;
    }
    printHeader();
    for (const char* name : kScenes) {
        if (!runScene(runner, splash, options, name))
            return 1;
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options))
        return 2;
    FileUtils::getInstance()->setResourceRoot(options.resources);
    Random::seed(kSeed);
    HeadlessView* view = HeadlessView::create(Size(kFrameWidth, kFrameHeight));
    if (!view) {
        std::fprintf(stderr, "scene_bench: no headless GL context\n");
        return 1;
    }
    Director* director = Director::getInstance();
    director->setView(view);
    director->getRenderer()->setVisibilityWork(options.visibilityWork);
    const int status = runAll(view, options);
    director->reset();
    return status;
}
