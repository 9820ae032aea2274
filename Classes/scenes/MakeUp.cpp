/*
 * Runs the make-up stage, from loading the layout and tool shelf to handing the finished face on.
 * Tool use reaches this scene through the base layer's callbacks: changeClothes records the chosen
 * items in GameData, and a tool's place on the shelf decides which voice line plays. Going to the
 * spa replaces this scene, while going to the dress-up pushes over it, so onEnter and
 * onEnterTransitionDidFinish run again on the way back. m_IsLeaving is set by every exit and
 * cleared once the scene is fully on screen again.
 */
#include "scenes/MakeUp.h"

#include "GameData.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolConfig.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "codebase/core/AdapterScreen.h"
#include "codebase/core/AudioUtil.h"
#include "codebase/core/SceneController.h"
#include "codebase/core/platform/systemfunction/STSystemFunction.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Transition.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "framework/widgets/IAPAdapter.h"
#include "framework/widgets/IconGrid.h"
#include "framework/widgets/KDGridView.h"
#include "framework/widgets/PopLayer.h"
#include "scenes/Dress.h"
#include "scenes/Spa.h"

using namespace eng;
using eng::ui::Widget;

namespace {

constexpr char kIconTile[] = "studio/ui/studio_ui/dress/table.png";
constexpr char kSelectionFrame[] = "content/makeup/border.png";
// Just above the top of the girl's left earring, in design units.
constexpr float kListBottom = 482;

}  // namespace

Scene* MakeUp::scene() {
    return sceneWithLayer<MakeUp>();
}

MakeUp* MakeUp::create() {
    return createWithInit<MakeUp>();
}

// Pairs with the registration in initModel. The export stays registered while this scene waits
// below the dress-up, because the scene is not destroyed then.
MakeUp::~MakeUp() {
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kModelExport);
}

// Only a layout that fails to load makes this return false. A missing next button or shelf is
// tolerated, which is why later methods test both pointers.
bool MakeUp::init() {
    if (!initWithFile(kLayoutFile))
        return false;
    setBackground("content/bg/bg3.png");
    setBtnClickCall(getUIChildByName("bg"), [this](Ref* sender, Widget::TouchEventType type) {
        clickCallback(sender, type);
    });
    // Hidden here and shown by onShelfPage. Turning back to an earlier page does not hide it
    // again.
    m_NextButton = findViewByName<ui::Button>(m_RootWidget, kPublicNextButton, nullptr);
    if (m_NextButton)
        m_NextButton->setVisible(false);
    ToolConfig::registerToolManager(m_ContentLayer);
    m_ToolShelf = loadTools(kToolConfig, 200, 20);
    if (m_ToolShelf)
        placeShelf();
    return true;
}

// The shelf's own page report replaces the layer's `pageChange`: turning pages keeps the list
// and its tool.
void MakeUp::placeShelf() {
    ToolConfig::placeShelf(m_ToolShelf, kOpeningPage, [this](ToolPageControl* shelf) {
        if (m_RootWidget)
            m_RootWidget->addChild(shelf);
        else
            addToUILayer(shelf, 50, 0);
    });
    m_ToolShelf->setPageChangeCall([this](int page) { onShelfPage(page); });
}

void MakeUp::onShelfPage(int page) {
    // The report counts pages from 1, so the last page equals the page count: with seven pages,
    // only the report of 7 passes. The visibility test keeps a later visit to the last page from
    // restarting the fade.
    if (page != m_ToolShelf->getPageCount() || !m_NextButton || m_NextButton->isVisible())
        return;
    m_NextButton->setVisible(true);
    m_NextButton->setOpacity(0);
    m_NextButton->runAction(FadeIn::create(2.0f));
}

void MakeUp::initModel() {
    // Armature::create looks "makeup" up in the data registered here, so this has to come first.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kModelExport);
    m_Model = Armature::create("makeup");
    ENG_ASSERT(m_Model, "the makeup armature could not be made");
    if (m_Model) {
        _G_SetPositon(m_Model, 320, 400, kBorderNone, kBorderNone);
        addToContentLayer(m_Model, 0, 0);
        m_Model->getAnimation()->playWithIndex(0);
    }
    m_ItemPanel = findViewByName<ui::ImageView>(m_RootWidget, "item_bg", nullptr);
    if (m_ItemPanel) {
        m_ItemPanel->setVisible(false);
        raiseAboveTheEarring(m_ItemPanel);
    }
    GameData::getInstance()->clearMakeUpData();
}

