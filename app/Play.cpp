/*
 * Runs the game in one of two ways once the application has launched and any photo model is set
 * up. playHeadless drives it through a HeadlessRunner: a script, then the monkey or a liveness
 * check, or else a fixed number of frames and a final picture. playWindow steps the director in
 * real time until polling stops or the game ends, recording input and saving screenshots on the
 * way.
 */
#include "Play.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "Monkey.h"
#include "PhoneFrame.h"
#include "PhotoStart.h"
#include "Recorder.h"
#include "Runner.h"
#include "SalonApplication.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "scenes/EnterScene.h"

using namespace eng;

namespace {

// In seconds. After a stall of 2 s the game advances by 0.1 s rather than jumping ahead by the
// whole gap.
constexpr float kLongestWindowStep = 0.1f;

// Only raises the flag; the window loop takes the picture once a frame is drawn. Key repeats are
// left out, so holding F12 asks for one shot. SDL ignores the return value of an event watch.
int screenshotWatch(void* requested, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN && !event->key.repeat &&
        event->key.keysym.scancode == SDL_SCANCODE_F12)
        *static_cast<bool*>(requested) = true;
    return 1;
}

// F12 saves into the folder `--out` names, else into one of the user's, never the current one.
std::string screenshotFolder(const Options& options) {
    if (!options.outDir.empty())
        return options.outDir;
    return defaultScreenshotFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"));
}

void saveWindowShot(GLView* view, const std::string& dir, int number) {
    if (dir.empty()) {
        logWarn("salon: no folder for screenshots is known (no HOME); give one with --out DIR");
        return;
    }
    std::error_code error;
    // A failure here is not reported by itself: it shows up as the failed save below.
    std::filesystem::create_directories(dir, error);
    char name[32];
    // Padded to three digits: 7 gives "screenshot_007.png", and numbers above 999 simply grow
    // longer.
    std::snprintf(name, sizeof name, "screenshot_%03d.png", number);
    const std::string path = (std::filesystem::path(dir) / name).string();
    std::unique_ptr<Image> image = view->readScreen();
    if (image && image->saveToFile(path)) {
        logInfo("salon: screenshot saved to %s", path.c_str());
    } else {
        logError("salon: cannot save a screenshot to %s", path.c_str());
    }
}

}  // namespace

int playHeadless(GLView* view, const Options& options, const std::vector<ScriptCommand>& script) {
    const std::string out = options.outDir.empty() ? "salon-out" : options.outDir;
    HeadlessRunner runner(view, out, options.albumDir);
    SalonApplication application(EnterScene::scene);
    if (!application.applicationDidFinishLaunching())
        return 1;
    if (!options.photoModel.empty() && !startInPhotoScene(options.photoModel))
        return 1;
    // A script may lead the game somewhere before the monkey plays from there.
    const int scriptStatus = options.scriptFile.empty() ? 0 : runner.run(script);
    // The monkey plays even after a failed script; taking the larger status keeps that failure, so
    // 1 from the script and 0 from the monkey give 1.
    if (options.monkey.enabled)
        return std::max(scriptStatus, playMonkey(runner, options.monkey));
    if (!options.scriptFile.empty())
        return options.monkey.liveness
                   ? std::max(scriptStatus, checkLivenessNow(runner, options.monkey))
                   : scriptStatus;
    // Reached only with neither script nor monkey, so the frame count has no effect on those runs.
    runner.stepFrames(options.frames);
    if (!runner.writeShot("final"))
        return 1;
    logInfo("salon: %d frames played; the last frame is in %s/final.png", options.frames,
            out.c_str());
    return 0;
}

int playWindow(GLView* view, const Options& options) {
    using Clock = std::chrono::steady_clock;
    SalonApplication application(EnterScene::scene);
    if (!application.applicationDidFinishLaunching())
        return 1;
    if (!options.photoModel.empty() && !startInPhotoScene(options.photoModel))
        return 1;
    Director* director = Director::getInstance();
    double gameTime = 0;
    SessionRecorder recorder;
    if (!options.recordFile.empty() && recorder.open(options.recordFile)) {
        // Inputs are stamped with the sum of the capped steps, not with wall time. The lambda
        // holds references to locals, so it has to be removed before they go. If the file cannot
        // be opened, play goes on unrecorded.
        view->setInputObserver([&](const ViewInput& input) { recorder.record(input, gameTime); });
    }
    bool shotRequested = false;
    int shots = 0;
    const std::string shotFolder = screenshotFolder(options);
    SDL_AddEventWatch(screenshotWatch, &shotRequested);

    director->setMarginColor(kPhoneMarginColour);
    Size frame = view->getFrameSize();
    auto last = Clock::now();
    while (view->pollEvents() && !director->isEnding()) {
        if (view->getFrameSize() != frame) {
            frame = view->getFrameSize();
            keepPhoneInResizedFrame();
        }
        // The window shows a frame drawn straight into it only until the next one: ask for a
        // copy of the frame about to be drawn.
        if (shotRequested)
            view->keepNextFrame();
        // This one reading serves both the step and the wake-up time below, so the time spent
        // drawing comes out of the sleep: with a 16 ms interval and 5 ms of work, about 11 ms
        // remain. A frame that overran does not sleep.
        const auto now = Clock::now();
        const float dt =
            std::min(std::chrono::duration<float>(now - last).count(), kLongestWindowStep);
        last = now;
        director->mainLoop(dt);
        gameTime += dt;
        if (shotRequested) {
            shotRequested = false;
            // Counted up before use, so the first shot is 001; a failed save still uses up its
            // number.
            saveWindowShot(view, shotFolder, ++shots);
        }
        std::this_thread::sleep_until(
            now + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(director->getAnimationInterval())));
    }
    // SDL removes a watch only for the same function and pointer it was added with. It must go
    // before `shotRequested` leaves scope, or a later event would write through a dangling
    // pointer.
    SDL_DelEventWatch(screenshotWatch, &shotRequested);
    view->setInputObserver(nullptr);
    return 0;
}
