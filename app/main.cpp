// The salon program: plays in a desktop window, or headless into an off-screen frame.

#include <chrono>
#include <filesystem>
#include <thread>

#include "DemoScene.h"
#include "Options.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/GLView.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/WindowView.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

using namespace eng;

namespace {

constexpr float kFrameStep = 1.f / 60.f;
// The virtual clock of headless runs starts at a fixed moment so runs repeat exactly.
constexpr TimeValue kHeadlessEpoch{1798761600, 0};

bool saveShot(GLView* view, const std::string& dir, int frame) {
    std::filesystem::create_directories(dir);
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%05d.png", frame);
    auto image = view->readScreen();
    return image && image->saveToFile(dir + name);
}

int runHeadless(GLView* view, const Options& options) {
    VirtualClock clock(kHeadlessEpoch);
    Director* director = Director::getInstance();
    const std::string out = options.outDir.empty() ? "demo" : options.outDir;
    const Size frame = view->getFrameSize();
    for (int i = 1; i <= options.frames && !director->isEnding(); ++i) {
        // A scripted tap in the middle of the demo shows touches reaching the scene.
        if (i == options.frames / 2)
            view->handleTouchBegin(0, frame.width / 2, frame.height / 2);
        if (i == options.frames / 2 + 1)
            view->handleTouchEnd(0, frame.width / 2, frame.height / 2);
        clock.advance(kFrameStep);
        director->getTextureCache()->waitForAsyncLoads();
        director->mainLoop(kFrameStep);
        if (i % 60 == 0 || i == options.frames) {
            if (!saveShot(view, out, i)) {
                log("salon: cannot write a screenshot to %s", out.c_str());
                return 1;
            }
        }
    }
    log("salon: %d frames drawn; screenshots in %s", options.frames, out.c_str());
    return 0;
}

int runWindow(GLView* view) {
    using clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    auto last = clock::now();
    while (view->pollEvents() && !director->isEnding()) {
        const auto now = clock::now();
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        director->mainLoop(dt);
        const auto next =
            now + std::chrono::duration_cast<clock::duration>(
                      std::chrono::duration<double>(director->getAnimationInterval()));
        std::this_thread::sleep_until(next);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options))
        return 2;
    if (!options.logFile.empty() && !setLogFile(options.logFile))
        return 2;
    if (!options.resourceDir.empty())
        FileUtils::getInstance()->setResourceRoot(options.resourceDir);
    Random::seed(options.seed);

    GLView* view = nullptr;
    if (!options.headless)
        view = WindowView::create("Salon", options.frameSize);
    if (!view) {
        if (!options.headless)
            log("salon: no window available, running headless");
        options.headless = true;
        view = HeadlessView::create(options.frameSize);
    }
    if (!view) {
        log("salon: no GL context could be created");
        return 1;
    }
    Director* director = Director::getInstance();
    director->setView(view);
    director->setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(DemoScene::create());

    const int status = options.headless ? runHeadless(view, options) : runWindow(view);
    director->reset();
    return status;
}
