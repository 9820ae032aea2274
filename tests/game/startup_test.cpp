// Start-up and the splash: the sequence of the application object and the first scene it is
// handed, the two-second splash, the back key on the splash, and background / foreground.

#include <memory>
#include <utility>

#include "GameTestSupport.h"
#include "SalonApplication.h"
#include "codebase/core/LoadingLayerBase.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Transition.h"
#include "engine/platform/GLView.h"
#include "scenes/EnterScene.h"
#include "scenes/HomeScene.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// Tells whether the scene on view consists of one child of type Layer. During a transition the
// running scene is the transition itself, so the incoming scene is looked at instead. No scene at
// all gives false.
template <class Layer>
bool shows() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(scene))
        scene = transition->getInScene();
    return scene && scene->getChildrenCount() == 1 &&
           dynamic_cast<Layer*>(scene->getChildren().front());
}

// Fixture that keeps the application alive until the test ends, so the scenes can run on after
// launch() returns.
class StartupTest : public game_test::GameTest {
protected:
    /// Makes the application, handed the splash as the programs hand it, and launches it.
    void launch(SalonApplication::SceneFactory firstScene = EnterScene::scene) {
        application = std::make_unique<SalonApplication>(std::move(firstScene));
        ASSERT_TRUE(application->applicationDidFinishLaunching());
    }
    std::unique_ptr<SalonApplication> application;
};

TEST_F(StartupTest, LaunchSetsTheFrameRateAndTheSharedLoadingLayer) {
    launch();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_NE(LoadingLayerBase::s_pAdInstance, nullptr);
    EXPECT_NE(dynamic_cast<TransitionCrossFade*>(director->getRunningScene()), nullptr);
    EXPECT_TRUE(shows<EnterScene>());
    const auto& paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_FALSE(paths.empty());
    // Only the last eight characters are compared, the length of content/, so the folder in front
    // of it may differ between machines.
    const std::string last = paths.back();
    EXPECT_EQ(last.substr(last.size() - 8), "content/");
}

TEST_F(StartupTest, LaunchOpensTheSceneItIsHandedOnceInsideTheCrossFade) {
    Scene* first = Scene::create();
    int made = 0;
    // The factory counts its calls: a second call would show in made, even though it returned the
    // same scene.
    launch([&] {
        ++made;
        return first;
    });
    EXPECT_EQ(made, 1);
    auto* fade = dynamic_cast<TransitionCrossFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getInScene(), first);
    EXPECT_NE(LoadingLayerBase::s_pAdInstance, nullptr);
}

TEST_F(StartupTest, LaunchWithoutAFirstSceneFailsAndOpensNothing) {
    eng::test::LogCapture logs;
    // Made directly and not through launch(), which asserts that launching succeeds.
    SalonApplication application{nullptr};
    EXPECT_FALSE(application.applicationDidFinishLaunching());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(logs.contains("no first scene"));
}

TEST_F(StartupTest, SplashHandsOverAfterTwoSecondsAndIgnoresTheBackKey) {
    launch();
    seconds(1.0);
    // A full press and release of the back key, halfway through the splash.
    view->handleBackKey(true);
    view->handleBackKey(false);
    frames(1);
    EXPECT_TRUE(shows<EnterScene>());
    EXPECT_FALSE(director->isEnding());
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    // About 1.97 s have passed by the next check, just under the two seconds, and the 0.1 s after
    // it crosses them.
    seconds(0.95);
    EXPECT_TRUE(shows<EnterScene>());
    seconds(0.1);
    EXPECT_TRUE(shows<HomeScene>());
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

TEST_F(StartupTest, BackgroundStopsTheFrameLoopAndForegroundResumesTheSameScene) {
    auto recording = std::make_unique<RecordingAudioBackend>();
    // The engine takes ownership of the backend, so a plain pointer is kept for reading its calls.
    RecordingAudioBackend* audio = recording.get();
    AudioEngine::getInstance()->setBackend(std::move(recording));
    launch();
    seconds(0.5);
    Scene* before = director->getRunningScene();
    const unsigned drawn = director->getTotalFrames();
    // Forgets what the launch recorded, so the two calls counted at the end are the pause and the
    // resume.
    audio->clearCalls();
    view->handleEnterBackground();
    // Longer than the whole splash: if its timer ran on in the background, the home scene would
    // show after the return.
    seconds(3);
    EXPECT_EQ(director->getTotalFrames(), drawn);
    EXPECT_EQ(director->getRunningScene(), before);
    view->handleEnterForeground();
    frames(1);
    EXPECT_EQ(director->getTotalFrames(), drawn + 1);
    EXPECT_TRUE(shows<EnterScene>()) << "the splash timer paused with the loop";
    ASSERT_EQ(audio->getCalls().size(), 2u);
    EXPECT_EQ(audio->getCalls()[0].kind, AudioCall::Kind::PauseMusic);
    EXPECT_EQ(audio->getCalls()[1].kind, AudioCall::Kind::ResumeMusic);
}

TEST_F(StartupTest, SplashWithoutItsPictureIsEmptyButStillHandsOver) {
    FileUtils::getInstance()->setResourceRoot(SALON_TEST_FIXTURES_DIR "/missing");
    launch();
    // A second splash, built only to look inside it. The one that hands over below is the one
    // launched above.
    Scene* scene = EnterScene::scene();
    auto* splash = dynamic_cast<EnterScene*>(scene->getChildren().front());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->m_BgLayer->getChildrenCount(), 0u);
    seconds(2.1);
    EXPECT_TRUE(shows<HomeScene>());
}

}  // namespace
