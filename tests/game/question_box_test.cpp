// A question box opened while a finger is down: the press is taken back, so lifting the finger
// afterwards does nothing under the box, whether it was on a button, a girl or a scene's next.

#include <ostream>
#include <string>

#include "GameData.h"
#include "SceneTestSupport.h"
#include "engine/ui/Button.h"
#include "framework/widgets/PopDialog.h"
#include "scenes/HomeScene.h"
#include "scenes/Spa.h"

using namespace eng;

namespace {

class QuestionBoxScene : public game_test::SceneTest {
public:
    /// The home screen with girl 2 chosen, so that play is shown.
    HomeScene* homeWithPlay() {
        HomeScene* home = openHome();
        finger.tap(kRightGirl);
        seconds(0.6);
        return home;
    }
    HomeScene* openHome() {
        GameData::getInstance()->setModelId(0);
        director->runWithScene(HomeScene::scene());
        frames(1);
        return shown<HomeScene>();
    }
    /// The spa on its small test content, on its last page with next faded in.
    Spa* spaWithNext() {
        FileUtils::getInstance()->setSearchPaths({SALON_TEST_FIXTURES_DIR "/spa"});
        GameData::getInstance()->setModelId(1);
        director->runWithScene(Spa::scene());
        frames(1);
        Spa* spa = shown<Spa>();
        seconds(1.1);
        spa->pageChange(10);
        seconds(2.1);
        return spa;
    }
    static Vec2 widgetCentre(StudioLayer* layer, const char* name) {
        return layer->m_RootWidget->seekWidgetByName(name)->getWorldPosition();
    }

    // A point on girl 2's dress, right of the girl in front.
    static constexpr Vec2 kRightGirl{520, 450};
};

struct HeldFinger {
    const char* name;
    /// Builds the scene; sets where the finger goes down and answers the scene's layer.
    StudioLayer* (*open)(QuestionBoxScene& test, Vec2& press);
    /// Whether a release that completed under the box acted.
    bool (*acted)(StudioLayer* layer);
};

const HeldFinger kHeldFingers[] = {
    {"PlayOnTheHomeScreen",
     [](QuestionBoxScene& test, Vec2& press) -> StudioLayer* {
         HomeScene* home = test.homeWithPlay();
         press = QuestionBoxScene::widgetCentre(home, "home_btn_play");
         return home;
     },
     [](StudioLayer* layer) { return static_cast<HomeScene*>(layer)->isLeaving(); }},
    {"AGirlOnTheHomeScreen",
     [](QuestionBoxScene& test, Vec2& press) -> StudioLayer* {
         press = QuestionBoxScene::kRightGirl;
         return test.openHome();
     },
     [](StudioLayer* layer) {
         return GameData::getInstance()->getModelId() != 0 ||
                static_cast<HomeScene*>(layer)->isAnimating();
     }},
    {"NextInTheSpa",
     [](QuestionBoxScene& test, Vec2& press) -> StudioLayer* {
         Spa* spa = test.spaWithNext();
         press = QuestionBoxScene::widgetCentre(spa, "public_btn_next");
         return spa;
     },
     [](StudioLayer* layer) { return static_cast<Spa*>(layer)->m_IsLeaving; }},
};

void PrintTo(const HeldFinger& held, std::ostream* out) {
    *out << held.name;
}

class QuestionBoxTest : public QuestionBoxScene,
                        public ::testing::WithParamInterface<HeldFinger> {};

TEST_P(QuestionBoxTest, AFingerDownWhenTheBoxOpensDoesNothingWhenItLifts) {
    Vec2 press;
    StudioLayer* layer = GetParam().open(*this, press);
    ASSERT_NE(layer, nullptr);
    finger.down(press);
    view->handleBackKey(true);
    view->handleBackKey(false);
    PopDialog* dialog = PopDialog::getShared();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getParent(), layer);
    seconds(0.4);
    finger.up(press);
    seconds(0.6);
    EXPECT_FALSE(GetParam().acted(layer));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getParent(), layer) << "the scene stays under its question";
    EXPECT_EQ(shown<StudioLayer>(), layer);
}

INSTANTIATE_TEST_SUITE_P(HeldOn, QuestionBoxTest, ::testing::ValuesIn(kHeldFingers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
