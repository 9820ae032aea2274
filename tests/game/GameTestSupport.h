#pragma once
// Shared set-up of the game's tests: the headless view, a virtual clock stepped one 1/60 s
// frame at a time, and a clean director and scene controller afterwards.

#include <gtest/gtest.h>

#include <cmath>

#include "codebase/core/AdapterScreen.h"
#include "codebase/core/SceneController.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserSettings.h"
#include "engine/render/TextureCache.h"
#include "support/HeadlessGL.h"

namespace game_test {

constexpr double kFrame = 1.0 / 60;
constexpr int64_t kEpochSeconds = 1798761600;

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = eng::test::headlessView();
        if (!view)
            GTEST_SKIP() << "no headless GL context";
        eng::FileUtils::getInstance()->setResourceRoot(SALON_TEST_FIXTURES_DIR "/shell");
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    }
    void TearDown() override {
        if (!view)
            return;
        director->reset();
        SceneController* controller = SceneController::getInstance();
        director->getScheduler()->unscheduleAllForTarget(controller);
        controller->setNextScene(nullptr);
    }
    /// Restarts the virtual clock `fraction` seconds past a whole second.
    void startClockAt(double fraction) {
        clock.reset();
        clock = std::make_unique<eng::VirtualClock>(
            eng::TimeValue{kEpochSeconds, static_cast<int64_t>(std::lround(fraction * 1e6))});
        time = 0;
    }
    void frames(long count) {
        for (long i = 0; i < count; ++i) {
            clock->advance(kFrame);
            director->getTextureCache()->waitForAsyncLoads();
            director->mainLoop(static_cast<float>(kFrame));
            time += kFrame;
        }
    }
    void seconds(double s) { frames(std::lround(s / kFrame)); }

    eng::GLView* view = nullptr;
    eng::Director* director = eng::Director::getInstance();
    std::unique_ptr<eng::VirtualClock> clock =
        std::make_unique<eng::VirtualClock>(eng::TimeValue{kEpochSeconds, 0});
    /// Seconds stepped since the clock started.
    double time = 0;
};

}  // namespace game_test
