/*
 * Runs the spa treatment as reactions to tool, logic and page events. Tools are recognised by
 * their place on the shelf, page and index both counted from 1, so the place numbers here must
 * agree with the tool table named by kToolConfig. Starting or ending a tool changes the face
 * overlay, the voices and the shower water, while the logic events and page turns switch the hair,
 * towel, dirt and spot bones of the armature. The visibility of the tool at (3, 2) doubles as the
 * record of whether the hair is already wrapped. m_IsLeaving is set by both ways out, so that only
 * one change of scene is started.
 */
#include "scenes/Spa.h"

#include <memory>
#include <vector>

#include "GameData.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolBean.h"
#include "codebase/component/runtimetool/tool_core/ToolConfig.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "codebase/component/runtimetool/tool_effect/OperateLogic.h"
#include "codebase/component/scribble/ScribbleArmatureNode.h"
#include "codebase/core/AdapterScreen.h"
#include "codebase/core/AudioUtil.h"
#include "codebase/core/SceneController.h"
#include "codebase/core/platform/systemfunction/STSystemFunction.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/Transition.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "framework/widgets/PopDialog.h"
#include "framework/widgets/PopLayer.h"
#include "scenes/HomeScene.h"
#include "scenes/MakeUp.h"

using namespace eng;
using eng::ui::Widget;

namespace {

// Names of bones in the spa armature. The code reaches the bones by name, so each must match the
// exported armature.
constexpr char kWaterRun[] = "water_run_1";
constexpr char kWaterDrop[] = "water_drop";
constexpr char kMessHair[] = "mess_hair_1";
constexpr char kWetHair[] = "wet_hair_1";
constexpr char kDryHair[] = "dry_hair_1";
constexpr char kTowel[] = "towel_on_hair";
constexpr char kFaceDirt[] = "face_dirt";
/// The share of the dirt's first cover that may be left when the cleanser counts as done.
constexpr double kDirtLeftWhenClean = 0.25;
// Logged when a spot's bone name has no underscore and so no suffix can be cut from it.
constexpr char kBadPimpleName[] = "痘痘和痘印骨骼的名称可能有问题";
/// Pages holding the shower tools.
constexpr int kShowerPages = 3;
// The scheduler key of the repeating swipe; starting and stopping use the same key, so a single
// timer exists at a time.
constexpr char kSwipeHintKey[] = "swipe_hint";
constexpr char kSwipeHintPicture[] = "content/spa/swipe_hand.png";
/// Seconds without a page turn or a tool in use before the hand swipes across the shelf.
constexpr float kSwipeHintPause = 4.0f;
/// How far the hand swipes, points.
constexpr float kSwipeHintTravel = 240.f;
/// Tag of the tweezers' pinch on their use picture.
constexpr int kPinchTag = 0x7e2e;

int modelId() {
    return GameData::getInstance()->getModelId();
}

}  // namespace

Scene* Spa::scene() {
    return sceneWithLayer<Spa>();
}

Spa* Spa::create() {
    return createWithInit<Spa>();
}

// The listener's lambda captures this, so it must be unregistered before the object is gone. The
// armature file info removed here is the one initModel() added.
Spa::~Spa() {
    if (m_PopYesListener)
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_PopYesListener);
    if (TextureCache* cache = Director::getInstance()->getTextureCache())
        cache->removeUnusedTextures();
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kModelExport);
}