// On a screen as narrow as the design the list stands over the girl's left ear: its bottom edge
// is kept above the earring, so the earring just chosen shows whole beside it.
void MakeUp::raiseAboveTheEarring(Widget* list) {
    // The box is in the parent's coordinates. With a design offset of 0, a list whose bottom edge
    // lies at 450 is raised by 482 - 450 = 32, while one at 500 stays where the layout put it.
    const Rect box = list->getBoundingBox();
    const float bottom = kListBottom + AdapterScreen::getInstance()->m_DesignOffset.y;
    if (list->getParent() && box.minY() < bottom)
        list->setPosition(list->getPositionX(), list->getPositionY() + bottom - box.minY());
}

// Puts the starting look on the chosen girl, taking her number from the game state.
void MakeUp::replaceModel() {
    GameData* data = GameData::getInstance();
    const int model = data->getModelId();
    changeBoneSkin("face_1", format("content/model/model%d/half_body/1.png", model));
    changeBoneSkin("face_8", format("content/model/model%d/half_body/mouth%d.png", model, model));
    changeBoneSkin("eye_1", "content/makeup/eye/1.png");
    data->setEyeId(1);
    // Each girl starts with her own hair and eyes: model 2 gets hair 1 and eye 2, model 1 gets
    // hair 5 and eye 1, and any other number gets hair 6 and eye 3. The numbers are also recorded
    // in the game state, as changeClothes does for later choices.
    const int hair = model == 1 ? 5 : model == 2 ? 1 : 6;
    changeBoneSkin("hair_style_1", format("content/makeup/hair_style/%d.png", hair));
    data->setHairId(hair);
    const int eye = model == 1 ? 1 : model == 2 ? 2 : 3;
    changeBoneSkin("eye_1", format("content/makeup/eye/%d.png", eye));
    data->setEyeId(eye);
    changeBoneSkin("necklace_1", "content/makeup/necklace/1.png");
    changeBoneSkin("headwear_1", "content/makeup/headwear/1.png");
    changeBoneSkin("earings_1", "content/makeup/earings/1.png");
}

// Lists the bones whose painted make-up is to be saved into one picture. The 0.185 is the same
// value as Dress::kMakeUpScale, so a change to one calls for a look at the other.
void MakeUp::initSaveBoneNames(std::vector<std::string>& names) {
    for (const char* bone : {"rouge", "gloss", "eyeshadow", "eyeliner", "eyelash", "blusher", "brow"})
        names.push_back(bone);
    setMakeUpSizeAndScale(Size(512, 512), 0.185f);
}

// Builds the list once; further calls return at the first test. initModel has to run before it,
// because that is where m_ItemPanel is found. Without the panel no grid is made, and showGrid then
// does nothing.
void MakeUp::initGridAndAdapter() {
    if (m_IconGrid)
        return;
    Widget* gridArea = getUIChildByName("Make_icon");
    if (!gridArea || !m_ItemPanel) {
        logWarn("MakeUp: the layout lacks \"Make_icon\" or \"item_bg\"; no icon list");
        return;
    }
    m_IconGrid = KDGridView::create(gridArea->getContentSize());
    if (!m_IconGrid)
        return;
    const Size panel = m_ItemPanel->getContentSize();
    m_IconGrid->setIgnoreAnchorPointForPosition(false);
    m_IconGrid->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Centred in the panel but 20 to the right: in a panel 200 wide the grid's centre is at x =
    // 120.
    m_IconGrid->setPosition(panel.width / 2 + 20, panel.height / 2);
    m_IconGrid->setDirection(KDGridView::Direction::VERTICAL);
    m_IconGrid->m_Columns = 1;
    m_IconGrid->m_VerticalSpacing = 10;
    m_IconGrid->setItemClickCall(
        [this](int tag, MenuItem* item, int index) { itemClick(tag, item, index); });
    // As a child of the panel the grid appears, hides and moves with it, so showGrid and hideGrid
    // only switch the panel.
    m_ItemPanel->addChild(m_IconGrid);
    m_IconAdapter = RefPtr<IAPAdapter>(IAPAdapter::create(kSelectionFrame));
}

