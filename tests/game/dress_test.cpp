// The dress stage and dress-up scene on the generated content: the model built from the make-up
// choices or taken over from the photo scene, the dress rules, the panel flip, and leaving.

#include <memory>
#include <string>
#include <vector>

#include "GameData.h"
#include "SceneTestSupport.h"
#include "codebase/core/LoadingScene.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Transition.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "framework/widgets/IAPAdapter.h"
#include "framework/widgets/KDGridView.h"
#include "scenes/Dress.h"
#include "scenes/ShareScene.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

class DressSceneTest : public game_test::RecordedSceneTest {
protected:
    void SetUp() override {
        RecordedSceneTest::SetUp();
        if (view)
            GameData::getInstance()->setModelId(2);
    }
    /// Runs a new dress-up scene above a plain scene standing for the make-up scene.
    void start() {
        director->runWithScene(Scene::create());
        frames(1);
        director->pushScene(Dress::scene());
        frames(1);
        dress = shown<Dress>();
        ASSERT_NE(dress, nullptr);
        ASSERT_NE(dress->m_Model, nullptr);
    }
    Bone* bone(const std::string& name) const { return dress->m_Model->getBone(name); }
    /// The texture path of the bone's picture, "" when it shows nothing.
    std::string picture(const std::string& name) const {
        auto* sprite = dynamic_cast<Sprite*>(bone(name)->getDisplayRenderNode());
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    }
    bool wears(const std::string& boneName, const std::string& file) const {
        return picture(boneName).find("content/dress/" + file) != std::string::npos;
    }
    int sparkles() const {
        int count = 0;
        for (Node* child : dress->m_UILayer->getChildren())
            count += dynamic_cast<ParticleSystem*>(child) != nullptr;
        return count;
    }
    /// `point` of `picture`, a display of one of the model's bones, in the UI layer's space.
    Vec2 onUILayer(Node* picture, const Vec2& point) const {
        const Vec2 inModel = picture->getNodeToParentTransform().transformPoint(point);
        return dress->m_UILayer->convertToNodeSpace(dress->m_Model->convertToWorldSpace(inModel));
    }
    int effectsPlayed(const std::string& part) const {
        int count = 0;
        for (const std::string& line : recording->getCallLines())
            count += line.find("playEffect") != std::string::npos &&
                     line.find(part) != std::string::npos;
        return count;
    }
    /// Taps the category button `name` and lets the flip finish.
    void chooseCategory(const std::string& name) {
        tapWidget(dress, name);
        seconds(0.5);
    }

    Dress* dress = nullptr;
};

TEST_F(DressSceneTest, NewModelWearsTheMakeUpChoicesAndItemOneEverywhere) {
    GameData::getInstance()->setEarringId(3);
    GameData::getInstance()->setEyeId(2);
    start();
    EXPECT_NE(picture("model1_1").find("content/model/model2/model2_1.png"), std::string::npos);
    EXPECT_NE(picture("model1_2").find("content/model/model2/model2_2.png"), std::string::npos);
    EXPECT_NE(picture("eye").find("content/makeup/eye/2.png"), std::string::npos);
    EXPECT_EQ(bone("hair_1")->getCurrentDisplayIndex(), 0) << "hair 0 leaves the bone alone";
    for (const char* none : {"necklace_1", "headwear_1"})
        EXPECT_EQ(bone(none)->getDisplayRenderNode(), nullptr) << none;

    Node* earring = bone("earings_1")->getDisplayRenderNode();
    ASSERT_NE(earring, nullptr);
    EXPECT_NE(picture("earings_1").find("content/makeup/earings/3.png"), std::string::npos);
    const BoneData* setUp = dress->m_Model->getArmatureData()->getBoneData("earings_1");
    EXPECT_FLOAT_EQ(earring->getScale(), 0.185f);
    EXPECT_NEAR(earring->getPositionX(), setUp->x * (1 - 0.185f), 1e-3);
    EXPECT_NEAR(earring->getPositionY(), setUp->y * (1 - 0.185f), 1e-3);

    EXPECT_TRUE(wears("top_1", "top/1_1.png"));
    EXPECT_TRUE(wears("top_2", "top/1_2.png"));
    EXPECT_EQ(bone("suit_1")->getDisplayRenderNode(), nullptr) << "there is no suit 1";
    EXPECT_EQ(sparkles(), 0);
    EXPECT_TRUE(dress->m_InitialDressDone);
    EXPECT_FALSE(dress->m_GridBackButton->isVisible());
    EXPECT_FALSE(dress->m_IconGrid->isVisible());
    seconds(1.5);
    EXPECT_EQ(effectsPlayed("sound/model/"), 1) << "only the greeting; the first outfit is not"
                                                   " complimented";
}