// The layout comes first, because the button lookups below search its widgets. The modal layer is
// made even when the shelf could not be loaded; onEnterTransitionDidFinish() removes it in either
// case.
bool Spa::init() {
    if (!initWithFile(kLayoutFile))
        return false;
    setBackground("content/bg/bg2.png");
    m_PopYesListener = getEventDispatcher()->addCustomEventListener(
        PopDialog::kYesEvent, [this](EventCustom* event) { popYesCall(event); });
    initUi();
    m_NextButton = findViewByName<ui::Button>(m_RootWidget, kPublicNextButton, nullptr);
    // The button stays hidden until pageChange() reports the last page.
    if (m_NextButton)
        m_NextButton->setVisible(false);
    ToolConfig::registerToolManager(m_ContentLayer);
    m_ToolShelf = loadTools(kToolConfig, 200, 20);
    if (m_ToolShelf) {
        // The shelf joins the UI layer at order 50, already set to the opening page, from which
        // onEnterTransitionDidFinish() scrolls it to page 1.
        ToolConfig::placeShelf(m_ToolShelf, kOpeningPage,
                               [this](ToolPageControl* shelf) { addToUILayer(shelf, 50, 0); });
        makeSwipeHint();
    }
    m_ModalLayer = PopLayer::create(Color4B{0, 0, 0, 0});
    if (m_ModalLayer)
        addToUILayer(m_ModalLayer, 0, 0);
    return true;
}

void Spa::initUi() {
    setBtnClickCall(getUIChildByName("bg"), [this](Ref* sender, Widget::TouchEventType type) {
        clickCallback(sender, type);
    });
}

// Besides the armature this stores the running water animation in the cache under kHairWater,
// where startHairWater() looks it up. Three frames of 0.5 seconds make one round of 1.5 seconds.
void Spa::initModel() {
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kModelExport);
    m_Model = Armature::create("spa");
    ENG_ASSERT(m_Model, "the spa armature could not be made");
    if (m_Model) {
        _G_SetPositon(m_Model, 320, 400, kBorderNone, kBorderNone);
        addToContentLayer(m_Model, 0, 0);
        m_Model->getAnimation()->playWithIndex(0);
    }
    Animation* hairWater = Animation::create();
    for (int frame = 1; frame <= 3; ++frame)
        hairWater->addSpriteFrameWithFile(format("content/spa/water_run_%d.png", frame));
    hairWater->setDelayPerUnit(0.5f);
    hairWater->setRestoreOriginalFrame(false);
    AnimationCache::getInstance()->addAnimation(hairWater, kHairWater);
}

// Puts the chosen girl's pictures on the bones. With model 3, for example, "fur_1" gets
// content/model/model3/half_body/fur3_1.png. The running water has one picture for all models. The
// face starts with overlay 2, the one for no tool in use.
void Spa::replaceModel() {
    const int n = modelId();
    changeBoneSkin("face_1", format("content/model/model%d/half_body/1.png", n));
    setFaceOverlay(2);
    changeBoneSkin(kMessHair, format("content/spa/mess_hair_%d.png", n));
    changeBoneSkin(kWetHair, format("content/spa/wet_hair_%d.png", n));
    changeBoneSkin(kDryHair, format("content/spa/dry_hair_%d.png", n));
    changeBoneSkin("fur_1", format("content/model/model%d/half_body/fur%d_1.png", n, n));
    changeBoneSkin("fur_2", format("content/model/model%d/half_body/fur%d_2.png", n, n));
    changeBoneSkin(kWaterRun, "content/spa/water_run_1.png");
}

// Sets the opening look: what a later step brings in starts hidden, while the messy hair and the
// face dirt are left out of the list and stay as they are.
void Spa::preHideModel() {
    for (const char* bone :
         {kTowel, kWaterDrop, "eye_mask_1", "eye_mask_2", kWetHair, kDryHair, kWaterRun})
        hideBone(bone);
}

// For model 2 and variant 1 the path becomes content/model/model2/half_body/model2_1.png.
void Spa::setFaceOverlay(int variant) {
    const int n = modelId();
    changeBoneSkin("face_3",
                   format("content/model/model%d/half_body/model%d_%d.png", n, n, variant));
}

void Spa::onEnter() {
    SpaLayer::onEnter();
    AudioUtil::getInstance()->playBackGroundMusic("sound/bg/Chasing the Dolphins on the Sea.mp3");
    AudioUtil::getInstance()->playEffect("sound/model/I want to have a SPA.mp3");
}

