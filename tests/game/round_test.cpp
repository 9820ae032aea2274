// Whole rounds through the real scenes on the generated content: home, spa, make-up, dress-up,
// photo and the confirmed way home, and what each return home leaves on the scene stack.

#include <functional>

#include "GameData.h"
#include "SceneTestSupport.h"
#include "engine/ui/Button.h"
#include "framework/widgets/PopDialog.h"
#include "scenes/Dress.h"
#include "scenes/HomeScene.h"
#include "scenes/MakeUp.h"
#include "scenes/ShareScene.h"
#include "scenes/Spa.h"

using namespace eng;

namespace {

// The girl in front on the home screen.
const Vec2 kFrontGirl(320, 420);
// Long enough for a loading screen (at most 5 s) between two 1 s fades.
constexpr double kSceneChangeSeconds = 9;

class RoundTest : public game_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Game state never depends on drawing; the rounds run many frames.
        director->setDrawsFrames(false);
    }
    void TearDown() override {
        director->setDrawsFrames(true);
        if (PopDialog* dialog = PopDialog::getShared())
            dialog->removeFromParent();
        if (view)
            GameData::getInstance()->clearGameArmature();
        SceneTest::TearDown();
    }

    bool inTransition() const {
        return dynamic_cast<TransitionScene*>(director->getRunningScene()) != nullptr;
    }
    /// Steps frames until `done` holds, at most `limit` seconds; whether it came to hold.
    bool stepUntil(const std::function<bool()>& done, double limit) {
        for (long frame = std::lround(limit / game_test::kFrame); frame > 0; --frame) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }
    /// Waits for the scene `Layer` to be on stage with no transition running.
    template <class Layer>
    Layer* arrive() {
        Layer* layer = nullptr;
        stepUntil(
            [&] {
                layer = inTransition() ? nullptr : shown<Layer>();
                return layer != nullptr;
            },
            kSceneChangeSeconds);
        return layer;
    }
    /// Answers the shown question with yes.
    void confirm() {
        PopDialog* dialog = PopDialog::getShared();
        ASSERT_NE(dialog, nullptr);
        seconds(0.4);  // the dialog's entrance
        finger.tap(dialog->getDialogRoot()->seekWidgetByName("btn_yes")->getWorldPosition());
    }

    /// From the home screen to the photo scene, through the loading screens.
    void playToThePhotoScene() {
        HomeScene* home = arrive<HomeScene>();
        ASSERT_NE(home, nullptr);
        finger.tap(kFrontGirl);  // chooses her
        seconds(0.6);
        finger.tap(kFrontGirl);  // starts
        Spa* spa = arrive<Spa>();
        ASSERT_NE(spa, nullptr);
        ASSERT_TRUE(stepUntil([&] { return spa->m_ModalLayer == nullptr; }, 2));
        // Shortcut: the button shows once every shelf page has been seen.
        spa->m_NextButton->setVisible(true);
        tapWidget(spa, "public_btn_next");
        MakeUp* makeUp = arrive<MakeUp>();
        ASSERT_NE(makeUp, nullptr);
        ASSERT_TRUE(stepUntil([&] { return makeUp->m_ModalLayer == nullptr; }, 2));
        makeUp->m_NextButton->setVisible(true);
        tapWidget(makeUp, "public_btn_next");
        Dress* dress = arrive<Dress>();
        ASSERT_NE(dress, nullptr);
        tapWidget(dress, "public_btn_next");
        share = arrive<ShareScene>();
        ASSERT_NE(share, nullptr);
    }

    ShareScene* share = nullptr;
};

TEST_F(RoundTest, EveryConfirmedReturnFromThePhotoSceneLeavesOnlyTheHomeScene) {
    director->runWithScene(HomeScene::scene());
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(playToThePhotoScene());
        EXPECT_EQ(director->getSceneStackSize(), 2u) << "the make-up scene waits below";
        tapWidget(share, "public_btn_next");
        ASSERT_NO_FATAL_FAILURE(confirm());
        frames(1);
        EXPECT_TRUE(inTransition()) << "home comes in with its fade";
        ASSERT_NE(arrive<HomeScene>(), nullptr);
        EXPECT_EQ(director->getSceneStackSize(), 1u);
    }
}

TEST_F(RoundTest, ConfirmedReturnFromTheSpaLeavesOnlyTheHomeScene) {
    // No round puts a scene below the spa any more; a plain scene stands for one.
    director->runWithScene(Scene::create());
    frames(1);
    GameData::getInstance()->setModelId(1);
    director->pushScene(Spa::scene());
    Spa* spa = arrive<Spa>();
    ASSERT_NE(spa, nullptr);
    ASSERT_TRUE(stepUntil([&] { return spa->m_ModalLayer == nullptr; }, 2));
    tapWidget(spa, "public_btn_back");
    ASSERT_NO_FATAL_FAILURE(confirm());
    frames(1);
    EXPECT_TRUE(inTransition()) << "home comes in with its fade";
    ASSERT_NE(arrive<HomeScene>(), nullptr);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

}  // namespace