TEST_F(DressSceneTest, PartsWithoutPicturesAreTakenOffOrKeptAndMissingItemsHideTheFirstBone) {
    start();
    dress->changeClothes("top", 4, false);
    EXPECT_TRUE(wears("top_1", "top/4.png"));
    EXPECT_TRUE(wears("top_2", "top/1_2.png")) << "kept without hideMissing";
    dress->changeClothes("top", 4, true);
    EXPECT_EQ(bone("top_2")->getDisplayRenderNode(), nullptr);
    dress->changeClothes("top", 2, true);
    EXPECT_TRUE(wears("top_2", "top/2_2.png")) << "a taken-off part comes back";
    dress->changeClothes("shoes", 99, true);
    EXPECT_EQ(bone("shoes_1")->getDisplayRenderNode(), nullptr);
    dress->changeClothes("nothing", 2, true);  // no such bones: nothing changes, no crash
}

// Item 1 of the hats, suits and bracelets is "none" and has no picture; top 4 is one piece.
TEST_F(DressSceneTest, PartsAnItemHasNoPictureForAreNotReportedAsNotLoaded) {
    start();
    for (const char* category : {"hat", "suit", "bracelet"})
        dress->changeClothes(category, 1, true);
    dress->changeClothes("top", 4, true);
    EXPECT_TRUE(wears("top_1", "top/4.png"));
    EXPECT_FALSE(logged("cannot load")) << logs.text();
}

TEST_F(DressSceneTest, SuitsTopsAndBottomsTakeEachOtherOffAndSparkle) {
    start();
    struct Step {
        const char* category;
        int item;
        bool suit, top, bottom;
        int sparklesAdded;
    };
    const Step steps[] = {
        {"suit", 4, true, false, false, 1},   // a suit replaces the two-part top and the bottom
        {"suit", 1, false, false, false, 0},  // suit 1 brings nothing back
        {"suit", 3, true, false, false, 1},   //
        {"top", 2, false, true, true, 0},     // a top takes the suit off, the first bottom comes
        {"bottom", 3, false, true, true, 0},  //
        {"hat", 2, false, true, true, 1},     // any other category sparkles on its part
        {"hat", 1, false, true, true, 0},     //
    };
    for (const Step& step : steps) {
        const int before = sparkles();
        dress->changeClothes(step.category, step.item, true);
        const std::string what = std::string(step.category) + " " + std::to_string(step.item);
        EXPECT_EQ(bone("suit_1")->getDisplayRenderNode() != nullptr, step.suit) << what;
        for (const char* topPart : {"top_1", "top_2"})  // the sleeves are the second part
            EXPECT_EQ(bone(topPart)->getDisplayRenderNode() != nullptr, step.top)
                << what << " " << topPart;
        EXPECT_EQ(bone("bottom_1")->getDisplayRenderNode() != nullptr, step.bottom) << what;
        EXPECT_EQ(sparkles() - before, step.sparklesAdded) << what;
    }
    seconds(3);
    EXPECT_EQ(sparkles(), 0) << "sparkles remove themselves";
}

// A top chosen over a suit never leaves the girl in her briefs; top 1 leaves the suit on.
TEST_F(DressSceneTest, ATopThatReplacesASuitBringsTheFirstBottom) {
    start();
    dress->changeClothes("suit", 4, true);
    dress->changeClothes("top", 1, true);
    EXPECT_TRUE(wears("suit_1", "suit/4.png"));
    EXPECT_EQ(bone("bottom_1")->getDisplayRenderNode(), nullptr);
    dress->changeClothes("top", 3, true);
    EXPECT_EQ(bone("suit_1")->getDisplayRenderNode(), nullptr);
    EXPECT_TRUE(wears("top_1", "top/3_1.png"));
    EXPECT_TRUE(wears("bottom_1", "bottom/1.png"));
}