// A shelf without pages (an empty or unreadable tool file) has nowhere to slide to: the
// blocker goes at once.
void Spa::onEnterTransitionDidFinish() {
    if (!m_ToolShelf || m_ToolShelf->getPageCount() == 0) {
        if (m_ModalLayer)
            m_ModalLayer->removeFromParent();
        m_ModalLayer = nullptr;
        return;
    }
    // The shelf is locked for the one second of the scroll, and the callback unlocks it. The
    // blocker's pointer is cleared right after its removal, so nothing can use the layer once its
    // parent has let go of it.
    m_ToolShelf->m_TouchLocked = true;
    m_ToolShelf->scrollToPage(1, 1.0f, [this](int) {
        m_ToolShelf->m_TouchLocked = false;
        if (m_ModalLayer)
            m_ModalLayer->removeFromParent();
        m_ModalLayer = nullptr;
        startSwipeHint();
    });
}

// Until the child first turns the shelf, a hand swipes across it every few seconds while no
// tool is in use. The hand is a plain picture: touches go through it to the shelf.
void Spa::startSwipeHint() {
    // These checks also protect showSwipeHint(), which uses the hand and the shelf without testing
    // them. A shelf of a single page has nothing to swipe to, so it gets no hint.
    if (m_ShelfSwiped || !m_SwipeHint || !m_ToolShelf || m_ToolShelf->getPageCount() < 2)
        return;
    unschedule(kSwipeHintKey);  // a new pause starts
    // The pause serves both as the interval and as the first delay, so the hand does not appear at
    // once when a tool is put down.
    schedule([this](float) { showSwipeHint(); }, kSwipeHintKey, kSwipeHintPause,
             Scheduler::REPEAT_FOREVER, kSwipeHintPause);
}

void Spa::makeSwipeHint() {
    m_SwipeHint = Sprite::create(kSwipeHintPicture);
    if (!m_SwipeHint)
        return;
    m_SwipeHint->setAnchorPoint(Vec2(0.3f, 0.95f));  // the fingertip
    m_SwipeHint->setScale(0.8f);
    m_SwipeHint->setVisible(false);
    // Order 51 is one above the shelf's 50.
    addToUILayer(m_SwipeHint, 51, 0);
}

// Stopping the actions alone could leave the hand half faded in the middle of a swipe, so it is
// hidden as well.
void Spa::stopSwipeHint() {
    unschedule(kSwipeHintKey);
    if (m_SwipeHint) {
        m_SwipeHint->stopAllActions();
        m_SwipeHint->setVisible(false);
    }
}

// The hand starts 120 points right of the shelf's position and ends 120 points left of it. The
// whole sequence lasts 0.2 + 0.9 + 0.3 = 1.4 seconds, well under the 4 second pause, so one swipe
// is over before the next starts. The opacity is set back to 0 because the fade in has to start
// from there.
void Spa::showSwipeHint() {
    const Vec2 start = m_ToolShelf->getPosition() + Vec2(kSwipeHintTravel / 2, 110.f);
    m_SwipeHint->setPosition(start);
    m_SwipeHint->setOpacity(0);
    m_SwipeHint->setVisible(true);
    m_SwipeHint->runAction(
        Sequence::create({FadeIn::create(0.2f),
                          EaseSineInOut::create(MoveBy::create(0.9f, Vec2(-kSwipeHintTravel, 0.f))),
                          FadeOut::create(0.3f), Hide::create()}));
}

Tool* Spa::toolAt(int page, int index) const {
    return m_ToolShelf ? m_ToolShelf->getTool(page, index) : nullptr;
}

// The test for a null tool matters: toolAt() returns null without a shelf, and two nulls would
// otherwise count as a match.
bool Spa::isToolAt(const Tool* tool, int page, int index) const {
    return tool && tool == toolAt(page, index);
}

