/*
 * Photographs the dressed girl and saves the picture to the album. The model comes from GameData
 * and is hung into this scene. A press on the camera button draws the backdrop and content layers
 * into an off-screen texture, puts that texture into the preview panel and opens the panel when
 * the flash ends; saving closes the panel and reports through saveImageCallBack. m_Busy keeps
 * buttons and the back key out during the flash and while leaving, and m_SaveEnabled spaces out
 * saves made by touching the preview. The model must be taken off this scene before the dress-up
 * scene is created again.
 */
#include "scenes/ShareScene.h"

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
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/Transition.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "framework/widgets/PopDialog.h"
#include "scenes/Dress.h"
#include "scenes/HomeScene.h"

using namespace eng;
using eng::ui::Widget;

namespace {

constexpr char kClickSound[] = "sound/ui/button_common.mp3";
constexpr char kCameraSound[] = "sound/ui/button_camera.mp3";
constexpr char kFirefly[] = "particle/firefly.plist";
// The three stack in this order on the UI layer: the flash lies over the preview panel, and
// confetti falls in front of both.
constexpr int kPhotoPanelZOrder = 10;
constexpr int kFlashZOrder = 11;
constexpr int kConfettiZOrder = 12;
constexpr char kConfettiPicture[] = "particle/sparkle.png";
constexpr char kConfettiName[] = "confetti";
constexpr float kPreviewScale = 0.8f;
// Between the frame's top edge and the bottom of the preview's save and close.
constexpr float kPreviewButtonGap = 4;

// The backdrop asked for last and the one shown last; both outlive the scene.
int s_BgNumber = 5;
int s_LastBgNumber = 5;

void playClick() {
    AudioUtil::getInstance()->playEffect(kClickSound);
}

}  // namespace

Scene* ShareScene::scene() {
    return sceneWithLayer<ShareScene>();
}

ShareScene* ShareScene::create() {
    return createWithInit<ShareScene>();
}

int ShareScene::getLastBgNumber() {
    return s_LastBgNumber;
}

// The dialog listener is not bound to a node and its callback holds this scene, so it would call a
// destroyed object if it stayed registered. m_ShowTouchListener is null when the panel or its
// frame could not be loaded, hence the test.
ShareScene::~ShareScene() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (EventListener* listener : {static_cast<EventListener*>(m_ShowTouchListener),
                                    static_cast<EventListener*>(m_ParticleTouchListener),
                                    static_cast<EventListener*>(m_PopYesListener)}) {
        if (listener)
            dispatcher->removeEventListener(listener);
    }
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kBackdropExport);
    if (TextureCache* cache = Director::getInstance()->getTextureCache())
        cache->removeUnusedTextures();
}

// Only the layout is essential. Without the backdrop armature or a model in the game state the
// scene still opens, with less to see.
bool ShareScene::init() {
    if (!initWithFile(kLayoutFile))
        return false;
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kBackdropExport);
    setBackground("content/bg/bg5.png");
    m_BgArmature = Armature::create("20974_bg");
    if (m_BgArmature) {
        _G_SetPositon(m_BgArmature, 320, 480, kBorderNone, kBorderNone);
        addToBgLayer(m_BgArmature, 0, 0);
        m_BgArmature->getAnimation()->play("bg5");
    }
    initUi();
    m_Model = GameData::getInstance()->getGameArmature();
    if (m_Model) {
        // A model the previous scene forgot to take off would have two parents.
        if (m_Model->getParent())
            m_Model->removeFromParentAndCleanup(false);
        addToContentLayer(m_Model, 0, 0);
    }
    // One texture serves all photos of this scene: each new photo is drawn over the last. It is
    // not a node in the tree, so this reference keeps it alive.
    m_PhotoTexture = RefPtr<RenderTexture>(RenderTexture::create(kPhotoWidth, kPhotoHeight));
    return true;
}

