// The home scene: turning the girls both ways, taps ignored while they turn, choosing before
// starting, leaving through the loading screen, the exit question and the news blast.

#include <string>
#include <vector>

#include "GameData.h"
#include "SceneTestSupport.h"
#include "codebase/core/LoadingScene.h"
#include "codebase/core/platform/promotion/PromotionBridge.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Button.h"
#include "framework/widgets/PopDialog.h"
#include "scenes/HomeScene.h"
#include "scenes/Spa.h"

using namespace eng;

namespace {

// The three places of the layout (world points on the girls' dresses). Model 1 starts in
// front, model 2 right, model 3 left.
const Vec2 kFront(320, 420);
// A tap on one of these points reaches whichever girl stands there at that moment, so the model it
// chooses depends on the turns before it.
const Vec2 kRight(520, 450);
const Vec2 kLeft(120, 450);

class HomeSceneTest : public game_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The base set-up returning early does not end this function. Without a view there is no
        // scene to build, and home stays null.
        if (!view)
            return;
        // The model id lives in the shared game data, so it is set to no choice before the scene
        // reads it.
        GameData::getInstance()->setModelId(0);
        // Read before the scene is entered, because entering clears the flag.
        firstEntry = HomeScene::isFirstHomeEnter();
        director->runWithScene(HomeScene::scene());
        frames(1);
        blastsAtEntry = system()->getNewsBlastRequests();
        home = shown<HomeScene>();
        ASSERT_NE(home, nullptr);
        ASSERT_EQ(home->getModelButtons().size(), 3u);
        for (ShapeButton* girl : home->getModelButtons())
            startPlaces.push_back(girl->getPosition());
    }

    /// Where each girl (model 1, 2, 3) stands, as indices into the start places.
    std::vector<int> places() const {
        std::vector<int> result;
        for (ShapeButton* girl : home->getModelButtons()) {
            // Stays -1 for a girl who is between two places, which makes an unfinished turn fail
            // the comparison. The result {2, 0, 1} means model 1 is left, model 2 in front and
            // model 3 right.
            int place = -1;
            for (size_t i = 0; i < startPlaces.size(); ++i) {
                if (girl->getPosition().distance(startPlaces[i]) < 0.5f)
                    place = static_cast<int>(i);
            }
            result.push_back(place);
        }
        return result;
    }
    bool playShown() const { return home->getUIChildByName("home_btn_play")->isVisible(); }
    int modelId() const { return GameData::getInstance()->getModelId(); }

    HomeScene* home = nullptr;
    std::vector<Vec2> startPlaces;
    bool firstEntry = false;
    int blastsAtEntry = 0;
};

TEST_F(HomeSceneTest, TappedGirlTurnsToTheFrontFromEitherSide) {
    // Places: 0 front, 1 right, 2 left (the start places of models 1, 2, 3).
    struct Step {
        const char* what;
        Vec2 tap;
        int chosen;
        std::vector<int> places;
    };
    // The steps build on each other and cannot be reordered. After the first one model 3 stands on
    // the right, so the same point now chooses her; after the second, model 2 is on the left and
    // the left tap brings her back.
    const Step steps[] = {
        {"right girl", kRight, 2, {2, 0, 1}},
        {"right girl again", kRight, 3, {1, 2, 0}},
        {"left girl", kLeft, 2, {2, 0, 1}},
        {"left girl again", kLeft, 1, {0, 1, 2}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        finger.tap(step.tap);
        EXPECT_TRUE(home->isAnimating());
        // Two frames more than the turn itself, so that rounding in the frame times cannot leave
        // it unfinished.
        seconds(HomeScene::kTurnSeconds + 2 * game_test::kFrame);
        EXPECT_FALSE(home->isAnimating());
        EXPECT_EQ(places(), step.places);
        EXPECT_EQ(modelId(), step.chosen);
        // The chosen girl has to be drawn over her neighbours. The buttons are in model order, so
        // model 2 is at index 1.
        EXPECT_EQ(home->getModelButtons().at(step.chosen - 1)->getLocalZOrder(), 5);
        EXPECT_TRUE(playShown());
        EXPECT_TRUE(shown<HomeScene>()) << "choosing does not leave";
    }
}

TEST_F(HomeSceneTest, TapsWhileTheGirlsTurnAreIgnored) {
    finger.tap(kRight);
    // Still in the middle of the turn. If they counted, the left tap would choose another model
    // and the front tap could start the game.
    seconds(0.25);
    finger.tap(kLeft);
    finger.tap(kFront);
    seconds(0.4);
    EXPECT_EQ(modelId(), 2);
    EXPECT_EQ(places(), (std::vector<int>{2, 0, 1}));
    EXPECT_FALSE(home->isLeaving());
}

TEST_F(HomeSceneTest, FirstTapOnTheFrontGirlChoosesHerAndTheSecondStartsTheSpa) {
    EXPECT_FALSE(playShown());
    finger.tap(kFront);
    EXPECT_EQ(modelId(), 1);
    EXPECT_TRUE(playShown());
    EXPECT_EQ(places(), (std::vector<int>{0, 1, 2})) << "nobody moves";
    // Long enough for the hint to fade out, and for a delayed start after the first tap to show
    // itself.
    seconds(0.6);
    EXPECT_EQ(home->getUIChildByName("choose-your-model")->getOpacity(), 0) << "hint faded";
    EXPECT_FALSE(home->isLeaving());
    EXPECT_TRUE(shown<HomeScene>());

    finger.tap(kFront);
    EXPECT_TRUE(home->isLeaving());
    frames(1);
    ASSERT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr)
        << "the loading screen comes without a fade";
    // Covers the whole stay in the loading screen, after which the next scene is running.
    seconds(5.5);
    EXPECT_TRUE(shown<Spa>());
    // The choice outlives the home scene because it is kept in the game data.
    EXPECT_EQ(modelId(), 1);
}