// The comparison is strict: a current index of 2 still counts, 3 does not. Without a shelf the
// answer is false.
bool Spa::onShowerPage() const {
    return m_ToolShelf && m_ToolShelf->getCurPageIndex() < kShowerPages;
}

namespace {

bool usesShowerParticle(const Tool* tool) {
    return tool && tool->m_LogicData && tool->m_LogicData->particle == Spa::kShowerParticle;
}

}  // namespace

void Spa::toolBegin(Tool* tool) {
    stopSwipeHint();
    setFaceOverlay(1);
    if (isToolAt(tool, 1, 2)) {
        // The hair is changed only once: when the wet hair already shows, using the shower again
        // must not restart the fades. The two fades overlap, so the head is not left bare between
        // them.
        if (!isBoneShow(kWetHair)) {
            fadeBoneSkinOut(kMessHair, 2.0f);
            fadeBoneSkinIn(kWetHair, 1.5f);
        }
    } else if (isToolAt(tool, 9, 2)) {
        AudioUtil::getInstance()->playEffect("sound/model/Time to get up my eyebrow trim.mp3");
    }
    if (usesShowerParticle(tool) && onShowerPage())
        startHairWater();
}

void Spa::toolEnd(Tool* tool) {
    startSwipeHint();
    setFaceOverlay(2);
    if (usesShowerParticle(tool)) {
        fadeBoneSkinIn(kWaterDrop, 1.0f);
        if (onShowerPage())
            stopHairWater();
    }
    // After a shower tool the drops take 1 second to appear, stay until 1.5 seconds and are gone
    // 4.5 seconds after the tool ended. The fade out is queued for other tools too.
    runAction(Sequence::create({DelayTime::create(1.5f), CallFunc::create([this]() {
                                    fadeBoneSkinOut(kWaterDrop, 3.0f);
                                })}));
    playEndVoice(tool);
}

// At most one voice is played for a tool: the two special places return first, then the table is
// searched. Tools at places named in neither end silently.
void Spa::playEndVoice(Tool* tool) {
    if (isToolAt(tool, 1, 1)) {
        AudioUtil::getInstance()->playEffect("sound/model/I like bubbles.mp3");
        return;
    }
    if (isToolAt(tool, 6, 2)) {
        AudioUtil::getInstance()->playEffect(
            format("sound/model/Pimples are gone %d.mp3", Random::nextInt() % 2 + 1));
        return;
    }
    static const int kCheeringTools[][2] = {{1, 2}, {2, 2}, {3, 1}, {4, 2},
                                            {5, 2}, {7, 2}, {10, 1}};
    for (const auto& place : kCheeringTools) {
        if (isToolAt(tool, place[0], place[1])) {
            AudioUtil::getInstance()->playRandomEffect(
                {"sound/model/Ah 1.mp3", "sound/model/Ah 2.mp3", "sound/model/Yeah 1.mp3",
                 "sound/model/Yeah 2.mp3", "sound/model/Wow.mp3"});
            return;
        }
    }
}

namespace {

// Returns null when the model or bone is missing, or when the bone displays something other than a
// sprite. Callers must test the result.
Sprite* bonePicture(Armature* model, const std::string& boneName) {
    Bone* bone = model ? model->getBone(boneName) : nullptr;
    return bone ? dynamic_cast<Sprite*>(bone->getDisplayRenderNode()) : nullptr;
}

}  // namespace

void Spa::startHairWater() {
    Sprite* water = bonePicture(m_Model, kWaterRun);
    if (!water)
        return;
    showBone(kWaterRun);
    enterBoneDisplay(water);
    // Without the cached animation the water still shows, as a still picture.
    if (Animation* animation = AnimationCache::getInstance()->getAnimation(kHairWater)) {
        if (Animate* animate = Animate::create(animation))
            water->runAction(RepeatForever::create(animate));
    }
}

