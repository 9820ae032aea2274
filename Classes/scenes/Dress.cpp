/*
 * Lets the player dress an armature by category, on a panel with two faces: the category list and
 * the item grid. A category tap fills the grid and flips the panel; changeClothes then puts an
 * item on the bones and takes off what clashes with it. One flag, m_CanFlip, admits a single flip
 * at a time, and another, m_IsLeaving, marks that a change of scene has begun. The girl passes
 * between scenes through GameData. initModel has to run before initGridAndAdapter, which needs the
 * panel found there.
 */
#include "scenes/Dress.h"

#include <algorithm>
#include <cmath>

#include "GameData.h"
#include "codebase/core/AdapterScreen.h"
#include "codebase/core/AudioUtil.h"
#include "codebase/core/SceneController.h"
#include "codebase/core/platform/systemfunction/STSystemFunction.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Transition.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "framework/widgets/IAPAdapter.h"
#include "framework/widgets/IconGrid.h"
#include "framework/widgets/KDGridView.h"
#include "scenes/ShareScene.h"

using namespace eng;
using eng::ui::Widget;

// Each name serves three times: as the button's name in the layout, as the category, and as the
// prefix of its bones, as in "hat_1".
const char* const Dress::btnName[kCategoryCount] = {"hat",   "top",    "bottom",   "suit",
                                                    "shoes", "gloves", "bracelet", "handbag"};
// Sound file names, not matched to the categories by index: delayToPlayMusic draws one at random,
// so "Yeah 1" plays "sound/model/Yeah 1.mp3".
const char* const Dress::music[kCategoryCount] = {"Awesome", "Perfect", "Gorgeous", "Fantastic",
                                                  "Um",      "Yeah 1",  "Yeah 2",   "Wow"};

namespace {

constexpr char kCategorySound[] = "sound/ui/magic_zing.mp3";
constexpr char kComplimentKey[] = "dress_compliment";
constexpr float kFlipTurn = 0.2f;
constexpr float kModelScale = 1.1f;
// The girl at this growth is 834 units tall, inside the 880 of the photo.
constexpr float kMaxGrowth = 1.25f;
constexpr float kComplimentDelay = 1.0f;
/// The category list's roll into view, and the rest of it after a tap stopped it.
constexpr float kRollIn = 1.0f;
constexpr float kRollInFinish = 0.4f;

}  // namespace

Scene* Dress::scene() {
    return sceneWithLayer<Dress>();
}

Dress* Dress::create() {
    return createWithInit<Dress>();
}

Dress::~Dress() {
    if (m_TouchListener)
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_TouchListener);
    if (TextureCache* cache = Director::getInstance()->getTextureCache())
        cache->removeUnusedTextures();
}

bool Dress::init() {
    if (!initWithFile(kLayoutFile))
        return false;
    setBackground("content/bg/bg_dress.jpg");
    initUi();
    // Only a touch-began handler is given, so the panel turns back as soon as the finger goes
    // down.
    m_TouchListener = createTouchListener(this, false, &Dress::touchBegan);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_TouchListener, this);
    return true;
}

void Dress::initUi() {
    setBtnClickCall(getUIChildByName("bg"), [this](Ref* sender, Widget::TouchEventType type) {
        clickCallback(sender, type);
    });
    for (const char* name : btnName) {
        ui::Button* button = findViewByName<ui::Button>(
            m_RootWidget, name,
            [this](Ref* sender, Widget::TouchEventType type) { dressCallback(sender, type); });
        ENG_ASSERT(button, "dress category button missing from the layout");
    }
    m_CategoryList = dynamic_cast<ui::ScrollView*>(getUIChildByName("dress_icon"));
    // Leaves the list at its bottom, so that onEnterTransitionDidFinish has a way to roll it up to
    // the top.
    if (m_CategoryList)
        m_CategoryList->scrollToBottom(0.1f, true);
}

