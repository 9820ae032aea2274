/*
 * Runs the title screen around a ring of girls whose order in the list stays fixed while their
 * places change. init builds the backdrop, the buttons and the list; modelCall then either turns
 * the ring or accepts the girl already in front, and stores the choice in GameData. m_Animating
 * shuts out taps during a turn, and m_Leaving shuts out taps and buttons once the spa has been
 * requested. Quitting takes a separate path: the back key opens a dialog, and its yes event ends
 * the director.
 */
#include "scenes/HomeScene.h"

#include <cmath>
#include <string>

#include "GameData.h"
#include "codebase/core/AdapterScreen.h"
#include "codebase/core/AudioUtil.h"
#include "codebase/core/SceneController.h"
#include "codebase/core/platform/promotion/PromotionBridge.h"
#include "codebase/core/platform/systemfunction/STSystemFunction.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "framework/widgets/PopDialog.h"
#include "scenes/Spa.h"

using namespace eng;
using eng::ui::Widget;

namespace {

constexpr int kModelCount = 3;
constexpr int kFrontZOrder = 5;
constexpr char kPlayButton[] = "home_btn_play";
constexpr char kMoreButton[] = "btn_home_more";
constexpr char kHint[] = "choose-your-model";
constexpr char kMusic[] = "sound/bg/be happy.mp3";
// Girls closer than this to the front place count as standing there.
constexpr float kSamePlace = 0.5f;

// Kept outside the class so that it outlasts each home scene; onEnter clears it once and it stays
// false for the rest of the run.
bool s_FirstHomeEnter = true;

void removeUnusedTextures() {
    if (TextureCache* cache = Director::getInstance()->getTextureCache())
        cache->removeUnusedTextures();
}

}  // namespace

Scene* HomeScene::scene() {
    return sceneWithLayer<HomeScene>();
}

HomeScene* HomeScene::create() {
    return createWithInit<HomeScene>();
}

bool HomeScene::isFirstHomeEnter() {
    return s_FirstHomeEnter;
}

HomeScene::~HomeScene() {
    // The listener's callback captures this, so it must not outlive the scene. It is still null
    // when init failed before registering it.
    if (m_PopYesListener)
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_PopYesListener);
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kBackdropExport);
    removeUnusedTextures();
}

bool HomeScene::init() {
    if (!initWithFile(kLayoutFile))
        return false;
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kBackdropExport);
    setBackground("content/bg/bg_home.png");
    if (Armature* backdrop = Armature::create("20974_bg")) {
        _G_SetPositon(backdrop, 320, 480, kBorderNone, kBorderNone);
        addToBgLayer(backdrop, 0, 0);
        backdrop->getAnimation()->play("bg1");
    }
    initUi();
    m_PopYesListener = getEventDispatcher()->addCustomEventListener(
        PopDialog::kYesEvent, [this](EventCustom* event) { popYesCall(event); });
    return true;
}

void HomeScene::initUi() {
    auto onButton = [this](Ref* sender, Widget::TouchEventType type) {
        widgetBtnCall(sender, type);
    };
    setBtnClickCall(getUIChildByName("home_abs"), onButton);
    findViewByName<ui::Button>(m_RootWidget, kMoreButton, onButton);
    setMusicClick("btn_home_music", "sound/ui/button_common.mp3");
    for (int n = 1; n <= kModelCount; ++n) {
        const std::string place = "model" + std::to_string(n) + "_1";
        Widget* marker = getUIChildByName(place);
        ENG_ASSERT(marker, ("the home layout has no place " + place + " for a girl").c_str());
        if (!marker)
            continue;
        // The layout's marker only supplies the position; the tappable girl is put in the same
        // spot.
        marker->setVisible(false);
        ShapeButton* girl =
            ShapeButton::create("content/home/model" + std::to_string(n) + "_1.png");
        // Named for tests and tools that look at the screen; the scene finds its girls by place.
        girl->setName("model" + std::to_string(n));
        _G_SetPositon(girl, marker->getPositionX(), marker->getPositionY(), kBorderNone,
                      kBorderNone);
        addToContentLayer(girl, 0, 0);
        girl->setClickCall([this](ShapeButton* tapped) { modelCall(tapped); });
        m_ModelButtons.pushBack(girl);
        if (n == 1) {
            // Girl 1 starts in front, so her x stays the reference for the front place even after
            // she has moved away from it.
            m_FrontX = girl->getPositionX();
            girl->setLocalZOrder(kFrontZOrder);
        }
    }
}