void ShareScene::initUi() {
    // One handler serves the main layout and the photo panel; widgetBtnCall tells the buttons
    // apart by their names.
    auto onButton = [this](Ref* sender, Widget::TouchEventType type) {
        widgetBtnCall(sender, type);
    };
    setBtnClickCall(getUIChildByName("bg"), onButton);
    findViewByName<ui::Button>(m_RootWidget, "btn_photo2", onButton);

    // The preview has its own layout file. If it cannot be loaded, m_Frame and m_PhotoHolder stay
    // unset too, and the methods that use them are guarded or not connected.
    m_PhotoPanel = ui::LayoutReader::widgetFromJsonFile(kPhotoPanelFile);
    if (m_PhotoPanel) {
        m_PhotoPanel->setIgnoreAnchorPointForPosition(false);
        m_PhotoPanel->setAnchorPoint(Vec2(0.5f, 0.5f));
        _G_SetPositon(m_PhotoPanel, 320, 480, kBorderNone, kBorderNone);
        addToUILayer(m_PhotoPanel, kPhotoPanelZOrder, 0);
        findViewByName<ui::Button>(m_PhotoPanel, "public_btn_close", onButton);
        findViewByName<ui::Button>(m_PhotoPanel, "btn_save", onButton);
        m_PhotoHolder = m_PhotoPanel->seekWidgetByName("photo");
        m_Frame = findViewByName<ui::ImageView>(m_PhotoPanel, "frame", nullptr);
    }
    if (m_Frame) {
        m_Frame->setIgnoreAnchorPointForPosition(false);
        m_Frame->setAnchorPoint(Vec2(0.5f, 0.f));
        _G_SetPositon(m_Frame, 320, 60, kBorderNone, kBorderBottom);
        // Has to follow the positioning of the frame, since it reads where the frame's top edge is
        // in the world.
        placePreviewButtons();
        m_ShowTouchListener = createTouchListener(this, false, &ShareScene::showTouchBegan);
        // Bound to the frame, so the listener takes its place in the touch order from where the
        // frame is drawn.
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_ShowTouchListener, m_Frame);
    }
    if (m_PhotoPanel)
        m_PhotoPanel->setVisible(false);

    // A cancelled touch must not leave its fireflies behind.
    m_ParticleTouchListener =
        createTouchListener(this, false, &ShareScene::parTouchBegan, &ShareScene::parTouchMove,
                            &ShareScene::parTouchEnded, &ShareScene::parTouchEnded);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_ParticleTouchListener, this);

    // The dialog answers with an event, not a direct call. popYesCall does not ask which dialog
    // sent it, so a second yes/no question in this scene would need a way to tell them apart.
    m_PopYesListener = getEventDispatcher()->addCustomEventListener(
        PopDialog::kYesEvent, [this](EventCustom* event) { popYesCall(event); });
}

// Save and close stand on the frame's top edge, next to the photo, however tall the screen is
// (the layout keeps them in the top corners, far above the frame on a tall phone).
void ShareScene::placePreviewButtons() {
    // The frame and the buttons may have different parents, so the edge goes through world
    // coordinates into each button's own parent space.
    const Vec2 frameTop = m_Frame->convertToWorldSpace(Vec2(0, m_Frame->getContentSize().height));
    for (const char* name : {"public_btn_close", "btn_save"}) {
        Widget* button = m_PhotoPanel->seekWidgetByName(name);
        if (!button || !button->getParent())
            continue;
        const float top = button->getParent()->convertToNodeSpace(frameTop).y;
        const Rect box = button->getBoundingBox();
        // The bracket is the distance from the button's position to its bottom edge, which makes
        // this work for any anchor. With the frame's top at 700 and a button 60 tall anchored at
        // its centre, y becomes 700 + 4 + 30 = 734 and the bottom edge lies at 704. The x position
        // is left as the layout has it.
        button->setPosition(button->getPositionX(),
                            top + kPreviewButtonGap + (button->getPositionY() - box.minY()));
    }
}