// Undoes startHairWater(): the endless animation has to be stopped explicitly, as RepeatForever
// does not end by itself.
void Spa::stopHairWater() {
    Sprite* water = bonePicture(m_Model, kWaterRun);
    if (!water)
        return;
    enterBoneDisplay(water);
    water->stopAllActions();
    hideBone(kWaterRun);
    water->onExit();
}

void Spa::logicBegin(EventCustom* event) {
    auto* data = static_cast<LogicData*>(event ? event->getUserData() : nullptr);
    // The dirt is measured before the cleanser's first stroke and kept as the reference for
    // finishCleansing(). Later strokes find a value other than 0 and skip the costly reading of
    // the canvas.
    if (data && isToolAt(data->tool, 4, 1) && m_DirtAtStart == 0)
        m_DirtAtStart = dirtCover();
    if (!data || !isToolAt(data->tool, 3, 1))
        return;
    if (isBoneShow(kTowel))
        fadeBoneSkinOut(kTowel, 0.5f);
    // The dryer at (3, 1) turns wet hair into dry as soon as its logic begins; a towel still on
    // the head goes first.
    fadeBoneSkinOut(kWetHair, 1.0f);
    fadeBoneSkinIn(kDryHair, 1.0f);
}

void Spa::logicDone(EventCustom* event) {
    auto* data = static_cast<LogicData*>(event ? event->getUserData() : nullptr);
    if (!data || !data->tool)
        return;
    Tool* tool = data->tool;
    // Finishing the tool at (3, 2) takes both kinds of loose hair away and hides the tool.
    // pageChange() later reads that hidden state as "hair already wrapped".
    if (isToolAt(tool, 3, 2)) {
        fadeBoneSkinOut(kWetHair, 0.5f);
        fadeBoneSkinOut(kDryHair, 0.5f);
        tool->setVisible(false);
    } else if (isToolAt(tool, 6, 1)) {
        treatPimple(data->name);
    } else if (isToolAt(tool, 1, 1)) {
        handBubblesToShower(tool);
    } else if (isToolAt(tool, 3, 1)) {
        // Drying the hair again brings the hidden follow-up back, with its logic refreshed so that
        // it can be used once more.
        Tool* followUp = toolAt(3, 2);
        if (followUp && !followUp->isVisible()) {
            followUp->setVisible(true);
            refreshToolLogic(3, 2);
        }
    } else if (isToolAt(tool, 8, 1)) {
        // The name is copied because the callback runs 2 seconds later, when the event and its
        // data may be gone.
        const std::string boneName = data->name;
        runAction(Sequence::create({DelayTime::create(2.0f), CallFunc::create([this, boneName]() {
                                        detachBonePicture(boneName);
                                    })}));
    } else if (isToolAt(tool, 9, 2)) {
        playTweezers(tool);
    } else if (isToolAt(tool, 4, 1)) {
        finishCleansing();
    }
}

// Adds up the alpha bytes of the canvas. Pixels take four bytes with alpha last, so the loop
// visits offsets 3, 7, 11 and so on; two fully opaque pixels give 510. The result is also 0 when
// the bone holds no scribble canvas or no image could be read.
double Spa::dirtCover() const {
    Bone* bone = m_Model ? m_Model->getBone(kFaceDirt) : nullptr;
    auto* canvas = bone ? dynamic_cast<ScribbleArmatureNode*>(bone->getDisplayRenderNode()) : nullptr;
    if (!canvas || !canvas->getCanvas())
        return 0;
    const std::unique_ptr<Image> pixels = canvas->getCanvas()->newImage();
    double cover = 0;
    for (size_t alpha = 3; pixels && alpha < pixels->getDataLen(); alpha += 4)
        cover += pixels->getData()[alpha];
    return cover;
}