void MakeUp::showGrid() {
    if (!m_IconGrid || !m_ItemPanel)
        return;
    ScrollView* list = m_IconGrid->getScrollView();
    // The jump without animation gives the roll a fixed start. Without it the list would roll from
    // wherever the player last left it.
    list->setContentOffset(list->getMaxContainerOffset(), false);
    m_ItemPanel->setVisible(true);
    list->setContentOffsetInDuration(list->getMinContainerOffset(), 0.5f);
}

void MakeUp::hideGrid() {
    if (m_ItemPanel)
        m_ItemPanel->setVisible(false);
}

RefVector<Sprite> MakeUp::loadIconData(const std::string& category) {
    const RefVector<Sprite> tiles = loadIcons(getIconPath(category), kIconTile);
    // Replaces any earlier entry for the category; the cache and the caller hold the same tile
    // sprites.
    m_IconCache[category] = tiles;
    return tiles;
}

// Only these five categories are recorded by number. Painted make-up falls through the chain and
// reaches the dress-up scene inside the flattened picture made in gotoDress. The result is the
// base class's and does not affect the recording.
bool MakeUp::changeClothes(const std::string& category, int index) {
    const bool dressed = MakeUpLayer::changeClothes(category, index);
    GameData* data = GameData::getInstance();
    if (category == "eye")
        data->setEyeId(index);
    else if (category == "hair_style")
        data->setHairId(index);
    else if (category == "earings")
        data->setEarringId(index);
    else if (category == "necklace")
        data->setNecklaceId(index);
    else if (category == "headwear")
        data->setHeadwearId(index);
    return dressed;
}

// Compares the tool itself with the one at that place, so the voice lines belong to places on the
// shelf: reordering the tools in the tool file changes which tool speaks. A null tool or a missing
// shelf gives false.
bool MakeUp::isToolAt(const Tool* tool, int page, int index) const {
    return tool && m_ToolShelf && tool == m_ToolShelf->getTool(page, index);
}

void MakeUp::playPickVoice(Tool* tool) {
    if (isToolAt(tool, 6, 1))
        AudioUtil::getInstance()->playEffect("sound/model/I need perfect hair style.mp3");
    else if (isToolAt(tool, 2, 2))
        AudioUtil::getInstance()->playEffect(
            "sound/model/Eye shadow is the most important part of eye makeover.mp3");
}

void MakeUp::toolBegin(Tool* tool) {
    MakeUpLayer::toolBegin(tool);
    playPickVoice(tool);
}

void MakeUp::toolClick(Tool* tool) {
    MakeUpLayer::toolClick(tool);
    playPickVoice(tool);
}

// At most one line is played per use. Tool (2, 1) has its own pair and returns early; tool (4, 2),
// for example, matches on the loop's second pass; tool (6, 1) matches nothing and ends silently.
void MakeUp::toolEnd(Tool* tool) {
    MakeUpLayer::toolEnd(tool);
    AudioUtil* audio = AudioUtil::getInstance();
    if (isToolAt(tool, 2, 1)) {
        audio->playRandomEffect({"sound/model/Love the shinning liner 1.mp3",
                                 "sound/model/Love the shinning liner 2.mp3"});
        return;
    }
    for (int page = 3; page <= 5; ++page) {
        if (isToolAt(tool, page, 1) || isToolAt(tool, page, 2)) {
            audio->playRandomEffect({"sound/model/Yes, that's my style.mp3",
                                     "sound/model/Wow! That's pretty make up.mp3",
                                     "sound/model/That's my dream make up.mp3"});
            return;
        }
    }
}

void MakeUp::clickCallback(Ref* sender, Widget::TouchEventType type) {
    const std::string name = countedClick(sender, type, m_IsLeaving);
    if (name == kPublicBackButton)
        gotoSpa();
    else if (name == kPublicNextButton)
        gotoDress();
    else if (name == kPublicMoreButton)
        STSystemFunction::showMoreGame();
}