void Dress::initModel() {
    // The armature data has to be registered before buildNewModel creates an armature from it by
    // name.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kModelExport);
    GameData* data = GameData::getInstance();
    m_Model = dynamic_cast<Armature*>(data->getGameArmature());
    // A girl kept in GameData comes back as she was, with no first outfit to put on, so
    // compliments may start at once. For a new girl buildNewModel sets the flag itself.
    if (m_Model)
        m_InitialDressDone = true;
    else
        buildNewModel();
    if (m_Model) {
        m_Model->setScale(kModelScale * tallScreenGrowth());
        _G_SetPositon(m_Model, 320, 460, kBorderNone, kBorderNone);
        addToContentLayer(m_Model, 0, 0);
    }
    m_ItemPanel = dynamic_cast<ui::ImageView*>(getUIChildByName("item_bg_1"));
    m_GridBackButton = dynamic_cast<ui::Button*>(getUIChildByName("btn_dress_back"));
    // The panel starts on the category face, where there is no grid to go back from.
    if (m_GridBackButton)
        m_GridBackButton->setVisible(false);
    // Applied to a kept girl as well as a new one, so the current make-up shows on both.
    if (Sprite* makeUp = data->getMakeUpSprite())
        changeSkinWithScale("makeup", makeUp, kMakeUpScale);
}

// A screen taller than the design gives the girl its spare height: she grows about her middle,
// which stays at the screen's centre, up to the size at which she still fits the photo whole.
float Dress::tallScreenGrowth() {
    const float height = Director::getInstance()->getVisibleSize().height;
    const float designHeight = AdapterScreen::getInstance()->m_DesignSize.height;
    // A screen 1.1 times the design height gives 1.1, and the girl's scale becomes 1.1 x 1.1 =
    // 1.21. At 1.5 times, the growth is held at 1.25 and the scale at 1.375; a shorter screen
    // keeps 1. A design height of 0 would divide by zero, so it gives 1 too.
    return designHeight > 0 ? std::clamp(height / designHeight, 1.f, kMaxGrowth) : 1.f;
}

void Dress::buildNewModel() {
    m_Model = Armature::create("dress");
    ENG_ASSERT(m_Model, "the dress armature could not be made");
    if (!m_Model)
        return;
    m_Model->getAnimation()->playWithIndex(0);
    GameData* data = GameData::getInstance();
    const int n = data->getModelId();
    // The body comes in two pictures, one for each bone. A missing bone or picture skips that part
    // only.
    for (int part = 1; part <= 2; ++part) {
        Bone* bone = m_Model->getBone(format("model1_%d", part));
        Sprite* body = Sprite::create(format("content/model/model%d/model%d_%d.png", n, n, part));
        if (bone && body) {
            bone->addDisplay(body, 0);
            bone->changeDisplayWithIndex(0, true);
        }
    }
    // Number 0 leaves the bone as the armature made it; nothing is loaded or taken off.
    if (data->getEyeId() != 0)
        wearMakeUpChoice("eye", "content/makeup/eye/%d.png", data->getEyeId());
    if (data->getHairId() != 0)
        wearMakeUpChoice("hair_1", "content/makeup/hair_style/%d.png", data->getHairId());
    // Number 1 of the jewellery stands for none.
    const struct {
        const char* bone;
        const char* pattern;
        int number;
    } jewellery[] = {{"earings_1", "content/makeup/earings/%d.png", data->getEarringId()},
                     {"necklace_1", "content/makeup/necklace/%d.png", data->getNecklaceId()},
                     {"headwear_1", "content/makeup/headwear/%d.png", data->getHeadwearId()}};
    // Number 1 empties the bone instead of loading a picture, while necklace 3 loads
    // "content/makeup/necklace/3.png".
    for (const auto& piece : jewellery) {
        if (piece.number != 1)
            wearMakeUpChoice(piece.bone, piece.pattern, piece.number);
        else
            takeOff(piece.bone);
    }
    // Puts on item 1 of each category. Index 1 stays below the clash rules in changeClothes, so
    // the later "suit" call does not strip the top and bottom just put on.
    for (const char* category : btnName)
        changeClothes(category, 1, true);
    // Set last, so that the first outfit does not schedule a compliment.
    m_InitialDressDone = true;
}

