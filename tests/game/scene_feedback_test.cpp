// What the player hears and sees in the scenes on the generated content: each tool's sounds and
// voice lines, the greetings and the camera, the next button's fade, the lists rolling in, where
// the particles appear, the banner requests, and one change of scene however often "next" is
// tapped.

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameData.h"
#include "SceneTestSupport.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "codebase/component/runtimetool/tool_effect/OperateLogic.h"
#include "codebase/core/AudioUtil.h"
#include "codebase/core/LoadingLayerBase.h"
#include "codebase/core/LoadingScene.h"
#include "codebase/core/platform/promotion/PromotionBridge.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/nodes/ScrollView.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "framework/widgets/KDGridView.h"
#include "framework/widgets/PopDialog.h"
#include "scenes/Dress.h"
#include "scenes/HomeScene.h"
#include "scenes/MakeUp.h"
#include "scenes/ShareScene.h"
#include "scenes/Spa.h"

using namespace eng;

namespace {

using Voices = std::vector<std::string>;

const Voices kCheer = {"sound/model/Ah 1.mp3", "sound/model/Ah 2.mp3", "sound/model/Yeah 1.mp3",
                       "sound/model/Yeah 2.mp3", "sound/model/Wow.mp3"};
const Voices kBubbles = {"sound/model/I like bubbles.mp3"};
const Voices kPimples = {"sound/model/Pimples are gone 1.mp3",
                         "sound/model/Pimples are gone 2.mp3"};
const Voices kBrows = {"sound/model/Time to get up my eyebrow trim.mp3"};
const Voices kLiner = {"sound/model/Love the shinning liner 1.mp3",
                       "sound/model/Love the shinning liner 2.mp3"};
const Voices kStyle = {"sound/model/Yes, that's my style.mp3",
                       "sound/model/Wow! That's pretty make up.mp3",
                       "sound/model/That's my dream make up.mp3"};
const Voices kShadow = {"sound/model/Eye shadow is the most important part of eye makeover.mp3"};
const Voices kHair = {"sound/model/I need perfect hair style.mp3"};
const char kPop[] = "sound/ui/pop.mp3";
const char kBubbling[] = "sound/ui/bubbles.mp3";
const char kWater[] = "sound/ui/water.mp3";
const char kSparkle[] = "sound/ui/sparkle.mp3";
const char kDryer[] = "sound/ui/dryer.mp3";
const char kSilent[] = "";

enum class Stage { kSpa, kMakeUp };

/// One tool by its place on the shelf: the sound looping while it is used, and the voice lines
/// (one of each list, none for an empty list) when its use begins, when it ends and when it is
/// tapped. Every tap also pops.
struct ToolSounds {
    Stage stage;
    int page, index;
    const char* loop;
    Voices onBegin, onEnd, onTap;
};

const std::vector<ToolSounds>& toolSounds() {
    static const std::vector<ToolSounds> tools = {
        {Stage::kSpa, 1, 1, kBubbling, {}, kBubbles, {}},
        {Stage::kSpa, 1, 2, kWater, {}, kCheer, {}},
        {Stage::kSpa, 2, 1, kSparkle, {}, {}, {}},
        {Stage::kSpa, 2, 2, kWater, {}, kCheer, {}},
        {Stage::kSpa, 3, 1, kDryer, {}, kCheer, {}},
        {Stage::kSpa, 3, 2, kSparkle, {}, {}, {}},
        {Stage::kSpa, 4, 1, kWater, {}, {}, {}},
        {Stage::kSpa, 4, 2, kSparkle, {}, kCheer, {}},
        {Stage::kSpa, 5, 1, kSparkle, {}, {}, {}},
        {Stage::kSpa, 5, 2, kWater, {}, kCheer, {}},
        {Stage::kSpa, 6, 1, kSilent, {}, {}, {}},
        {Stage::kSpa, 6, 2, kSparkle, {}, kPimples, {}},
        {Stage::kSpa, 7, 1, kSparkle, {}, {}, {}},
        {Stage::kSpa, 7, 2, kWater, {}, kCheer, {}},
        {Stage::kSpa, 8, 1, kSilent, {}, {}, {}},
        {Stage::kSpa, 8, 2, kSparkle, {}, {}, {}},
        {Stage::kSpa, 9, 1, kSparkle, {}, {}, {}},
        {Stage::kSpa, 9, 2, kSilent, kBrows, {}, {}},
        {Stage::kSpa, 10, 1, kSparkle, {}, kCheer, {}},
        {Stage::kSpa, 10, 2, kSparkle, {}, {}, {}},
        {Stage::kMakeUp, 1, 1, kSilent, {}, {}, {}},
        {Stage::kMakeUp, 1, 2, kSparkle, {}, {}, {}},
        {Stage::kMakeUp, 2, 1, kSparkle, {}, kLiner, {}},
        {Stage::kMakeUp, 2, 2, kSparkle, kShadow, {}, kShadow},
        {Stage::kMakeUp, 3, 1, kSparkle, {}, kStyle, {}},
        {Stage::kMakeUp, 3, 2, kSparkle, {}, kStyle, {}},
        {Stage::kMakeUp, 4, 1, kSparkle, {}, kStyle, {}},
        {Stage::kMakeUp, 4, 2, kSparkle, {}, kStyle, {}},
        {Stage::kMakeUp, 5, 1, kSilent, {}, kStyle, {}},
        {Stage::kMakeUp, 5, 2, kSilent, {}, kStyle, {}},
        {Stage::kMakeUp, 6, 1, kSilent, kHair, {}, kHair},
        {Stage::kMakeUp, 6, 2, kSilent, {}, {}, {}},
        {Stage::kMakeUp, 7, 1, kWater, {}, {}, {}},
    };
    return tools;
}

bool isVoice(const std::string& sound) {
    return sound.rfind("sound/model/", 0) == 0;
}

/// The voice lines among `played`: none when `expected` is empty, else exactly one of it.
void expectOneVoiceOf(const std::vector<std::string>& played, const Voices& expected,
                      const char* moment) {
    std::vector<std::string> voices;
    for (const std::string& sound : played)
        if (isVoice(sound))
            voices.push_back(sound);
    if (expected.empty()) {
        EXPECT_TRUE(voices.empty()) << moment << ": " << ::testing::PrintToString(voices);
        return;
    }
    ASSERT_EQ(voices.size(), 1u) << moment << ": " << ::testing::PrintToString(voices);
    EXPECT_NE(std::find(expected.begin(), expected.end(), voices[0]), expected.end())
        << moment << ": " << voices[0];
}

// The generated content with the recording sound output; the game state as a fresh run has it.
class SceneFeedbackTest : public game_test::RecordedSceneTest {
protected:
    void SetUp() override {
        RecordedSceneTest::SetUp();
        if (!view)
            return;
        switchSoundOn();
        FileUtils::getInstance()->setSearchPaths({"content/"});
        GameData* data = GameData::getInstance();
        data->clearGameArmature();
        data->setMakeUpSprite(nullptr);
        data->setModelId(1);
        PromotionBridge::clearRequests();
    }
    void TearDown() override {
        if (view) {
            if (PopDialog* dialog = PopDialog::getShared())
                dialog->removeFromParent();
            GameData::getInstance()->clearGameArmature();
            GameData::getInstance()->setMakeUpSprite(nullptr);
            AudioEngine::getInstance()->end();
            FileUtils::getInstance()->setSearchPaths({});
            restoreSoundSwitches();
        }
        RecordedSceneTest::TearDown();
    }