// A part's sparkle starts at the centre of the item's picture, so the picture has to be centred
// on the item, not on the body canvas it was drawn on.
TEST_F(DressSceneTest, PartSparklesStartOnTheItem) {
    start();
    frames(1);  // the armature's update gives the body picture its bone's placement
    // The body picture is the whole full-body canvas: the girl from her hair to her soles.
    Node* body = bone("model1_1")->getDisplayRenderNode();
    ASSERT_NE(body, nullptr);
    const Size canvas = body->getContentSize();
    const Vec2 foot = onUILayer(body, Vec2());
    const Vec2 top = onUILayer(body, Vec2(canvas.width, canvas.height));
    struct Case {
        const char* category;
        int item;
        float lowest, highest;  // height on the body, 0 at the foot of the canvas, 1 at its top
        float left, right;      // across the body, 0 at the canvas's left edge, 1 at its right
    };
    const Case cases[] = {
        {"hat", 2, 0.85f, 1.f, 0.4f, 0.6f},        // the wide sun hat, on the head
        {"hat", 4, 0.85f, 1.f, 0.4f, 0.6f},        // the cone, cut at the canvas's top
        {"shoes", 2, 0.f, 0.15f, 0.4f, 0.6f},      // at the feet
        {"shoes", 3, 0.f, 0.15f, 0.4f, 0.6f},      // boots
        {"gloves", 3, 0.3f, 0.5f, 0.65f, 1.f},     // on one hand, not between the two
        {"bracelet", 2, 0.3f, 0.5f, 0.65f, 1.f},   // on one wrist
        {"handbag", 3, 0.25f, 0.45f, 0.65f, 1.f},  // hanging from the right-hand side's hand
    };
    for (const Case& wear : cases) {
        const std::string what = std::string(wear.category) + " " + std::to_string(wear.item);
        dress->changeClothes(wear.category, wear.item, true);
        const auto& layer = dress->m_UILayer->getChildren();
        auto* sparkle = layer.empty() ? nullptr : dynamic_cast<ParticleSystem*>(layer.back());
        ASSERT_NE(sparkle, nullptr) << what;
        const Vec2 at = sparkle->getPosition();
        const float height = (at.y - foot.y) / (top.y - foot.y);
        const float across = (at.x - foot.x) / (top.x - foot.x);
        EXPECT_GE(height, wear.lowest) << what;
        EXPECT_LE(height, wear.highest) << what;
        EXPECT_GE(across, wear.left) << what;
        EXPECT_LE(across, wear.right) << what;
    }
}