// The cleanser wipes a little with every dab; once it has taken off most of the dirt, the rest
// fades away, so no speckle or stripe between its strokes stays on the face.
void Spa::finishCleansing() {
    // With 1000 measured at the start, the rest fades once 250 or less is left. The test for more
    // than 0 keeps a missing first measurement from counting as a clean face.
    if (m_DirtAtStart > 0 && dirtCover() <= m_DirtAtStart * kDirtLeftWhenClean)
        fadeBoneSkinOut(kFaceDirt, 0.5f);
}

// The text after the last underscore links a spot to its mark: "pimple_3" gives the suffix "3",
// and "pimple_marks_3" is shown if "pimple_3" is showing at that moment.
void Spa::treatPimple(const std::string& boneName) {
    const size_t cut = boneName.rfind('_');
    if (cut == std::string::npos) {
        logDebug("%s", kBadPimpleName);
        return;
    }
    const std::string suffix = boneName.substr(cut + 1);
    if (isBoneShow("pimple_" + suffix))
        showBone("pimple_marks_" + suffix);
}

// The maker's bubbles move to the shower, which pops those its stream crosses; the maker's
// list empties, so it can blow new bubbles.
void Spa::handBubblesToShower(Tool* bubbleTool) {
    Tool* shower = toolAt(1, 2);
    // The cast yields null if the tool at (1, 2) runs another kind of logic; the bubbles then stay
    // with their maker.
    auto* showerLogic = shower ? dynamic_cast<Logic_4*>(shower->m_Logic) : nullptr;
    if (!showerLogic || !bubbleTool->m_Logic)
        return;
    showerLogic->addNode(bubbleTool->m_Logic->getResults());
}

void Spa::refreshToolLogic(int page, int index) {
    Tool* tool = toolAt(page, index);
    if (tool && tool->m_Logic)
        tool->m_Logic->dataRefresh();
}

void Spa::detachBonePicture(const std::string& boneName) {
    Sprite* picture = bonePicture(m_Model, boneName);
    if (!picture)
        return;
    // The copy is made before the bone is hidden, so a failure leaves the picture on the face
    // instead of making it vanish.
    Sprite* copy = Sprite::createWithSpriteFrame(picture->getSpriteFrame());
    if (!copy)
        return;
    const Size size = picture->getContentSize();
    // The centre goes from the picture's own space through world space into that of the UI layer,
    // so the copy appears where the bone was drawn. For a picture of 40 x 20 the point starts as
    // (20, 10). Only position is carried over, not the bone's scale or rotation.
    const Vec2 centre = picture->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    copy->setPosition(m_UILayer->convertToNodeSpace(centre));
    addToUILayer(copy, 0, 0);
    hideBone(boneName);
    copy->runAction(Sequence::create(
        {Spawn::create({MoveBy::create(1.0f, Vec2(0, -50)), FadeOut::create(1.0f)}),
         RemoveSelf::create()}));
}

// The tweezers logic reports every brow hair, so one stroke may start several pinches. A new
// pinch first ends the running one, whose stop puts the tweezers' own picture back; so every
// pinch starts from that picture and hands it back when it ends.
void Spa::playTweezers(Tool* tool) {
    if (!tool->m_UseImg)
        return;
    tool->m_UseImg->stopActionByTag(kPinchTag);
    Animation* pinch = Animation::create();
    pinch->addSpriteFrameWithFile("content/spa/tweezers_d.png");
    pinch->addSpriteFrameWithFile("content/spa/tweezers_u.png");
    // Two frames of 0.2 seconds played twice make a pinch of 0.8 seconds.
    pinch->setDelayPerUnit(0.2f);
    pinch->setLoops(2);
    pinch->setRestoreOriginalFrame(true);
    if (Animate* animate = Animate::create(pinch)) {
        // The tag lets the next stroke find and stop this pinch without touching other actions on
        // the picture.
        animate->setTag(kPinchTag);
        tool->m_UseImg->runAction(animate);
    }
}