void Dress::wearMakeUpChoice(const std::string& boneName, const std::string& pattern, int number) {
    if (Sprite* picture = Sprite::create(format(pattern.c_str(), number)))
        changeSkinWithScale(boneName, picture, kMakeUpScale);
}

bool Dress::isWorn(const std::string& boneName) const {
    // The model is not checked here: changeClothes has already returned when there is none.
    const Bone* bone = m_Model->getBone(boneName);
    return bone && bone->getDisplayRenderNode();
}

void Dress::takeOff(const std::string& boneName) {
    // Display index -1 shows nothing on the bone, which isWorn then reports as not worn.
    if (Bone* bone = m_Model ? m_Model->getBone(boneName) : nullptr)
        bone->changeDisplayWithIndex(-1, true);
}

// Every part of the category comes off, so that no sleeve or second piece stays behind.
void Dress::takeOffCategory(const std::string& category) {
    // Counts up from part 1 and stops at the first missing bone, so the bones of a category must
    // be numbered without gaps: with "top_1" and "top_3" alone, the third would stay on.
    for (int part = 1; Bone* bone = m_Model->getBone(format("%s_%d", category.c_str(), part));
         ++part)
        bone->changeDisplayWithIndex(-1, true);
}

void Dress::initGridAndAdapter() {
    // Builds the grid once; later calls return here, as does a call made before the panel is
    // known.
    if (m_IconGrid || !m_ItemPanel)
        return;
    const Size panel = m_ItemPanel->getContentSize();
    m_IconGrid = KDGridView::create(Size(panel.width, panel.height - 200));
    if (!m_IconGrid)
        return;
    m_IconGrid->setIgnoreAnchorPointForPosition(false);
    m_IconGrid->setAnchorPoint(Vec2(0.5f, 0.5f));
    // For a 300 x 700 panel the grid is 300 x 500 with its centre at (170, 400). It spans y 150 to
    // 650, which leaves 150 free below it and 50 above.
    m_IconGrid->setPosition(panel.width / 2 + 20, panel.height / 2 + 50);
    m_IconGrid->setDirection(KDGridView::Direction::VERTICAL);
    m_IconGrid->m_Columns = 1;
    m_IconGrid->m_VerticalSpacing = 10;
    m_IconGrid->setItemClickCall(
        [this](int tag, MenuItem* item, int index) { itemClick(tag, item, index); });
    // Stays hidden until the flip in showGrid swaps the faces; touchBegan reads this visibility to
    // tell which face is up.
    m_IconGrid->setVisible(false);
    m_ItemPanel->addChild(m_IconGrid);
    m_IconAdapter = RefPtr<IAPAdapter>(IAPAdapter::create("content/makeup/border.png"));
}

RefVector<Sprite> Dress::loadIconData(const std::string& category) {
    const RefVector<Sprite> tiles =
        loadIcons(getIconPath(category), "studio/ui/studio_ui/dress/table.png");
    m_IconCache[category] = tiles;
    return tiles;
}

void Dress::changeClothes(const std::string& category, int index, bool hideMissing) {
    // The new item goes on first: the clash rules below judge what is worn after the change, and
    // the sparkle needs a picture on the bone.
    DressLayer::changeClothes(category, index, hideMissing);
    if (!m_Model)
        return;
    // Only items above 1 displace others or sparkle. With a suit on, choosing top 2 takes off the
    // suit, finds "bottom_1" empty and adds bottom 1.
    if (index > 1) {
        if (category == "top" || category == "bottom") {
            takeOffCategory("suit");
            // A top that replaces a suit finds no bottom (the suit took it off): the first
            // bottom comes with it, so the girl is never left in her briefs.
            if (category == "top" && !isWorn("bottom_1"))
                DressLayer::changeClothes("bottom", 1, true);
        } else if (category == "suit") {
            takeOffCategory("top");
            takeOffCategory("bottom");
            sparkleOn("suit_1", "particle/magic_dress_fullbody.plist");
        } else {
            sparkleOn(category + "_1", "particle/magic_dress_partarea.plist");
        }
    }
    // One compliment waits at a time: changes at 0, 0.4 and 0.9 s share the one played at 1.0 s.
    if (m_InitialDressDone && !isScheduled(kComplimentKey))
        scheduleOnce([this](float dt) { delayToPlayMusic(dt); }, kComplimentDelay, kComplimentKey);
}