    // The shared audio helper keeps its switches for the whole run; these tests need sound.
    void switchSoundOn() {
        AudioUtil* audio = AudioUtil::getInstance();
        allAudioWas = audio->isAllAudioOn();
        musicWas = audio->isBgMusicOn();
        effectsWere = audio->isEffectMusicOn();
        if (!allAudioWas || !musicWas || !effectsWere)
            audio->openAllAudio();
    }
    void restoreSoundSwitches() {
        AudioUtil* audio = AudioUtil::getInstance();
        if (!musicWas)
            audio->closeBgMusic();
        if (!effectsWere)
            audio->closeAllEffect();
        if (!allAudioWas)
            audio->switchAllAudio();
    }

    /// Replaces the running scene by `scene` at once and returns its layer.
    template <class Layer>
    Layer* enter(Scene* scene) {
        director->replaceScene(scene);
        frames(1);
        return shown<Layer>();
    }
    /// A tool stage entered with its opening scroll finished.
    StudioLayer* enterStage(Stage stage) {
        StudioLayer* layer = stage == Stage::kSpa
                                 ? static_cast<StudioLayer*>(enter<Spa>(Spa::scene()))
                                 : static_cast<StudioLayer*>(enter<MakeUp>(MakeUp::scene()));
        seconds(1.1);
        return layer;
    }
    static ToolPageControl* shelfOf(StudioLayer* layer) {
        if (auto* spa = dynamic_cast<Spa*>(layer))
            return spa->m_ToolShelf;
        if (auto* makeUp = dynamic_cast<MakeUp*>(layer))
            return makeUp->m_ToolShelf;
        return nullptr;
    }
    /// Turns the shelf to `page` (from 1) as a release on the shelf does.
    void turnTo(ToolPageControl* shelf, int page) {
        if (shelf->getCurPageIndex() == page - 1)
            return;
        shelf->scrollToPage(page - 1, true);
        seconds(0.3);
    }
    /// World centre of a tool's normal picture.
    static Vec2 centreOf(Tool* tool) {
        const Size size = tool->m_NormalImg->getContentSize();
        return tool->m_NormalImg->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    /// Drags from `start` 15 points up per frame for `steps` frames; returns the last point.
    Vec2 dragUp(const Vec2& start, int steps) {
        finger.down(start);
        frames(1);
        Vec2 at = start;
        for (int step = 1; step <= steps; ++step) {
            at = start + Vec2(0, 15.f * step);
            finger.move(at);
            frames(1);
        }
        return at;
    }

    /// The effects played since the last `clearCalls`, with loop flag `looping`.
    std::vector<std::string> effectsPlayed(bool looping) const {
        std::vector<std::string> played;
        for (const AudioCall& call : recording->getCalls())
            if (call.kind == AudioCall::Kind::PlayEffect && call.params.loop == looping)
                played.push_back(call.path);
        return played;
    }
    bool stopped() const {
        for (const AudioCall& call : recording->getCalls())
            if (call.kind == AudioCall::Kind::StopAllEffects ||
                call.kind == AudioCall::Kind::StopEffect)
                return true;
        return false;
    }
    static Vec2 worldPositionOf(Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    bool allAudioWas = true, musicWas = true, effectsWere = true;
};

TEST_F(SceneFeedbackTest, EachToolLoopsItsSoundWhileUsedAndSpeaksItsLines) {
    StudioLayer* stage = nullptr;
    Stage current = Stage::kSpa;
    for (const ToolSounds& row : toolSounds()) {
        SCOPED_TRACE(std::string(row.stage == Stage::kSpa ? "spa" : "make-up") + " tool (" +
                     std::to_string(row.page) + ", " + std::to_string(row.index) + ")");
        if (!stage || row.stage != current) {
            current = row.stage;
            stage = enterStage(current);
            ASSERT_NE(stage, nullptr);
        }
        ToolPageControl* shelf = shelfOf(stage);
        ASSERT_NE(shelf, nullptr);
        turnTo(shelf, row.page);
        Tool* tool = shelf->getTool(row.page, row.index);
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->isVisible());
        const Vec2 start = centreOf(tool);

        recording->clearCalls();
        finger.tap(start);
        frames(2);
        std::vector<std::string> tapped = effectsPlayed(false);
        EXPECT_EQ(std::count(tapped.begin(), tapped.end(), kPop), 1) << "a tap pops";
        expectOneVoiceOf(tapped, row.onTap, "tap");

        recording->clearCalls();
        const Vec2 end = dragUp(start, 8);
        const std::vector<std::string> loops = effectsPlayed(true);
        EXPECT_EQ(loops,
                  *row.loop ? std::vector<std::string>{row.loop} : std::vector<std::string>{})
            << "while used";
        expectOneVoiceOf(effectsPlayed(false), row.onBegin, "use begins");

        recording->clearCalls();
        finger.up(end);
        frames(2);
        EXPECT_TRUE(stopped()) << "the use's sound goes on after the release";
        EXPECT_TRUE(effectsPlayed(true).empty());
        expectOneVoiceOf(effectsPlayed(false), row.onEnd, "use ends");
    }
}

TEST_F(SceneFeedbackTest, EachSceneGreetsOnceAsItComesIn) {
    struct Case {
        const char* scene;
        Scene* (*make)();
        Voices greetings;
    };
    const Case cases[] = {
        {"spa", &Spa::scene, {"sound/model/I want to have a SPA.mp3"}},
        {"make-up",
         &MakeUp::scene,
         {"sound/model/Making up is so exiting 1.mp3", "sound/model/Making up is so exiting 2.mp3",
          "sound/model/Do you know the most popular make up style.mp3"}},
        {"dress-up",
         &Dress::scene,
         {"sound/model/Time to put on my favorite dress.mp3",
          "sound/model/Let's wear the beautiful dresses.mp3"}},
        {"photo",
         &ShareScene::scene,
         {"sound/model/Can't wait to take a photo.mp3",
          "sound/model/Let's start to take a photo.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        recording->clearCalls();
        director->replaceScene(c.make());
        frames(1);
        expectOneVoiceOf(effectsPlayed(false), c.greetings, "entering");
    }
}

TEST_F(SceneFeedbackTest, TakingAPhotoClicksTheCamera) {
    ShareScene* share = enter<ShareScene>(ShareScene::scene());
    ASSERT_NE(share, nullptr);
    recording->clearCalls();
    tapWidget(share, "btn_photo2");
    EXPECT_EQ(effectsPlayed(false), std::vector<std::string>{"sound/ui/button_camera.mp3"});
}

// Reaching the last page of the shelf shows "next" from nothing over 2 s.
TEST_F(SceneFeedbackTest, NextButtonFadesInOverTwoSecondsOnTheLastPage) {
    for (Stage stage : {Stage::kSpa, Stage::kMakeUp}) {
        SCOPED_TRACE(stage == Stage::kSpa ? "spa" : "make-up");
        StudioLayer* layer = enterStage(stage);
        ASSERT_NE(layer, nullptr);
        ToolPageControl* shelf = shelfOf(layer);
        auto* next = dynamic_cast<ui::Button*>(layer->getUIChildByName("public_btn_next"));
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(next->isVisible());
        shelf->scrollToPage(shelf->getPageCount() - 1, true);
        EXPECT_TRUE(next->isVisible());
        EXPECT_EQ(next->getOpacity(), 0);
        seconds(1.0);
        EXPECT_NEAR(next->getOpacity(), 128, 30) << "half way through the fade";
        seconds(1.0);
        EXPECT_EQ(next->getOpacity(), 255);
    }
}

// A tool with a category opens the make-up's icon list, whose icons roll from its end to its
// first icons in 0.5 s.
TEST_F(SceneFeedbackTest, MakeUpIconListRollsInOverHalfASecond) {
    auto* makeUp = static_cast<MakeUp*>(enterStage(Stage::kMakeUp));
    ASSERT_NE(makeUp->m_IconGrid, nullptr);
    ScrollView* list = makeUp->m_IconGrid->getScrollView();
    finger.tap(centreOf(makeUp->m_ToolShelf->getTool(1, 1)));
    ASSERT_TRUE(makeUp->m_ItemPanel->isVisible());
    const float end = list->getMaxContainerOffset().y;
    const float first = list->getMinContainerOffset().y;
    ASSERT_GT(std::fabs(end - first), 100.f) << "the list fits without rolling";
    EXPECT_NEAR(list->getContentOffset().y, end, 1.f);
    seconds(0.25);
    EXPECT_NEAR(list->getContentOffset().y, (end + first) / 2, std::fabs(end - first) / 4);
    seconds(0.25);
    EXPECT_NEAR(list->getContentOffset().y, first, 1.f);
}

// The dress-up's category buttons roll up into view once the scene has come in. The first
// category turns the panel over; half way through the turn its items start to roll from the
// end of the grid to the first items, for 1 s.
TEST_F(SceneFeedbackTest, DressUpCategoriesAndItemsRollIntoView) {
    director->replaceScene(TransitionFade::create(1.0f, Dress::scene()));
    seconds(1.0);
    Dress* dress = shown<Dress>();
    ASSERT_NE(dress, nullptr);
    ASSERT_NE(dress->m_CategoryList, nullptr);
    ui::ScrollView* categories = dress->m_CategoryList;
    const float bottom = 0;
    const float top =
        categories->getContentSize().height - categories->getInnerContainerSize().height;
    ASSERT_LT(top, -50.f) << "the categories fit without rolling";
    EXPECT_NEAR(categories->getInnerContainerPosition().y, bottom, 15.f) << "starts at the end";
    seconds(0.5);
    // Half way through the time, slowing down towards the top.
    const float share = (categories->getInnerContainerPosition().y - bottom) / (top - bottom);
    EXPECT_GT(share, 0.5f);
    EXPECT_LT(share, 0.95f);
    seconds(0.6);
    EXPECT_NEAR(categories->getInnerContainerPosition().y, top, 1.f);

    ScrollView* items = dress->m_IconGrid->getScrollView();
    tapWidget(dress, "suit");
    const float first = dress->m_IconGrid->getMinOffsetY();
    ASSERT_LT(first, -100.f) << "the items fit without rolling";
    seconds(0.2);
    EXPECT_NEAR(items->getContentOffset().y, 0, 1.f) << "the items wait for the turn";
    seconds(0.5);
    EXPECT_NEAR(items->getContentOffset().y, first / 2, std::fabs(first) / 4);
    seconds(0.5);
    EXPECT_NEAR(items->getContentOffset().y, first, 1.f);
}

// A quick drag of the shower keeps it under the finger from the move after the one that
// starts its use, while the finger moves and when it rests, with the spray at its nozzle; the
// spray is put away on release.
TEST_F(SceneFeedbackTest, DraggedShowerStaysUnderTheFingerWithItsSprayAtTheNozzle) {
    auto* spa = static_cast<Spa*>(enterStage(Stage::kSpa));
    Tool* shower = spa->m_ToolShelf->getTool(1, 2);
    ASSERT_NE(shower, nullptr);
    ASSERT_NE(shower->m_Logic, nullptr);
    ParticleSystem* spray = shower->m_Logic->getParticle();
    ASSERT_NE(spray, nullptr);
    EXPECT_FALSE(spray->isVisible());
    Sprite* use = shower->m_UseImg;
    auto held = [use]() { return use->convertToWorldSpace(use->getAnchorPointInPoints()); };
    Vec2 at = centreOf(shower);
    finger.down(at);
    frames(1);
    for (int step = 1; step <= 10; ++step) {
        at += Vec2(-8, 15);
        finger.move(at);
        frames(1);
        if (step == 1)
            continue;  // this move starts the use
        SCOPED_TRACE("move " + std::to_string(step));
        EXPECT_LT(held().distance(at), 1.f) << "the shower lags behind the finger";
        EXPECT_TRUE(spray->isVisible());
        EXPECT_LT(worldPositionOf(spray).distance(shower->getActionPos()), 1.f);
    }
    seconds(0.5);
    EXPECT_LT(held().distance(at), 1.f) << "the resting finger lost the shower";
    finger.up(at);
    frames(1);
    EXPECT_FALSE(spray->isVisible());
}

// Rubbing a spot with the spot cream bursts it where the cream's tip was.
TEST_F(SceneFeedbackTest, SpotBurstsUnderTheCreamsTip) {
    auto* spa = static_cast<Spa*>(enterStage(Stage::kSpa));
    turnTo(spa->m_ToolShelf, 6);
    Tool* cream = spa->m_ToolShelf->getTool(6, 1);
    Node* spot = spa->m_Model->getBone("pimple_1")->getDisplayRenderNode();
    ASSERT_TRUE(cream && spot);
    const Size spotSize = spot->getContentSize();
    const Vec2 spotCentre = spot->convertToWorldSpace(Vec2(spotSize.width, spotSize.height) / 2);

    Vec2 at = dragUp(centreOf(cream), 2);
    seconds(0.4);
    at += Vec2(0, 10);
    finger.move(at);
    // The tip (the row's response point) keeps its distance from the finger.
    const Size useSize = cream->m_UseImg->getContentSize();
    const Vec2 tip = cream->m_UseImg->convertToWorldSpace(
        Vec2(cream->m_ResponsePoint.x * useSize.width, cream->m_ResponsePoint.y * useSize.height));
    const Vec2 fingerToTip = tip - at;
    const Vec2 onSpot = spotCentre - fingerToTip;
    while (at.distance(onSpot) > 10) {
        at += (onSpot - at) * (10 / at.distance(onSpot));
        finger.move(at);
        frames(1);
    }
    std::set<Node*> before;
    for (Node* child : spa->m_ContentLayer->getChildren())
        before.insert(child);
    ParticleSystem* burst = nullptr;
    Vec2 tipBefore;
    for (int rub = 0; rub < 60 && !burst; ++rub) {
        tipBefore = at + fingerToTip;
        at = onSpot + Vec2(rub % 2 ? 2.f : -2.f, 0);
        finger.move(at);
        for (Node* child : spa->m_ContentLayer->getChildren())
            if (!before.count(child) && dynamic_cast<ParticleSystem*>(child))
                burst = static_cast<ParticleSystem*>(child);
    }
    ASSERT_NE(burst, nullptr) << "no burst";
    EXPECT_LT(worldPositionOf(burst).distance(tipBefore), 1.f);
    finger.up(at);
}

// On the photo scene a finger on free space trails fireflies one move behind it.
TEST_F(SceneFeedbackTest, FirefliesTrailTheFingerOnThePhotoScene) {
    ShareScene* share = enter<ShareScene>(ShareScene::scene());
    ASSERT_NE(share, nullptr);
    auto fireflies = [share]() {
        std::vector<ParticleSystem*> found;
        for (Node* child : share->m_ContentLayer->getChildren())
            if (auto* particles = dynamic_cast<ParticleSystem*>(child))
                found.push_back(particles);
        return found;
    };
    const Vec2 path[] = {{320, 480}, {340, 500}, {370, 520}, {400, 560}};
    finger.down(path[0]);
    ASSERT_EQ(fireflies().size(), 1u);
    EXPECT_LT(worldPositionOf(fireflies()[0]).distance(path[0]), 0.5f);
    for (int i = 1; i < 4; ++i) {
        finger.move(path[i]);
        frames(1);
        ASSERT_EQ(fireflies().size(), 1u);
        EXPECT_LT(worldPositionOf(fireflies()[0]).distance(path[i - 1]), 0.5f) << "move " << i;
    }
    finger.up(path[3]);
    EXPECT_TRUE(fireflies().empty()) << "fireflies left behind";
}

// A new suit sparkles over the whole suit, another part over that part.
TEST_F(SceneFeedbackTest, DressSparklesOnThePartJustChosen) {
    Dress* dress = enter<Dress>(Dress::scene());
    ASSERT_NE(dress, nullptr);
    seconds(1.2);
    for (const char* category : {"suit", "hat", "shoes"}) {
        SCOPED_TRACE(category);
        if (dress->m_IconGrid->isVisible()) {
            finger.tap(Vec2(150, 480));  // beside the panel: back to the categories
            seconds(0.5);
        }
        tapWidget(dress, category);
        seconds(0.5);
        const std::set<Node*> before(dress->m_UILayer->getChildren().begin(),
                                     dress->m_UILayer->getChildren().end());
        dress->itemClick(0, nullptr, 1);
        ParticleSystem* sparkle = nullptr;
        for (Node* child : dress->m_UILayer->getChildren())
            if (!before.count(child))
                sparkle = dynamic_cast<ParticleSystem*>(child);
        ASSERT_NE(sparkle, nullptr);
        Node* part = dress->m_Model->getBone(std::string(category) + "_1")->getDisplayRenderNode();
        ASSERT_NE(part, nullptr);
        const Size size = part->getContentSize();
        const Vec2 centre = part->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        EXPECT_LT(worldPositionOf(sparkle).distance(centre), 0.5f);
    }
}

// The banner comes off on every home entry but the run's first, and on the photo scene.
TEST_F(SceneFeedbackTest, BannerComesOffOnLaterHomeEntriesAndOnThePhotoScene) {
    const std::vector<std::string> removal = {"removeBanner"};
    const bool first = HomeScene::isFirstHomeEnter();
    ASSERT_NE(enter<HomeScene>(HomeScene::scene()), nullptr);
    EXPECT_EQ(PromotionBridge::getRequests(), first ? std::vector<std::string>{} : removal);
    PromotionBridge::clearRequests();
    ASSERT_NE(enter<HomeScene>(HomeScene::scene()), nullptr);
    EXPECT_EQ(PromotionBridge::getRequests(), removal);
    PromotionBridge::clearRequests();
    ASSERT_NE(enter<ShareScene>(ShareScene::scene()), nullptr);
    EXPECT_EQ(PromotionBridge::getRequests(), removal);
}

/// The kind of scene on screen, looking through a fade. A loading scene shows the shared
/// loading layer.
std::string sceneKind(Scene* scene) {
    if (auto* transition = dynamic_cast<TransitionScene*>(scene))
        scene = transition->getInScene();
    if (!scene)
        return "none";
    if (dynamic_cast<LoadingScene*>(scene)) {
        Node* layer = LoadingLayerBase::s_pAdInstance;
        return layer && layer->getParent() == scene ? "loading" : "loading without its layer";
    }
    for (Node* child : scene->getChildren()) {
        if (dynamic_cast<Spa*>(child))
            return "spa";
        if (dynamic_cast<MakeUp*>(child))
            return "make-up";
        if (dynamic_cast<Dress*>(child))
            return "dress-up";
        if (dynamic_cast<ShareScene*>(child))
            return "photo";
    }
    return "other";
}

// Tapping "next" again while the scene changes starts no second change: one loading screen
// with its layer, then one new scene, and the scene stack grows only where the change pushes.
// The leaving scene takes touches only until the next frame starts the fade, so the second
// tap comes in the same frame (a second finger); a third comes during the fade.
TEST_F(SceneFeedbackTest, RepeatedNextChangesTheSceneOnce) {
    struct Case {
        Scene* (*make)();
        bool shelf;
        std::vector<std::string> scenes;
        size_t stackGrowth;
    };
    const Case cases[] = {
        {&Spa::scene, true, {"spa", "loading", "make-up"}, 0},
        {&MakeUp::scene, true, {"make-up", "loading", "dress-up"}, 1},
        {&Dress::scene, false, {"dress-up", "loading", "photo"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenes.front());
        director->replaceScene(c.make());
        frames(1);
        seconds(1.1);
        auto* layer = shown<StudioLayer>();
        ASSERT_NE(layer, nullptr);
        if (c.shelf) {
            ToolPageControl* shelf = shelfOf(layer);
            shelf->scrollToPage(shelf->getPageCount() - 1, true);
            seconds(2.1);
        }
        const size_t stackBefore = director->getSceneStackSize();
        std::vector<std::string> seen = {sceneKind(director->getRunningScene())};
        Scene* last = director->getRunningScene();
        auto note = [&]() {
            Scene* now = director->getRunningScene();
            if (auto* transition = dynamic_cast<TransitionScene*>(now))
                now = transition->getInScene();
            if (now != last && now) {
                last = now;
                seen.push_back(sceneKind(now));
            }
        };
        tapWidget(layer, "public_btn_next");
        tapWidget(layer, "public_btn_next");
        seconds(0.5);
        note();
        tapWidget(layer, "public_btn_next");  // still fading out
        for (int frame = 0; frame < 8 * 60; ++frame) {
            frames(1);
            note();
        }
        EXPECT_EQ(seen, c.scenes);
        EXPECT_EQ(director->getSceneStackSize(), stackBefore + c.stackGrowth);
    }
}

}  // namespace