void Spa::setDryerFollowUpShown(bool shown) {
    if (Tool* followUp = toolAt(3, 2))
        followUp->setVisible(shown);
}

// Sets the hair to suit the page, whichever direction the child comes from. Coming from page 2,
// the follow-up at (3, 2) is visible and page 3 shows wet hair; coming back from page 4, it is
// hidden and page 3 keeps the towel. Page 2 thus starts the washing and drying over.
void Spa::pageChange(int page) {
    SpaLayer::pageChange(page);
    m_ShelfSwiped = true;
    stopSwipeHint();
    if (page == 1) {
        fadeBoneSkinOut(kDryHair, 0.5f);
    } else if (page == 2) {
        fadeBoneSkinOut(kDryHair, 0.5f);
        fadeBoneSkinOut(kMessHair, 0.5f);
        fadeBoneSkinOut(kTowel, 0.5f);
        fadeBoneSkinIn(kWetHair, 0.3f);
        setDryerFollowUpShown(true);
    } else if (page == 3) {
        Tool* followUp = toolAt(3, 2);
        if (followUp && followUp->isVisible()) {
            fadeBoneSkinIn(kWetHair, 0.3f);
            fadeBoneSkinOut(kDryHair, 0.5f);
            refreshToolLogic(3, 2);
        } else {
            fadeBoneSkinOut(kWetHair, 0.5f);
            fadeBoneSkinOut(kDryHair, 0.5f);
            fadeBoneSkinIn(kTowel, 0.3f);
        }
    } else if (page >= 4) {
        setDryerFollowUpShown(false);
        fadeBoneSkinOut(kWetHair, 0.5f);
        fadeBoneSkinOut(kDryHair, 0.5f);
        fadeBoneSkinIn(kTowel, 0.3f);
        // The logic at (8, 1) starts afresh on each visit to its page.
        if (page == 8)
            refreshToolLogic(8, 1);
    }
    // Pages count from 1, so the last page equals the page count. The visibility test makes the
    // fade in happen once; afterwards the button stays, even when the shelf is turned back.
    if (m_ToolShelf && page == m_ToolShelf->getPageCount() && m_NextButton &&
        !m_NextButton->isVisible()) {
        m_NextButton->setVisible(true);
        m_NextButton->setOpacity(0);
        m_NextButton->runAction(FadeIn::create(2.0f));
    }
}

void Spa::clickCallback(Ref* sender, Widget::TouchEventType type) {
    const std::string name = countedClick(sender, type, m_IsLeaving);
    if (name == kPublicBackButton)
        PopDialog::showInNode(this, kBackQuestion);
    else if (name == kPublicNextButton)
        gotoMakeUp();
    else if (name == kPublicMoreButton)
        STSystemFunction::showMoreGame();
}

// The flag is raised before the change starts, so the back key and a late "yes" from the dialog
// are ignored while loading runs.
void Spa::gotoMakeUp() {
    m_IsLeaving = true;
    ToolManager::getInstance()->clearToolfnCall();
    SceneController::getInstance()->changeSceneThroughLoading(
        &MakeUp::scene, SceneController::LoadingEntry::ReplaceFading,
        {"content/bg/bg3.png", "studio/animation/makeup/makeup0.png"});
}

// While the scene is leaving, the question is not asked: an answer could start a second
// change of scene on top of the first.
bool Spa::onBackKeyDown() {
    if (!m_IsLeaving)
        PopDialog::showInNode(this, kBackQuestion);
    return true;
}

void Spa::popYesCall(EventCustom*) {
    // The answer arrives as a custom event, so it can come after another exit has begun; only the
    // first exit goes through.
    if (m_IsLeaving)
        return;
    m_IsLeaving = true;
    // Home starts a new round, with no scene of the old one kept below it.
    Director::getInstance()->replaceAllScenes(TransitionFade::create(1.0f, HomeScene::scene()));
}