TEST_F(HomeSceneTest, AfterPlayIsPressedButtonsAndGirlsDoNothing) {
    finger.tap(kRight);
    // Lets the turn finish first, since taps during a turn are ignored and the play button is to
    // be tested on its own.
    seconds(0.6);
    tapWidget(home, "home_btn_play");
    ASSERT_TRUE(home->isLeaving());
    // Model 1 is on the left after that turn, so a tap that still worked would change the id from
    // 2 to 1.
    finger.tap(kLeft);
    tapWidget(home, "btn_home_more");
    EXPECT_EQ(modelId(), 2);
    EXPECT_FALSE(home->isAnimating());
    EXPECT_EQ(system()->getMoreGameRequests(), 0);
}

TEST_F(HomeSceneTest, MoreGamesButtonAsksForTheMakersPage) {
    tapWidget(home, "btn_home_more");
    EXPECT_EQ(system()->getMoreGameRequests(), 1);
    EXPECT_FALSE(home->isLeaving());
}

TEST_F(HomeSceneTest, BackKeyAsksBeforeQuittingAndNoLeavesTheSceneAsItWas) {
    view->handleBackKey(true);
    view->handleBackKey(false);
    PopDialog* dialog = PopDialog::getShared();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), home);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getText(), HomeScene::kExitQuestion);
    // Gives the dialog time to open before one of its buttons is tapped.
    seconds(0.4);

    finger.tap(dialog->getDialogRoot()->seekWidgetByName("btn_no")->getWorldPosition());
    seconds(0.4);
    // Closing takes the dialog off the scene but does not destroy it: the same pointer is used
    // again for the second question.
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(director->isEnding());
    finger.tap(kFront);
    EXPECT_EQ(modelId(), 1) << "the girls still answer";

    view->handleBackKey(true);
    seconds(0.4);
    // Empties the record so that the final check sees just what the yes button sent.
    PromotionBridge::clearRequests();
    finger.tap(dialog->getDialogRoot()->seekWidgetByName("btn_yes")->getWorldPosition());
    EXPECT_TRUE(director->isEnding());
    EXPECT_EQ(PromotionBridge::getRequests(), std::vector<std::string>{"endPlaySession"});
}

TEST_F(HomeSceneTest, NewsBlastOnTheFirstEntryOfTheRunAndBannerRemovalOnLaterOnes) {
    // Each test runs in its own process under CTest, so this scene is the run's first.
    EXPECT_EQ(blastsAtEntry, firstEntry ? 1 : 0);
    EXPECT_FALSE(HomeScene::isFirstHomeEnter());
    PromotionBridge::clearRequests();
    director->replaceScene(HomeScene::scene());
    frames(2);
    ASSERT_TRUE(shown<HomeScene>());
    EXPECT_NE(shown<HomeScene>(), home);
    // The second entry adds no request to the count taken after the first.
    EXPECT_EQ(system()->getNewsBlastRequests(), blastsAtEntry);
    EXPECT_EQ(PromotionBridge::getRequests(), std::vector<std::string>{"removeBanner"});
}

}  // namespace