// Confetti falls from the top of the screen over the girl just photographed while a cheer
// plays; the alert keeps its place low on the screen, where the confetti has faded.
void ShareScene::celebrateSave() {
    ParticleConfig confetti;
    confetti.maxParticles = 120;
    // Pieces are emitted for half a second only. In each pair below the first number is the middle
    // value and the second the spread, so a piece lives 1.8 to 2.6 seconds and the last is gone
    // after about 3.1.
    confetti.duration = 0.5f;
    confetti.life = {2.2f, 0.4f};
    confetti.startSize = {30.f, 10.f};
    confetti.startColor = {{0.75f, 0.25f}, {0.6f, 0.4f}, {0.7f, 0.3f}, {1.f, 0.f}};
    // Ends at zero opacity, so pieces fade out while falling instead of vanishing at the end of
    // their lives.
    confetti.finishColor = {{0.75f, 0.25f}, {0.6f, 0.4f}, {0.7f, 0.3f}, {0.f, 0.f}};
    confetti.rotationStart = {0.f, 180.f};
    confetti.rotationEnd = {540.f, 180.f};
    // 270 degrees points straight down; the spread of 25 fans the pieces out a little.
    confetti.angle = {270.f, 25.f};
    confetti.speed = {140.f, 60.f};
    confetti.gravity = Vec2(0, -160);
    const Size visible = Director::getInstance()->getVisibleSize();
    // Half the width to either side of the centre covers the whole top edge: on a screen 640 wide,
    // x runs from 320 - 320 = 0 to 320 + 320 = 640.
    confetti.sourcePositionVariance = Vec2(visible.width / 2, 0);
    confetti.textureFileName = kConfettiPicture;
    // A quick second save's confetti takes the place of any still falling.
    if (Node* falling = m_UILayer->getChildByName(kConfettiName))
        falling->removeFromParentAndCleanup(true);
    if (ParticleSystem* fall = ParticleSystem::createWithConfig(confetti)) {
        fall->setName(kConfettiName);
        _G_SetPositon(fall, visible.width / 2, 0, kBorderLeft, kBorderTop);
        // No pointer to the effect is kept, so it has to remove itself; until then a later save
        // finds it by its name.
        fall->setAutoRemoveOnFinish(true);
        addToUILayer(fall, kConfettiZOrder, 0);
    }
    AudioUtil::getInstance()->playRandomEffect({"sound/model/Wow.mp3", "sound/model/Awesome.mp3"});
}

void ShareScene::onEnter() {
    StudioLayer::onEnter();
    PromotionBridge::removeBanner();
    AudioUtil::getInstance()->playBackGroundMusic("sound/bg/be happy.mp3");
    AudioUtil::getInstance()->playRandomEffect({"sound/model/Can't wait to take a photo.mp3",
                                                "sound/model/Let's start to take a photo.mp3"});
}

void ShareScene::widgetBtnCall(Ref* sender, Widget::TouchEventType type) {
    // Reacts to a completed press only; while m_Busy is set, presses are dropped and not queued.
    if (type != Widget::TouchEventType::ENDED || m_Busy)
        return;
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget)
        return;
    const std::string& name = widget->getName();
    // Handled before playClick because takePhoto plays the camera sound instead of the common
    // click.
    if (name == "btn_photo2") {
        takePhoto();
        return;
    }
    playClick();
    if (name == "public_btn_back") {
        gotoDress();
    } else if (name == "public_btn_more") {
        STSystemFunction::showMoreGame();
    } else if (name == "public_btn_next") {
        // Only asks. Leaving for the home screen happens in popYesCall once the player agrees.
        PopDialog::showInNode(this, kHomeQuestion);
    } else if (name == "btn_bg") {
        switchBackdrop();
    } else if (name == "public_btn_close") {
        if (m_PhotoPanel)
            m_PhotoPanel->setVisible(false);
    } else if (name == "btn_save") {
        savePhoto();
    }
}

// Takes the girl off without cleanup, so her actions and animation are not stopped and the
// dress-up scene can take her over as she is. Both ways back to the dress-up call this first.
void ShareScene::detachModel() {
    if (m_Model && m_Model->getParent())
        m_Model->removeFromParentAndCleanup(false);
}