void MakeUp::gotoSpa() {
    m_IsLeaving = true;
    // The tool manager is a singleton and outlives this scene, so the callbacks it holds are
    // dropped before the scene is replaced.
    ToolManager::getInstance()->clearToolfnCall();
    SceneController::getInstance()->changeSceneThroughLoading(
        &Spa::scene, SceneController::LoadingEntry::ReplaceFading,
        {"content/bg/bg2.png", "studio/animation/spa/spa0.png"});
}

void MakeUp::gotoDress() {
    m_IsLeaving = true;
    // The list is closed and its tool forgotten together, so the scene comes back from the
    // dress-up with no list open.
    hideGrid();
    m_GridTool = nullptr;
    GameData* data = GameData::getInstance();
    data->setMakeUpSprite(saveMakeUpSprite(0, 105));
    // With no dressed model left in the game state, the dress-up builds a new girl with this
    // make-up instead of taking over one dressed earlier.
    data->clearGameArmature();
    SceneController::getInstance()->changeSceneThroughLoading(
        &Dress::scene, SceneController::LoadingEntry::PushFading,
        {"content/bg/bg_dress.jpg", "studio/animation/dress/dress0.png"});
}

// A second press while the scene is already leaving would replace the scene twice.
bool MakeUp::onBackKeyDown() {
    if (m_IsLeaving)
        return true;
    m_IsLeaving = true;
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, Spa::scene()));
    return true;
}

// Also runs when the dress-up above is popped, which brings this scene's music back and plays
// another greeting.
void MakeUp::onEnter() {
    MakeUpLayer::onEnter();
    AudioUtil* audio = AudioUtil::getInstance();
    audio->playBackGroundMusic("sound/bg/Chasing the Dolphins on the Sea.mp3");
    audio->playRandomEffect({"sound/model/Making up is so exiting 1.mp3",
                             "sound/model/Making up is so exiting 2.mp3",
                             "sound/model/Do you know the most popular make up style.mp3"});
}

// Also runs when the dress-up scene above is popped: the shelf slides in again from page 7.
// A shelf without pages (an empty or unreadable tool file) has nowhere to slide to and gets
// no blocker.
void MakeUp::onEnterTransitionDidFinish() {
    logDebug("MakeUp::onEnterTransitionDidFinish");
    // After a return from the dress-up the flag is still set from gotoDress; without this line the
    // back key would stay dead.
    m_IsLeaving = false;
    if (!m_ToolShelf || m_ToolShelf->getPageCount() == 0)
        return;
    // A blocker left from an opening that did not finish is taken away first, so that m_ModalLayer
    // refers to the one layer in place.
    if (m_ModalLayer)
        m_ModalLayer->removeFromParent();
    m_ModalLayer = PopLayer::create(Color4B{0, 0, 0, 0});
    if (m_ModalLayer)
        addToUILayer(m_ModalLayer, 0, 0);
    // The shelf is locked as well as covered; finishOpening has to undo both.
    m_ToolShelf->m_TouchLocked = true;
    // The index counts from 0, so index 6 is page 7. On the first entry placeShelf has already put
    // the shelf there and no jump is needed.
    if (m_ToolShelf->getCurPageIndex() + 1 != kOpeningPage)
        m_ToolShelf->setPage(kOpeningPage);
    m_ToolShelf->scrollToPage(1, 1.0f, [this](int) { finishOpening(); });
}

// Runs when the one-second scroll reports its end. The pointer is cleared because the layer may be
// gone after its removal, and the next opening tests it.
void MakeUp::finishOpening() {
    m_ToolShelf->m_TouchLocked = false;
    if (m_ModalLayer)
        m_ModalLayer->removeFromParent();
    m_ModalLayer = nullptr;
}

// Runs on a push to the dress-up too, not only on leaving for good. Textures still in use by this
// scene's nodes are kept.
void MakeUp::onExit() {
    if (TextureCache* cache = Director::getInstance()->getTextureCache())
        cache->removeUnusedTextures();
    MakeUpLayer::onExit();
}
