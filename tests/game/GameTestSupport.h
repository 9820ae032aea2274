#pragma once
// Shared set-up of the game's tests: every process-wide object of the engine and the game put
// back as a fresh start finds it before and after each case, the headless view, and a virtual
// clock stepped one 1/60 s frame at a time.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "GameData.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/core/AdapterScreen.h"
#include "codebase/core/AudioUtil.h"
#include "codebase/core/LoadingLayerBase.h"
#include "codebase/core/SceneController.h"
#include "codebase/core/platform/systemfunction/desktop/DesktopSystemFunction.h"
#include "engine/actions/Animation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/GLView.h"
#include "engine/render/TextureCache.h"
#include "framework/layer_base/KeypadDispatchCenter.h"
#include "framework/widgets/PopDialog.h"
#include "support/HeadlessGL.h"

namespace game_test {

constexpr double kFrame = 1.0 / 60;
constexpr int64_t kEpochSeconds = 1798761600;
/// The headless view's frame, which is also the game's design size.
constexpr float kScreenWidth = 640, kScreenHeight = 960;

/// An empty folder for the running case ("Suite.Name") below `area` of the test output.
inline std::string freshCaseFolder(const std::string& area) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        test ? std::string(test->test_suite_name()) + "." + test->name() : "outside_a_test";
    const std::filesystem::path folder = std::filesystem::path(SALON_TEST_OUTPUT_DIR) / area / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

/// Puts the process-wide state back as the game finds it when the program starts: the view's
/// first frame and design resolution, no scene, no listeners but the back-key center's, empty
/// caches, no game data, no dialog or loading layer, the tool manager and scene controller as
/// first made, all sound switches on, the random generator unseeded, and a fresh writable
/// folder holding no settings. Singletons not made yet are left to be made on first use;
/// registrations of the runtime classes stay, as they are made while the program loads.
inline void resetProcessState() {
    eng::setLogHook({});
    eng::Director* director = eng::Director::getInstance();
    // Background loads finish while the objects that asked for them still live.
    director->getTextureCache()->waitForAsyncLoads();
    eng::GLView* view = director->getView();
    // A finger left down would make the next press on the same id be ignored.
    if (view)
        view->handleTouchCancel(0, 0, 0);
    director->reset();
    // The frame and the design resolution the headless view starts with.
    if (view) {
        view->handleFrameResize(eng::Size(kScreenWidth, kScreenHeight));
        director->setDesignResolutionSize(kScreenWidth, kScreenHeight,
                                          eng::ResolutionPolicy::NoBorder);
    }

    PopDialog::releaseSharedForTests();
    LoadingLayerBase::releaseSharedForTests();
    ToolManager::resetForTests();
    SceneController::resetForTests();
    GameData::releaseInstance();
    *AdapterScreen::getInstance() = AdapterScreen();
    director->getEventDispatcher()->removeAllEventListeners();
    KeypadDispatchCenter::resetForTests();

    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot("./");
    files->setSearchPaths({});
    files->setWritablePath(freshCaseFolder("writable"));
    eng::UserSettings::getInstance()->load("");
    eng::AudioEngine::getInstance()->end();
    AudioUtil::resetForTests();
    DesktopSystemFunction* system = DesktopSystemFunction::getInstance();
    system->setAlbumFolder("");
    system->setResourceRoot("");
    system->clearRecords();

    eng::AnimationCache::getInstance()->removeAllAnimations();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::ArmatureDataManager::getInstance()->removeAll();
    eng::AutoreleasePool::getInstance()->drain();
    director->getTextureCache()->removeAllTextures();
    eng::Random::seed(0);
}

/// The base of every game test: the process-wide state is reset before and after each case,
/// so that the cases pass in any order in one process as well as one per process.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

/// A running scene with the tool manager registered in it at z 49 and a touch to hand to the
/// tools; skipped on a machine that cannot make a headless GL context.
class ToolSceneTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        if (!eng::test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        scene = eng::Scene::create();
        director->runWithScene(scene);
        manager->registerManager(scene, 49);
        touch = eng::Touch::create();
        touch->retain();
    }
    void TearDown() override {
        if (touch)
            touch->release();
        GameStateTest::TearDown();
    }
    /// Steps the scheduler alone by whole frames.
    void advance(float seconds) {
        const float frame = static_cast<float>(kFrame);
        for (long i = 0, n = std::lround(seconds / frame); i < n; ++i)
            director->getScheduler()->update(frame);
    }

    eng::Director* director = eng::Director::getInstance();
    ToolManager* manager = ToolManager::getInstance();
    eng::Scene* scene = nullptr;
    eng::Touch* touch = nullptr;
};

/// A game test on the headless view with the design area set up, skipped on a machine that
/// cannot make a headless GL context.
class GameTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        view = eng::test::headlessView();
        if (!view)
            GTEST_SKIP() << "no headless GL context";
        eng::FileUtils::getInstance()->setResourceRoot(SALON_TEST_FIXTURES_DIR "/shell");
        AdapterScreen::getInstance()->setUpScreenAdapter(kScreenWidth, kScreenHeight);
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