void Dress::sparkleOn(const std::string& boneName, const std::string& particleFile) {
    Bone* bone = m_Model->getBone(boneName);
    Node* picture = bone ? bone->getDisplayRenderNode() : nullptr;
    // Nothing sparkles on a missing or empty bone.
    if (!picture)
        return;
    ParticleSystem* sparkle = ParticleSystem::create(particleFile);
    if (!sparkle)
        return;
    const Size size = picture->getContentSize();
    // The sparkle is a child of the UI layer, not of the girl, so the centre of the picture goes
    // through world space into that layer's space. It stays at that spot if she moves afterwards.
    const Vec2 centre = picture->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    sparkle->setPosition(m_UILayer->convertToNodeSpace(centre));
    // Removes itself when it has finished, so repeated changes do not pile up particle nodes.
    sparkle->setAutoRemoveOnFinish(true);
    addToUILayer(sparkle, 0, 0);
}

void Dress::delayToPlayMusic(float) {
    // The cast to unsigned keeps the remainder from being negative: -3 becomes 4294967293, which
    // picks index 5 of the eight.
    const int pick = static_cast<int>(static_cast<uint32_t>(Random::nextInt()) % kCategoryCount);
    AudioUtil::getInstance()->playEffect(format("sound/model/%s.mp3", music[pick]));
}

void Dress::dressCallback(Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED)
        return;
    // Comes before the flip, while the list is still the visible face.
    finishCategoryRollIn();
    if (auto* button = dynamic_cast<ui::Button*>(sender)) {
        AudioUtil::getInstance()->playEffect(kCategorySound);
        m_Category = button->getName();
        logDebug("name = %s", m_Category.c_str());
        // Fills the grid before showGrid turns the panel to it.
        changeGridData(m_Category);
    }
    showGrid();
}

void Dress::showGrid() {
    // Refuses while a flip is running. m_CanFlip is cleared here and set again by the last step of
    // flipPanel.
    if (!m_CanFlip || !m_ItemPanel || !m_IconGrid)
        return;
    m_CanFlip = false;
    // Only the first showing rolls the items in: the grid is put at offset 0 here and scrolled to
    // its minimum offset once the faces are swapped. Later showings leave the offset alone.
    if (!m_GridScrolledIn)
        m_IconGrid->getScrollView()->setContentOffset(Vec2(0.f, 0.f), false);
    flipPanel([this]() {
        showCategoryFace(false);
        if (!m_GridScrolledIn) {
            m_IconGrid->getScrollView()->setContentOffsetInDuration(
                Vec2(0.f, m_IconGrid->getMinOffsetY()), 1.0f);
            m_GridScrolledIn = true;
        }
    });
}

bool Dress::touchBegan(Touch*, Event*) {
    if (!m_CanFlip)
        return false;
    // With the grid up, a touch that reaches this listener turns the panel back to the categories;
    // with the list up, it changes nothing.
    if (m_IconGrid && m_IconGrid->isVisible()) {
        m_CanFlip = false;
        flipPanel([this]() { showCategoryFace(true); });
    }
    return true;
}

void Dress::showCategoryFace(bool categoriesShown) {
    if (m_CategoryList)
        m_CategoryList->setVisible(categoriesShown);
    // Used without a check, because both callers have made sure that the grid exists.
    m_IconGrid->setVisible(!categoriesShown);
    if (m_GridBackButton)
        m_GridBackButton->setVisible(!categoriesShown);
}

