// Scene changes through the loading screen: minimum and maximum times on the whole-second
// wall clock, background picture loads, the dots, touch blocking and the refusals.

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "codebase/core/LoadingLayer.h"
#include "codebase/core/LoadingScene.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/Transition.h"
#include "engine/platform/GLView.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// Runs scene changes through the loading screen frame by frame and measures when the next scene
// gets built. The fixture wraps a loading scene in a fade and gives the scene controller a
// factory; that factory stamps the time at which it is called, and the tests compare the stamp
// with the start of the change. One shared loading layer, made on first request, serves successive
// loading scenes, so its tick count runs on between them. The layer must exist before a change
// starts, because the change hands its pointer over unchecked.
LoadingLayer* sharedLayer() {
    if (!LoadingLayerBase::s_pAdInstance)
        LoadingLayer::create();
    return dynamic_cast<LoadingLayer*>(LoadingLayerBase::s_pAdInstance);
}

class LoadingTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!view)
            return;
        ASSERT_NE(sharedLayer(), nullptr);
        director->runWithScene(Scene::create());
        frames(1);
    }

    /// The calling pattern of the game scenes: a loading scene with the shared layer inside a
    /// 1 s fade, and a factory for the next scene inside another.
    LoadingScene* changeScene(bool push = false) {
        // Only the start time is renewed here. A test that measures a second change must first set
        // builtAt back to -1, or leaveTime returns at once with the old stamp.
        changedAt = time;
        LoadingScene* loading = LoadingScene::create();
        loading->addLoadingLayer(LoadingLayerBase::s_pAdInstance);
        SceneController* controller = SceneController::getInstance();
        // The factory runs later, from inside the controller, and writes to the fixture through
        // this. It returns the fade but keeps the inner scene in next, so next becomes the running
        // scene only once that 1 s fade is over.
        controller->setNextScene([this] {
            builtAt = time;
            next = Scene::create();
            next->setName("next");
            return TransitionFade::create(1.0f, next);
        });
        Scene* fade = TransitionFade::create(1.0f, loading);
        if (push) {
            controller->pushScene(fade);
        } else {
            controller->replaceScene(fade);
        }
        return loading;
    }
    /// Steps until the next scene is built (or `limit` seconds pass); returns when it was,
    /// counted from the last `changeScene`.
    double leaveTime(double limit = 8) {
        // The limit counts from the last changeScene, not from this call, so a second call after a
        // timeout resumes the same measurement. The result is -1 if the limit passes first.
        while (builtAt < 0 && time - changedAt < limit)
            frames(1);
        return builtAt < 0 ? -1 : builtAt - changedAt;
    }

    double changedAt = 0;
    // Negative means that the factory has not run yet.
    double builtAt = -1;
    // A plain pointer that holds no reference; the scene stays alive through the fade and the
    // director.
    Scene* next = nullptr;
};

TEST_F(LoadingTest, WithoutPicturesTheScreenGoesAtTheMinimumOnWholeSeconds) {
    // Start fraction of the wall-clock second -> when the next scene is built.
    const struct { double fraction, leave; } cases[] = {{0.0, 2.0}, {0.5, 1.5}, {0.9, 1.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        startClockAt(c.fraction);
        builtAt = -1;
        changeScene();
        const double leave = leaveTime();
        EXPECT_NEAR(leave, c.leave, 0.02);
        EXPECT_GE(leave, 1.0);
        EXPECT_LE(leave, 2.0 + game_test::kFrame);
        seconds(1.1);
        ASSERT_EQ(director->getRunningScene(), next);
        EXPECT_FALSE(SceneController::getInstance()->isInloading());
    }
}

TEST_F(LoadingTest, APictureThatNeverReportsHoldsTheScreenUntilTheMaximum) {
    const struct { double fraction, leave; } cases[] = {{0.0, 5.0}, {0.9, 4.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        startClockAt(c.fraction);
        builtAt = -1;
        changeScene();
        // Nothing ever reports this load as finished, so only the maximum can end the wait.
        // Started at 0.9, the clock reads 5 after 4.1 s, and the next quarter second is 4.25.
        SceneController::getInstance()->resLoading();  // a load still outstanding
        EXPECT_NEAR(leaveTime(), c.leave, 0.02);
        seconds(1.1);
    }
}

TEST_F(LoadingTest, PicturesLoadInTheBackgroundAndMissingOnesDoNotBlock) {
    LoadingScene* loading = changeScene();
    loading->loadRes("content/pemo_loading/loading_bg.jpg");
    loading->loadRes("content/pemo_loading/no_such_picture.png");
    // Asked before a frame has run, while both loads are still outstanding.
    EXPECT_FALSE(SceneController::getInstance()->isResLoaded());
    frames(1);
    EXPECT_EQ(loading->m_ResCount, 2);
    // The missing picture counts as reported too; otherwise the count would stop at 1 of 2 and
    // hold the screen.
    EXPECT_EQ(loading->m_ResLoadedCount, 2);
    EXPECT_TRUE(SceneController::getInstance()->isResLoaded());
    EXPECT_NEAR(leaveTime(), 2.0, 0.02);
}

TEST_F(LoadingTest, ContentStillArrivingHoldsTheScreenPastTheMaximumWithTheDotsGoingOn) {
    FileUtils* files = FileUtils::getInstance();
    files->setContentComplete(false);
    startClockAt(0.0);
    const RefPtr<LoadingScene> loading(changeScene());  // kept to count its loads after it goes
    loading->loadRes("content/pemo_loading/loading_bg.jpg");
    const int tick = sharedLayer()->getTick();
    // Seven seconds is well past the 5 s maximum, so -1 here shows that incomplete content
    // outweighs it.
    EXPECT_LT(leaveTime(7), 0) << "the next scene was built before its files arrived";
    EXPECT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr);
    EXPECT_GE(sharedLayer()->getTick(), tick + 6) << "the loading screen stood still";
    EXPECT_EQ(loading->m_ResLoadedCount, 0) << "a picture was loaded before the content was there";
    files->setContentComplete(true);
    const double arrivedAt = time - changedAt;
    // Allows the build from about the moment of arrival to half a second later.
    EXPECT_NEAR(leaveTime(), arrivedAt + 0.25, 0.26);
    // The picture's load starts only after the content is there, so it is waited for, and one more
    // frame lets its callback run.
    director->getTextureCache()->waitForAsyncLoads();
    frames(1);
    EXPECT_EQ(loading->m_ResLoadedCount, 1);
}

TEST_F(LoadingTest, DotsCountOneTwoThreeNoneAndContinueOnTheNextScreen) {
    LoadingLayer* layer = sharedLayer();
    ASSERT_EQ(layer->getDots().size(), 3u);
    std::vector<std::string> shown;  // per tick, the dots from the left: 1 shown, 0 hidden
    int lastTick = layer->getTick();
    // Steps at 60 frames a second and records the dots only when the tick has changed, giving one
    // entry per tick seen.
    auto watch = [&](double s) {
        for (long i = 0; i < std::lround(s * 60); ++i) {
            frames(1);
            if (layer->getTick() == lastTick)
                continue;
            lastTick = layer->getTick();
            std::string dots;
            for (Sprite* dot : layer->getDots())
                dots += dot->isVisible() ? '1' : '0';
            shown.push_back(dots);
        }
    };
    const int firstTick = layer->getTick();
    changeScene();
    watch(4);
    changeScene();
    watch(4);
    ASSERT_GE(shown.size(), 4u);
    const char* const kPattern[] = {"000", "100", "110", "111"};
    // Tick t shows t % 4 dots. If firstTick is 6, the first entry belongs to tick 7 and must be
    // "111", the next "000". The index runs on across both changes, so a restart of the count on
    // the second screen would fail here.
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], kPattern[(firstTick + 1 + i) % 4]) << "tick " << i;
}