void ShareScene::gotoDress() {
    // Not cleared again on this path, since the scene is being replaced; it stops a second press
    // from starting another change.
    m_Busy = true;
    detachModel();
    SceneController::getInstance()->changeSceneThroughLoading(
        &Dress::scene, SceneController::LoadingEntry::ReplaceFading,
        {"content/bg/bg_dress.jpg", "studio/animation/dress/dress0.png"});
}

// Every press shows the other of the backdrops 5 and 6.
void ShareScene::switchBackdrop() {
    s_BgNumber = Random::nextInt() % 2 + 5;
    // The draw does not decide the result: with 5 shown last, a drawn 5 is turned into 6 and a
    // drawn 6 stands.
    if (s_BgNumber == s_LastBgNumber)
        s_BgNumber = s_BgNumber == 5 ? 6 : 5;
    s_LastBgNumber = s_BgNumber;
    // The number names both the picture and the armature's animation, so a further backdrop needs
    // a "bgN" in each.
    const std::string number = std::to_string(s_BgNumber);
    setBackground("content/bg/bg" + number + ".png");
    if (m_BgArmature)
        m_BgArmature->getAnimation()->play("bg" + number);
}

// The photo is drawn at once, before the flash is added. The preview is also filled at once,
// although its call stands last: the panel opens 0.3 seconds later, when the fade in and fade out
// have run, and by then it holds the new photo. m_Busy is released at the same moment.
void ShareScene::takePhoto() {
    AudioUtil::getInstance()->playEffect(kCameraSound);
    m_Busy = true;
    drawPhoto();
    LayerColor* flash = LayerColor::create(Color4B{255, 255, 255, 255});
    flash->setOpacity(0);
    addToUILayer(flash, kFlashZOrder, 0);
    flash->runAction(
        Sequence::create({FadeIn::create(0.1f), FadeOut::create(0.2f), CallFunc::create([this]() {
                              if (m_PhotoPanel)
                                  m_PhotoPanel->setVisible(true);
                              m_Busy = false;
                          }),
                          RemoveSelf::create()}));
    showPreview();
}

// Draws the backdrop and content sub-layers (not the UI) shifted so that the 640 x 880 area
// at the centre of the visible screen lands in the photo.
void ShareScene::drawPhoto() {
    if (!m_PhotoTexture)
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    // On a visible area of 640 x 960 the offset is (0, 40), so a strip of 40 is cut off at the top
    // and at the bottom.
    const Vec2 offset((visible.width - kPhotoWidth) / 2, (visible.height - kPhotoHeight) / 2);
    Renderer* renderer = Director::getInstance()->getRenderer();
    const Mat4 layerTransform = getNodeToWorldTransform();
    m_PhotoTexture->beginWithClear(0, 0, 0, 0);
    for (Node* subLayer : {static_cast<Node*>(m_BgLayer), static_cast<Node*>(m_ContentLayer)}) {
        // Each layer is moved, drawn and moved back within this loop, so the shift shows only in
        // the photo.
        subLayer->setPosition(subLayer->getPosition() - offset);
        subLayer->visit(renderer, layerTransform);
        subLayer->setPosition(subLayer->getPosition() + offset);
    }
    m_PhotoTexture->end();
    // The preview shows the texture scaled to 0.8, where smoothing avoids jagged edges.
    m_PhotoTexture->getTexture()->setAntiAliasTexParameters();
    // The photo never changes once taken: knowing its opaque pixels lets the preview cover
    // the scene under it.
    m_PhotoTexture->learnCoverage();
}

void ShareScene::showPreview() {
    // The sprite of the previous photo goes first; otherwise one more would be stacked in the
    // holder with every photo.
    if (m_PhotoSprite) {
        m_PhotoSprite->removeFromParent();
        m_PhotoSprite = nullptr;
    }
    if (!m_PhotoTexture || !m_PhotoHolder)
        return;
    m_PhotoSprite = Sprite::createWithTexture(m_PhotoTexture->getTexture());
    // A render texture holds its rows bottom up, so the sprite is flipped to stand upright.
    m_PhotoSprite->setFlippedY(true);
    m_PhotoSprite->setScale(kPreviewScale);
    const Size& holder = m_PhotoHolder->getContentSize();
    m_PhotoSprite->setPosition(holder.width / 2, holder.height / 2);
    m_PhotoHolder->addChild(m_PhotoSprite);
}