void Dress::flipPanel(std::function<void()> swapFaces) {
    // The first turn goes from 0 to 90 degrees, where the panel is edge-on and the swap cannot be
    // seen. The second starts at 270 and adds 90, so the new face arrives at 360, upright and not
    // mirrored. The callers clear m_CanFlip beforehand, and only the last step sets it again,
    // about 0.4 s later.
    m_ItemPanel->runAction(Sequence::create({OrbitCamera::create(kFlipTurn, 1, 0, 0, 90, 0, 0),
                                             CallFunc::create(std::move(swapFaces)),
                                             OrbitCamera::create(kFlipTurn, 1, 0, 270, 90, 0, 0),
                                             CallFunc::create([this]() { m_CanFlip = true; })}));
}

void Dress::clickCallback(Ref* sender, Widget::TouchEventType type) {
    // Back and next go on to set m_IsLeaving; the "more" button does not, since this scene stays.
    const std::string name = countedClick(sender, type, m_IsLeaving);
    if (name == kPublicBackButton)
        gotoMakeUp();
    else if (name == kPublicNextButton)
        gotoShare();
    else if (name == kPublicMoreButton)
        STSystemFunction::showMoreGame();
}

// The loading scene replaces this one without a next scene, so when it ends it pops itself
// and uncovers the make-up scene kept below.
void Dress::gotoMakeUp() {
    // Set before the change starts, so that a back key pressed meanwhile is swallowed by
    // onBackKeyDown.
    m_IsLeaving = true;
    SceneController::getInstance()->changeSceneThroughLoading(
        nullptr, SceneController::LoadingEntry::ReplaceFading);
}

void Dress::gotoShare() {
    m_IsLeaving = true;
    if (m_Model) {
        // Handed over before she leaves the tree. Detaching without cleanup keeps her running
        // actions, and initModel takes up a kept girl instead of building a new one.
        GameData::getInstance()->setGameArmature(m_Model);
        m_Model->removeFromParentAndCleanup(false);
    }
    SceneController::getInstance()->changeSceneThroughLoading(
        &ShareScene::scene, SceneController::LoadingEntry::ReplaceFading,
        {"content/bg/bg5.png", "studio/animation/bg/20974_bg0.png",
         "studio/animation/bg/20974_bg1.png"});
}

// A second press while a change of scene has started would pop the scene below as well.
bool Dress::onBackKeyDown() {
    if (m_IsLeaving)
        return true;
    m_IsLeaving = true;
    Director::getInstance()->popScene();
    return true;
}

void Dress::onEnter() {
    DressLayer::onEnter();
    AudioUtil::getInstance()->playBackGroundMusic("sound/bg/Chasing the Dolphins on the Sea.mp3");
    AudioUtil::getInstance()->playRandomEffect(
        {"sound/model/Time to put on my favorite dress.mp3",
         "sound/model/Let's wear the beautiful dresses.mp3"});
}

void Dress::onEnterTransitionDidFinish() {
    DressLayer::onEnterTransitionDidFinish();
    if (!m_CategoryList)
        return;
    // Waits for the transition to end, so the roll is not spent while the scene is still coming
    // in.
    m_CategoryList->scrollToTop(kRollIn, true);
    m_CategoryRollInPending = true;
}

// A touch on the list stops its roll-in where it is; a tap on a category lets it roll on to
// the top, so the list is whole when the panel flips back.
void Dress::finishCategoryRollIn() {
    if (!m_CategoryRollInPending || !m_CategoryList)
        return;
    // The container's y when its top edge meets the top of the view: a view 400 high with a
    // container of 1000 gives 400 - 1000 = -600. The test below allows half a unit of rounding.
    const float top =
        m_CategoryList->getContentSize().height - m_CategoryList->getInnerContainerSize().height;
    if (std::fabs(m_CategoryList->getInnerContainerPosition().y - top) < 0.5f) {
        // Cleared only when the list is found at its top, so a finishing roll that is stopped
        // again is taken up by the next tap.
        m_CategoryRollInPending = false;
        return;
    }
    // A roll still under way is left to end by itself; only a stopped one is started again from
    // where it stands.
    if (!m_CategoryList->isAutoScrolling())
        m_CategoryList->scrollToTop(kRollInFinish, true);
}