TEST_F(DressSceneTest, CategoryFlipsToTheGridAndATouchOutsideFlipsBack) {
    start();
    seconds(1.2);
    ScrollView* list = dress->m_IconGrid->getScrollView();
    tapWidget(dress, "suit");
    EXPECT_FALSE(dress->m_CanFlip);
    EXPECT_EQ(dress->m_Category, "suit");
    EXPECT_EQ(dress->m_IconAdapter->getCount(), 7);
    EXPECT_NEAR(list->getContentOffset().y, 0.f, 1e-3) << "the grid starts at its end";
    dress->dressCallback(dress->getUIChildByName("top"), ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(dress->m_IconAdapter->getKey(), "top") << "the contents change during a flip";
    seconds(0.5);
    EXPECT_TRUE(dress->m_CanFlip);
    EXPECT_TRUE(dress->m_IconGrid->isVisible());
    EXPECT_TRUE(dress->m_GridBackButton->isVisible());
    EXPECT_FALSE(dress->m_CategoryList->isVisible());
    seconds(1);
    EXPECT_NEAR(list->getContentOffset().y, dress->m_IconGrid->getMinOffsetY(), 1e-3)
        << "rolled to the first items";

    dress->itemClick(0, nullptr, 2);
    EXPECT_TRUE(wears("top_1", "top/3_1.png"));

    finger.tap(Vec2(150, 480));  // beside the panel
    EXPECT_FALSE(dress->m_CanFlip);
    seconds(0.5);
    EXPECT_FALSE(dress->m_IconGrid->isVisible());
    EXPECT_FALSE(dress->m_GridBackButton->isVisible());
    EXPECT_TRUE(dress->m_CategoryList->isVisible());

    chooseCategory("hat");
    EXPECT_TRUE(dress->m_IconGrid->isVisible());
    EXPECT_NEAR(list->getContentOffset().y, dress->m_IconGrid->getMinOffsetY(), 1e-3)
        << "the roll in happens once";
}

TEST_F(DressSceneTest, ACategoryTappedDuringTheRollInOpensAndTheListStillRollsInWhole) {
    director->runWithScene(Scene::create());
    frames(1);
    director->pushScene(TransitionFade::create(0.5f, Dress::scene()));
    seconds(0.6);  // the fade is over: the list rolls from its end to its top in 1 s
    dress = shown<Dress>();
    ASSERT_NE(dress, nullptr);
    ui::ScrollView* list = dress->m_CategoryList;
    const float top = list->getContentSize().height - list->getInnerContainerSize().height;
    seconds(0.25);
    ASSERT_TRUE(list->isAutoScrolling()) << "still rolling in";
    const Vec2 at = list->getWorldPosition();
    std::string underFinger;
    for (const char* name : Dress::btnName)
        if (static_cast<ui::Widget*>(list->seekWidgetByName(name))->hitTest(at))
            underFinger = name;
    ASSERT_FALSE(underFinger.empty());
    finger.down(at);
    frames(1);
    finger.up(at);
    EXPECT_EQ(dress->m_Category, underFinger);
    seconds(0.5);
    EXPECT_TRUE(dress->m_IconGrid->isVisible());
    finger.tap(Vec2(150, 480));  // beside the panel: flip back
    seconds(0.5);
    ASSERT_TRUE(list->isVisible());
    EXPECT_NEAR(list->getInnerContainerPosition().y, top, 0.5f) << "the list rolled in whole";
}

TEST_F(DressSceneTest, TakenOverModelKeepsItsOutfitAndChangesAreComplimented) {
    start();
    dress->changeClothes("suit", 5, true);
    Armature* model = dress->m_Model;
    tapWidget(dress, "public_btn_next");
    tapWidget(dress, "public_btn_next");  // ignored while leaving
    EXPECT_TRUE(dress->m_IsLeaving);
    EXPECT_EQ(GameData::getInstance()->getGameArmature(), model);
    EXPECT_EQ(model->getParent(), nullptr);
    EXPECT_EQ(model->getReferenceCount(), 1u) << "only the game state holds it";
    seconds(7.5);
    ASSERT_NE(shown<ShareScene>(), nullptr);

    director->replaceScene(Dress::scene());
    frames(1);
    dress = shown<Dress>();
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->m_Model, model);
    EXPECT_TRUE(wears("suit_1", "suit/5.png")) << "no dressing with item 1";
    recording->clearCalls();
    dress->changeClothes("hat", 3, true);
    dress->changeClothes("hat", 4, true);
    seconds(1.1);
    EXPECT_EQ(effectsPlayed("sound/model/"), 1) << "one compliment for changes close together";
}

TEST_F(DressSceneTest, BackButtonAndBackKeyReturnToTheSceneBelow) {
    start();
    tapWidget(dress, "public_btn_back");
    EXPECT_TRUE(dress->m_IsLeaving);
    seconds(1.1);
    EXPECT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr);
    seconds(6);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(shown<Dress>(), nullptr);

    director->pushScene(Dress::scene());
    frames(1);
    dress = shown<Dress>();
    ASSERT_NE(dress, nullptr);
    EXPECT_TRUE(dress->onBackKeyDown());
    EXPECT_TRUE(dress->onBackKeyDown()) << "a second press pops nothing more";
    frames(2);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(shown<Dress>(), nullptr);
}

TEST_F(DressSceneTest, WithoutModelOrAdapterNothingChangesAndTheFaultIsLogged) {
    start();
    Armature* model = dress->m_Model;
    dress->m_Model = nullptr;
    dress->changeClothes("top", 2, true);
    EXPECT_TRUE(logged("没有初始化dress界面的模特..."));
    dress->changeSkinWithScale("makeup", Sprite::create(), 0.5f);
    EXPECT_TRUE(logged("dress model 未初始化..."));
    dress->m_Model = model;
    const RefPtr<IAPAdapter> adapter = dress->m_IconAdapter;
    dress->m_IconAdapter.reset();
    dress->changeGridData("top");
    EXPECT_TRUE(logged("数据适配器Apdapter未初始化"));
    dress->m_IconAdapter = adapter;
    EXPECT_TRUE(wears("top_1", "top/1_1.png"));
}

}  // namespace