// There is no test of the touch position: while the panel is open, a touch that gets this far
// saves the photo wherever it lands.
bool ShareScene::showTouchBegan(Touch*, Event*) {
    if (!m_PhotoPanel || !m_PhotoPanel->isVisible())
        return false;
    // m_SaveEnabled holds back this path only; the save button calls savePhoto directly.
    if (m_Frame->getScale() == 1.0f && m_SaveEnabled)
        savePhoto();
    // savePhoto hides the panel, so a touch that saved gives false here and is not followed
    // further. If no save was due, the panel is still open and the touch is claimed.
    return m_PhotoPanel->isVisible();
}

// Closes the preview before the result is known; success or failure is told by the alert in
// saveImageCallBack.
void ShareScene::savePhoto() {
    if (m_PhotoPanel)
        m_PhotoPanel->setVisible(false);
    m_SaveEnabled = false;
    std::unique_ptr<Image> photo = m_PhotoTexture ? m_PhotoTexture->newImage() : nullptr;
    if (!photo) {
        logWarn("ShareScene: no photo to save");
        // Goes through the same callback as a real result, so the player gets the failure alert
        // and saving by touch is enabled again later.
        saveImageCallBack(false);
        return;
    }
    // A save result that arrives after the scene is gone finds nothing to call.
    STSystemFunction::saveToAlbum(
        *photo,
        [scene = WeakRef<ShareScene>(this)](bool saved) {
            if (ShareScene* living = scene.get())
                living->saveImageCallBack(saved);
        },
        kAlbum);
}

void ShareScene::saveImageCallBack(bool success) {
    STSystemFunction::popAlertDialog(success ? "Save Successfully!" : "Save Failed!");
    if (success)
        celebrateSave();
    // Runs after failures as well as successes; without it one failed save would leave saving by
    // touch disabled. The timer belongs to this scene and ends with it.
    scheduleOnce([this](float dt) { delayChangePhotoSave(dt); }, kSaveReenableSeconds,
                 "delayChangePhotoSave");
    m_Busy = false;
}

void ShareScene::delayChangePhotoSave(float) {
    m_SaveEnabled = true;
}

bool ShareScene::parTouchBegan(Touch* touch, Event* event) {
    parTouchEnded(touch, event);  // one trail at a time, also with a second finger
    m_Particle = ParticleSystem::create(kFirefly);
    if (m_Particle) {
        m_Particle->setPosition(touch->getLocation());
        // The fireflies hang in the content layer, which drawPhoto draws, so a trail present at
        // that moment appears in the photo.
        addToContentLayer(m_Particle, 0, 0);
    }
    // Claims the touch, without which no move or end would be reported and the trail would stay.
    return true;
}

void ShareScene::parTouchMove(Touch* touch, Event*) {
    // Uses the previous location, so the fireflies follow one move behind the finger.
    if (m_Particle)
        m_Particle->setPosition(touch->getPreviousLocation());
}

// May be called with no trail, as parTouchBegan does at the start of each touch. Clearing the
// pointer lets a second finger's end or move arrive later without reaching a removed effect. With
// two fingers down, lifting either one ends the trail.
void ShareScene::parTouchEnded(Touch*, Event*) {
    if (m_Particle) {
        m_Particle->removeFromParentAndCleanup(true);
        m_Particle = nullptr;
    }
}

// Home starts a new round: the make-up scene kept below for the dress-up scene's back key
// goes too.
void ShareScene::popYesCall(EventCustom*) {
    m_Busy = true;
    Director::getInstance()->replaceAllScenes(TransitionFade::create(1.0f, HomeScene::scene()));
}

// Unlike the back button, this goes straight to the dress-up with a half-second fade and no
// loading screen.
bool ShareScene::onBackKeyDown() {
    if (m_Busy)
        return true;
    m_Busy = true;
    // Has to come before the next line: Dress::scene() creates the new scene while the call is
    // being made, and that scene may take the model over right away.
    detachModel();
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, Dress::scene()));
    return true;
}