TEST_F(LoadingTest, TouchesDuringTheLoadingScreenReachNothing) {
    int touched = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touched;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 5);
    changeScene();
    seconds(1.2);
    view->handleTouchBegin(0, 320, 480);
    view->handleTouchEnd(0, 320, 480);
    EXPECT_EQ(touched, 0);
    leaveTime();
    // Lets the fade into the next scene finish. The touch that follows must arrive, which proves
    // that the listener worked and the earlier zero came from the blocking.
    seconds(1.1);
    view->handleTouchBegin(0, 320, 480);
    view->handleTouchEnd(0, 320, 480);
    EXPECT_EQ(touched, 1);
    // The callback refers to the local counter, so it must not outlive this test.
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(LoadingTest, PushIsRefusedDuringATransitionAndOnALoadingScene) {
    changeScene();
    frames(1);
    ASSERT_NE(dynamic_cast<TransitionScene*>(director->getRunningScene()), nullptr);
    const size_t depth = director->getSceneStackSize();
    SceneController::getInstance()->pushScene(LoadingScene::create());
    // Gives a push that was accepted a frame to take effect before the depths are compared.
    frames(1);
    EXPECT_EQ(director->getSceneStackSize(), depth);
    seconds(1.0);
    ASSERT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr);
    SceneController::getInstance()->pushScene(LoadingScene::create());
    frames(1);
    EXPECT_EQ(director->getSceneStackSize(), depth);
}

TEST_F(LoadingTest, WithoutAFactoryAPushedLoadingScenePopsBackToTheSceneBelow) {
    Scene* below = director->getRunningScene();
    changeScene(true);
    // Takes away the factory that changeScene has just stored. builtAt then stays at -1, so the
    // test waits a fixed 2.5 s, beyond the longest minimum of 2 s, instead of calling leaveTime.
    SceneController::getInstance()->setNextScene(nullptr);
    frames(1);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    seconds(2.5);
    EXPECT_EQ(director->getRunningScene(), below);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

TEST_F(LoadingTest, WhenTheRunningSceneIsNotALoadingSceneItIsPoppedWithAMessage) {
    // Must exist before gotoNextScene is called, to catch its message.
    eng::test::LogCapture logs;
    director->pushScene(Scene::create());
    frames(1);
    SceneController* controller = SceneController::getInstance();
    controller->setNextScene([] { return Scene::create(); });
    EXPECT_TRUE(controller->gotoNextScene());
    frames(1);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    const std::vector<std::string>& lines = logs.lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "当前场景不是LoadingScene类,直接调用popScene弹出"),
        lines.end());
    EXPECT_NE(controller->getNextScene(), nullptr) << "the factory stays stored";
}

TEST_F(LoadingTest, LoadsThatReportAfterTheLoadingSceneIsGoneAreIgnored) {
    LoadingScene* loading = LoadingScene::create();
    loading->loadRes("content/pemo_loading/loading_bg.jpg");
    // The scene was never run or retained, so the pool holds its last reference. From here on the
    // loading pointer must not be used.
    AutoreleasePool::getInstance()->drain();  // the scene is gone before the load reports
    director->getTextureCache()->waitForAsyncLoads();
    // The late report is not counted, so the controller still has the load as outstanding.
    EXPECT_FALSE(SceneController::getInstance()->isResLoaded());
}

}  // namespace
