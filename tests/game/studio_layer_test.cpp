// Layers built from a UI layout: lookups, touch wiring, the background and the sound box.

#include <vector>

#include "GameTestSupport.h"
#include "codebase/core/AudioUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "framework/layer_base/StudioLayer.h"

using namespace eng;
using eng::ui::Widget;

namespace {

// Builds a layer from a small layout file, puts it on stage and checks its lookups, its touch
// wiring, its background and its sound box. Touches go through the view as real input does, so a
// test also covers the path from the screen to the widget. Callbacks made by recorder() add their
// name to ended, and tests compare that list to see who was called and how often.
class StudioLayerTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!view)
            return;
        FileUtils::getInstance()->setResourceRoot(SALON_TEST_FIXTURES_DIR "/studio");
        layer = StudioLayer::create("home.json");
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->m_RootWidget, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        frames(1);
    }
    // A tap at a design point (the frame is the 640 x 960 design area, y down).
    void tap(float x, float y) {
        // The view counts y from the top and the design points count from the bottom. A tap at y
        // 100 is therefore sent as 860.
        view->handleTouchBegin(0, x, 960 - y);
        view->handleTouchEnd(0, x, 960 - y);
    }
    Widget::TouchCallback recorder(const char* name) {
        // Keeps the name as a bare pointer, which is fine for the string literals used here. Only
        // the end of a touch is noted, so one tap adds one entry.
        return [this, name](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED)
                ended.push_back(name);
        };
    }
    StudioLayer* layer = nullptr;
    std::vector<std::string> ended;
};

TEST_F(StudioLayerTest, ALayoutThatDoesNotLoadLeavesALayerWithoutUI) {
    StudioLayer* empty = StudioLayer::create("no_such_layout.json");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_RootWidget, nullptr);
    // With no root widget the lookup has to give null instead of searching.
    EXPECT_EQ(empty->getUIChildByName("btn_play"), nullptr);
    EXPECT_EQ(empty->m_UILayer->getChildrenCount(), 0u);
}

TEST_F(StudioLayerTest, LookupsFindWidgetsAtAnyDepthAndCheckTheirType) {
    EXPECT_EQ(layer->m_RootWidget->getParent(), layer->m_UILayer);
    // Sits deeper in the layout than a direct child, so the search has to go down through the
    // levels.
    EXPECT_NE(layer->getUIChildByName("btn_deep"), nullptr);
    Widget* root = layer->m_RootWidget;
    EXPECT_NE(layer->findViewByName<ui::Button>(root, "btn_play", nullptr), nullptr);
    EXPECT_NE(layer->findViewByName<ui::ScrollView>(root, "list", nullptr), nullptr);
    // Asking for the base type Node accepts a widget of any kind.
    EXPECT_NE(layer->findViewByName<Node>(root, "text", nullptr), nullptr);
    EXPECT_EQ(layer->findViewByName<ui::Button>(root, "missing", nullptr), nullptr);
    // A null root is allowed and gives null.
    EXPECT_EQ(layer->findViewByName<ui::Button>(nullptr, "btn_play", nullptr), nullptr);
}

TEST_F(StudioLayerTest, ACallbackIsAttachedEvenWhenTheTypeDoesNotMatch) {
    Widget* root = layer->m_RootWidget;
    // The widget is found but is not a button, so the result is null; the callback is attached all
    // the same, which the tap below proves.
    EXPECT_EQ(layer->findViewByName<ui::Button>(root, "hint", recorder("hint")), nullptr);
    // Touch is switched on by hand, so that the tap can reach the widget.
    layer->getUIChildByName("hint")->setTouchEnabled(true);
    tap(320, 480);
    EXPECT_EQ(ended, std::vector<std::string>{"hint"});
}

TEST_F(StudioLayerTest, ButtonCallbacksGoToDirectChildButtonsOnly) {
    // Only direct children of the given widget are wired. The button is one level further down, so
    // this call leaves it alone.
    layer->setBtnClickCall(layer->m_RootWidget, recorder("root"));
    tap(170, 100);  // btn_play, a child of the panel "bar"
    EXPECT_TRUE(ended.empty());
    layer->setBtnClickCall(layer->getUIChildByName("bar"), recorder("bar"));
    tap(170, 100);
    // Exactly one entry shows that the earlier call on the root did not reach the button.
    EXPECT_EQ(ended, std::vector<std::string>{"bar"});
    // A null parent is accepted and does nothing.
    layer->setBtnClickCall(nullptr, recorder("none"));
}

TEST_F(StudioLayerTest, ASecondBackgroundReplacesThePictureOfTheSameSprite) {
    layer->setBackground("panel.png");
    Sprite* background = layer->m_Background;
    ASSERT_NE(background, nullptr);
    // The centre of the 640 x 960 design area.
    EXPECT_NEAR(background->getPositionX(), 320, 0.01);
    EXPECT_NEAR(background->getPositionY(), 480, 0.01);
    layer->setBackground("button.png");
    // The same sprite takes the new picture, so a pointer to the background stays good and the
    // layer does not gather children.
    EXPECT_EQ(layer->m_Background, background);
    EXPECT_EQ(layer->m_BgLayer->getChildrenCount(), 1u);
    ASSERT_NE(background->getTexture(), nullptr);
    EXPECT_NE(background->getTexture()->getPath().find("button.png"), std::string::npos);
}

TEST_F(StudioLayerTest, TheSoundBoxShowsCheckedWhileSoundIsOffAndEachChangeFlipsIt) {
    auto recording = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* audio = recording.get();
    AudioEngine::getInstance()->setBackend(std::move(recording));
    AudioUtil* sound = AudioUtil::getInstance();
    // The box shows the opposite of the sound state, so the test needs a known start: sound on and
    // box checked, which do not agree.
    ASSERT_TRUE(sound->isAllAudioOn()) << "all sound is on at a fresh start";
    auto* box = dynamic_cast<ui::CheckBox*>(layer->getUIChildByName("btn_music"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isSelected()) << "the layout starts it checked";
    // Besides wiring the box this brings it in line with the sound at once, which is why it loses
    // its check before any tap.
    layer->setMusicClick("btn_music", "click.mp3");
    EXPECT_FALSE(box->isSelected());
    tap(600, 920);
    EXPECT_FALSE(sound->isAllAudioOn());
    // The default passed here is true, so false can only come from a value that was really stored.
    EXPECT_FALSE(UserSettings::getInstance()->getBool("AllAudio", true));
    tap(600, 920);
    EXPECT_TRUE(sound->isAllAudioOn());
    // The effect sounds only for the change that turns the sound back on.
    std::vector<std::string> effects;
    for (const AudioCall& call : audio->getCalls()) {
        if (call.kind == AudioCall::Kind::PlayEffect)
            effects.push_back(call.path);
    }
    // Two taps but one effect: the first tap turns the sound off and stays silent.
    EXPECT_EQ(effects, std::vector<std::string>{"click.mp3"});
    layer->setMusicClick("hint", "click.mp3");  // not a check box: nothing happens
}

}  // namespace