// Entry i is where girl i stands now, not where she started, so this has to run before each turn.
// Called during a turn, it would record places halfway along the path.
void HomeScene::initModelPosZoder() {
    m_ModelPositions.clear();
    for (ShapeButton* girl : m_ModelButtons) {
        girl->setLocalZOrder(0);
        m_ModelPositions.push_back(girl->getPosition());
    }
}

// Moves every girl one place along the list so the tapped one arrives at the front: a girl
// right of the front comes with the girls moving left (1 to 3's place, 2 to 1's, 3 to 2's),
// a girl left of it with the girls moving right.
void HomeScene::turnModels(bool tappedRightOfFront) {
    const int count = static_cast<int>(m_ModelButtons.size());
    // Adding count - 1 is a step back by one without a negative index. With three girls and a tap
    // left of the front the step is 1: girl 1 goes to girl 2's place, 2 to 3's and 3 to 1's.
    const int step = tappedRightOfFront ? count - 1 : 1;
    for (int i = 0; i < count; ++i) {
        MoveTo* move = MoveTo::create(kTurnSeconds, m_ModelPositions[(i + step) % count]);
        // The moves all last equally long, so one callback on the last girl is enough to accept
        // taps again.
        if (i == count - 1) {
            m_ModelButtons.at(i)->runAction(
                Sequence::create({move, CallFunc::create([this]() { m_Animating = false; })}));
        } else {
            m_ModelButtons.at(i)->runAction(move);
        }
    }
}

void HomeScene::modelCall(ShapeButton* button) {
    if (m_Animating || m_Leaving)
        return;
    auto* play = findViewByName<ui::Button>(m_RootWidget, kPlayButton, nullptr);
    const int voice = Random::nextInt() % 2 + 1;
    AudioUtil::getInstance()->playEffect("sound/model/Yeah " + std::to_string(voice) + ".mp3");
    m_Animating = true;
    initModelPosZoder();
    const float x = button->getPositionX();
    // A single girl has nowhere to turn to and is treated as standing in front, whatever her x.
    if (std::fabs(x - m_FrontX) >= kSamePlace && m_ModelButtons.size() > 1) {
        turnModels(x > m_FrontX);
    } else {
        m_Animating = false;
        // While the play button is still hidden, a tap on the front girl only chooses her and
        // reveals the button below; her next tap then leaves for the spa.
        if (play && play->isVisible())
            gotoSpa();
    }
    // The list counts from 0 and model ids from 1, so the second girl is stored as 2.
    GameData::getInstance()->setModelId(m_ModelButtons.indexOf(button) + 1);
    // Has to follow initModelPosZoder, which has just put every girl back to 0; the chosen one is
    // thus drawn above the others while they turn.
    button->setLocalZOrder(kFrontZOrder);
    if (play && !play->isVisible()) {
        removeUnusedTextures();
        play->setVisible(true);
        if (Widget* hint = getUIChildByName(kHint))
            hint->runAction(FadeOut::create(kTurnSeconds));
    }
}

void HomeScene::widgetBtnCall(Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || m_Leaving)
        return;
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget)
        return;
    if (widget->getName() == kPlayButton)
        gotoSpa();
    else if (widget->getName() == kMoreButton)
        STSystemFunction::showMoreGame();
}

void HomeScene::gotoSpa() {
    m_Leaving = true;
    SceneController::getInstance()->changeSceneThroughLoading(
        &Spa::scene, SceneController::LoadingEntry::Replace,
        {"content/bg/bg2.png", "studio/animation/spa/spa0.png"});
}

void HomeScene::onEnter() {
    StudioLayer::onEnter();
    // The news is shown on the first entry only; later entries, such as a return from another
    // scene, take the banner away instead.
    if (s_FirstHomeEnter) {
        STSystemFunction::showNewsBlast(0);
        s_FirstHomeEnter = false;
    } else {
        PromotionBridge::removeBanner();
    }
    AudioUtil::getInstance()->playBackGroundMusic(kMusic);
}

bool HomeScene::onBackKeyDown() {
    PopDialog::showInNode(this, kExitQuestion);
    return true;
}

// The player confirmed quitting: the program's loop ends after this frame and the program
// returns 0, so nothing is cut off in the middle of a touch handler.
void HomeScene::popYesCall(EventCustom*) {
    PromotionBridge::endPlaySession();
    Director::getInstance()->end();
}
