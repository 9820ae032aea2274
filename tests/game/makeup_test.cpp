// The make-up stage and scene on the generated content, with one extra hair picture laid over
// it: the opening, the icon list that follows the tools, choosing items and colours, the
// flattened make-up, and the ways out and back in.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameData.h"
#include "SceneTestSupport.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "codebase/component/runtimetool/tool_effect/OperateLogic.h"
#include "codebase/component/scribble/ScribbleArmatureNode.h"
#include "codebase/core/AudioUtil.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "framework/widgets/IAPAdapter.h"
#include "framework/widgets/KDGridView.h"
#include "scenes/Dress.h"
#include "scenes/MakeUp.h"
#include "scenes/Spa.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

class MakeUpSceneTest : public game_test::RecordedSceneTest {
protected:
    void SetUp() override {
        RecordedSceneTest::SetUp();
        if (!view)
            return;
        // The game looks pictures up under "content/" as well (the painting logics name theirs so).
        FileUtils::getInstance()->setSearchPaths({SALON_TEST_FIXTURES_DIR "/makeup", "content/"});
        GameData::getInstance()->setModelId(1);
    }
    /// Runs a new make-up scene; `open` lets the opening scroll finish.
    void start(bool open = true) {
        director->replaceScene(MakeUp::scene());
        frames(1);
        makeUp = shown<MakeUp>();
        ASSERT_NE(makeUp, nullptr);
        ASSERT_NE(makeUp->m_Model, nullptr);
        ASSERT_NE(makeUp->m_ToolShelf, nullptr);
        ASSERT_NE(makeUp->m_IconGrid, nullptr);
        if (open)
            seconds(1.1);
    }
    Tool* tool(int page, int index) const { return makeUp->m_ToolShelf->getTool(page, index); }
    Bone* bone(const std::string& name) const { return makeUp->m_Model->getBone(name); }
    std::string texture(const std::string& name) const {
        Bone* found = bone(name);
        auto* sprite = found ? dynamic_cast<Sprite*>(found->getDisplayRenderNode()) : nullptr;
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    }
    bool listShown() const { return makeUp->m_ItemPanel && makeUp->m_ItemPanel->isVisible(); }
    int effectsPlayed(const std::string& sound) const {
        int count = 0;
        for (const std::string& line : recording->getCallLines())
            count += line.find("playEffect " + sound) != std::string::npos;
        return count;
    }

    MakeUp* makeUp = nullptr;
};

// Texture paths carry the folder they were found in, so only their tails are compared. The length
// test comes first because the unsigned subtraction would wrap round for a text shorter than the
// tail.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The pixel at (x, y) counted from the bottom left, as the canvas was drawn.
Color4B pixelAt(const Image& image, int x, int y) {
    // `getPixel` counts rows from the top, so y is turned over: in a picture 512 high, y = 265 is
    // row 511 - 265 = 246.
    return image.getPixel(x, image.getHeight() - 1 - y);
}

// Counts the pixels of `image` that are not fully transparent.
int coveredPixels(const Image& image) {
    int covered = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            covered += image.getPixel(x, y).a > 0;
    return covered;
}

TEST_F(MakeUpSceneTest, EachModelStartsWithItsHairAndEyesRecorded) {
    struct Case {
        int model;
        int hair;
        int eye;
    };
    // The opening hair does not follow the model number: model 1 wears hair 5, model 2 hair 1 and
    // model 3 hair 6. The eyes do follow it.
    for (const Case& c : {Case{1, 5, 1}, Case{2, 1, 2}, Case{3, 6, 3}}) {
        SCOPED_TRACE(c.model);
        GameData* data = GameData::getInstance();
        data->setModelId(c.model);
        // A number left over from earlier play. The scene has to overwrite it with 1, or the
        // record would disagree with the earring the model wears.
        data->setEarringId(4);
        // The clothes are put on and recorded when the scene enters, so there is no need to wait
        // for the scroll.
        start(false);
        EXPECT_EQ(data->getHairId(), c.hair);
        EXPECT_EQ(data->getEyeId(), c.eye);
        EXPECT_EQ(data->getEarringId(), 1);
        EXPECT_EQ(data->getNecklaceId(), 1);
        EXPECT_EQ(data->getHeadwearId(), 1);
        const std::string model = "model" + std::to_string(c.model);
        EXPECT_TRUE(endsWith(texture("face_1"), model + "/half_body/1.png")) << texture("face_1");
        EXPECT_TRUE(endsWith(texture("face_8"),
                             model + "/half_body/mouth" + std::to_string(c.model) + ".png"));
        // The opening hair is a single picture such as "5.png", unlike hair chosen from the list,
        // which comes in parts such as "4_1.png" and "4_2.png".
        EXPECT_TRUE(
            endsWith(texture("hair_style_1"), "hair_style/" + std::to_string(c.hair) + ".png"));
        EXPECT_TRUE(endsWith(texture("eye_1"), "eye/" + std::to_string(c.eye) + ".png"));
        EXPECT_TRUE(endsWith(texture("earings_1"), "earings/1.png"));
    }
}

// Touches during the opening reach nothing; afterwards the shelf stands on the first page.
TEST_F(MakeUpSceneTest, OpensOnPageSevenBehindABlockerThenSlidesToTheFirst) {
    MakeUp* unshown = MakeUp::create();
    ASSERT_NE(unshown, nullptr);
    EXPECT_EQ(unshown->m_ToolShelf->getCurPageIndex(), 6) << "page 7";
    start(false);
    EXPECT_TRUE(makeUp->m_ToolShelf->m_TouchLocked);
    ASSERT_NE(makeUp->m_ModalLayer, nullptr);
    EXPECT_FALSE(listShown());
    ASSERT_NE(makeUp->m_NextButton, nullptr);
    EXPECT_FALSE(makeUp->m_NextButton->isVisible());
    EXPECT_TRUE(logged("MakeUp::onEnterTransitionDidFinish"));
    EXPECT_EQ(AudioUtil::getInstance()->getBgMusicPath(),
              "sound/bg/Chasing the Dolphins on the Sea.mp3");

    tapWidget(makeUp, "public_btn_more");
    EXPECT_EQ(system()->getMoreGameRequests(), 0) << "the blocker takes the touch";
    seconds(1.1);
    EXPECT_EQ(makeUp->m_ToolShelf->getCurPageIndex(), 0);
    EXPECT_FALSE(makeUp->m_ToolShelf->m_TouchLocked);
    EXPECT_EQ(makeUp->m_ModalLayer, nullptr);
    EXPECT_FALSE(makeUp->m_NextButton->isVisible()) << "the opening scroll is no page turn";
    tapWidget(makeUp, "public_btn_more");
    EXPECT_EQ(system()->getMoreGameRequests(), 1);
}

TEST_F(MakeUpSceneTest, TheListFollowsTheToolsCategory) {
    start();
    Tool* lens = tool(1, 1);
    Tool* hairBrush = tool(6, 1);
    Tool* remover = tool(7, 1);
    ASSERT_TRUE(lens && hairBrush && remover);

    makeUp->toolBegin(lens);
    EXPECT_EQ(makeUp->m_GridTool, lens);
    EXPECT_TRUE(listShown());
    EXPECT_EQ(makeUp->m_IconAdapter->getKey(), "eye");
    EXPECT_EQ(makeUp->m_IconAdapter->getCount(), 8);
    EXPECT_EQ(makeUp->m_IconGrid->getAdapter(), makeUp->m_IconAdapter.get());

    makeUp->toolBegin(remover);
    EXPECT_FALSE(listShown()) << "a tool without a category hides the list";
    EXPECT_EQ(makeUp->m_GridTool, lens);

    makeUp->toolClick(hairBrush);
    EXPECT_TRUE(listShown());
    EXPECT_EQ(makeUp->m_IconAdapter->getKey(), "hair_style");
    EXPECT_EQ(effectsPlayed("sound/model/I need perfect hair style.mp3"), 1);
    makeUp->toolClick(hairBrush);
    EXPECT_FALSE(listShown()) << "a second tap closes the list";
    EXPECT_EQ(makeUp->m_GridTool, nullptr);

    // Icons are read once per category and kept.
    makeUp->toolBegin(lens);
    const RefVector<Sprite> icons = makeUp->getIconData("eye");
    makeUp->toolClick(hairBrush);
    makeUp->toolBegin(lens);
    EXPECT_EQ(makeUp->getIconData("eye").at(0), icons.at(0));
    auto* icon = dynamic_cast<Sprite*>(icons.at(0)->getChildren().at(0));
    ASSERT_NE(icon, nullptr) << "each icon sits on a tile";
    EXPECT_TRUE(endsWith(icon->getTexture()->getPath(), "eye/icon/1.png"));

    makeUp->MakeUpLayer::pageChange(2);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(makeUp->m_GridTool, nullptr);
}

TEST_F(MakeUpSceneTest, ChoosingItemsDressesTheBonesAndRecordsTheNumber) {
    start();
    // Opens the hair list first, because an item click carries only a position and the category
    // comes from the list that is open.
    makeUp->toolClick(tool(6, 1));
    // Kept so that the test can tell an untouched second part from one replaced by an equal
    // picture.
    Node* secondPart = bone("hair_style_2")->getDisplayRenderNode();

    // Item 9 has only its first part (laid over by the test): the second part stays as it was.
    makeUp->itemClick(0, nullptr, 8);
    EXPECT_TRUE(endsWith(texture("hair_style_1"), "hair_style/9_1.png")) << texture("hair_style_1");
    EXPECT_EQ(bone("hair_style_2")->getDisplayRenderNode(), secondPart);
    EXPECT_EQ(GameData::getInstance()->getHairId(), 9);

    // Item 20 has no picture at all: the first part comes off.
    makeUp->itemClick(0, nullptr, 19);
    // The number is recorded even though no picture was found. The bone is left empty and does not
    // keep the hair worn before.
    EXPECT_EQ(bone("hair_style_1")->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getHairId(), 20);

    // Position 3 is item 4, which has both parts. It also shows that a bone emptied by the
    // previous choice can be dressed again.
    makeUp->itemClick(0, nullptr, 3);
    EXPECT_TRUE(endsWith(texture("hair_style_1"), "hair_style/4_1.png"));
    EXPECT_TRUE(endsWith(texture("hair_style_2"), "hair_style/4_2.png"));

    // Accessories are recorded whatever the armature holds; an unknown category dresses
    // nothing.
    EXPECT_TRUE(makeUp->changeClothes("earings", 4));
    EXPECT_EQ(GameData::getInstance()->getEarringId(), 4);
    EXPECT_TRUE(endsWith(texture("earings_1"), "earings/4.png"));
    // An unknown category is answered with false, so a caller can tell that nothing was dressed.
    EXPECT_FALSE(makeUp->changeClothes("cape", 2));
}

// Items have pictures only for the parts they cover (one-piece earrings, hair style 9 without
// its second part, hair style 20 without any): dressing them reports no failed load. A picture
// that is there but broken still is reported.
TEST_F(MakeUpSceneTest, OnlyPicturesThatAreThereButBrokenAreReportedAsNotLoaded) {
    start();
    const std::string broken = game_test::freshCaseFolder("makeup");
    std::filesystem::create_directories(broken + "content/makeup/earings");
    std::ofstream(broken + "content/makeup/earings/5.png") << "not a picture";
    FileUtils::getInstance()->setSearchPaths(
        {broken, SALON_TEST_FIXTURES_DIR "/makeup", "content/"});

    EXPECT_TRUE(makeUp->changeClothes("earings", 4));
    EXPECT_TRUE(makeUp->changeClothes("hair_style", 9));
    EXPECT_TRUE(makeUp->changeClothes("hair_style", 20));
    EXPECT_FALSE(logged("cannot load")) << logs.text();

    EXPECT_TRUE(makeUp->changeClothes("earings", 5));
    EXPECT_TRUE(logged("cannot load content/makeup/earings/5.png")) << logs.text();
    EXPECT_EQ(bone("earings_1")->getDisplayRenderNode(), nullptr);
}

TEST_F(MakeUpSceneTest, ChoosingAColourTellsThePaintingLogicAndLeavesTheBones) {
    start();
    Tool* shadow = tool(2, 2);
    ASSERT_NE(shadow, nullptr);
    // Item clicks pass the colour on only through this kind of logic, so the tool must carry one
    // for the rest of the test to mean anything.
    auto* logic = dynamic_cast<Logic_MakeUp*>(shadow->m_Logic);
    ASSERT_NE(logic, nullptr);
    makeUp->toolBegin(shadow);
    EXPECT_EQ(
        effectsPlayed("sound/model/Eye shadow is the most important part of eye makeover.mp3"), 1);
    const std::string eyes = texture("eye_1");
    // Sets an opacity the tool would not normally have. Only if the click effect runs does it
    // return to 255.
    shadow->m_NormalImg->setOpacity(90);

    makeUp->itemClick(0, nullptr, 2);
    // Positions count from 0 and colours from 1, so position 2 is colour 3.
    EXPECT_EQ(logic->getIndex(), 3);
    EXPECT_EQ(shadow->m_NormalImg->getOpacity(), 255) << "the click effect ran";
    // Choosing a colour changes what the brush will paint, not what the model wears, so the eye
    // picture and its recorded number both stay.
    EXPECT_EQ(texture("eye_1"), eyes);
    EXPECT_EQ(GameData::getInstance()->getEyeId(), 1);
}

TEST_F(MakeUpSceneTest, TheFlattenedMakeUpHoldsTheListedBonesAtFullSize) {
    start();
    // Nothing painted yet: a picture of the full size all the same, and nothing on it.
    Sprite* empty = makeUp->saveMakeUpSprite(0, 105);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize().width, 512);
    EXPECT_EQ(empty->getContentSize().height, 512);
    // The flattened picture is drawn much smaller later on, and a size of 512 by 512, both powers
    // of two, allows mipmaps.
    EXPECT_TRUE(empty->getTexture()->hasMipmaps());
    std::unique_ptr<Image> blank(makeUp->saveMakeUpImg(0, 105)->newImage());
    ASSERT_TRUE(blank);
    EXPECT_EQ(coveredPixels(*blank), 0);

    // A painted canvas on a listed bone ends up in the picture.
    Tool* shadow = tool(2, 2);
    // The bone gets its canvas when the logic is first touched, so this has to come before the
    // cast below. The armature's own origin serves as a point to touch.
    shadow->m_Logic->touchDown(makeUp->m_Model->convertToWorldSpace(Vec2()));
    auto* canvas = dynamic_cast<ScribbleArmatureNode*>(bone("eyeshadow")->getDisplayRenderNode());
    ASSERT_NE(canvas, nullptr);
    // Clearing to opaque red fills the whole canvas without a brush, so the pixel checks do not
    // depend on the shape of a stroke.
    canvas->getCanvas()->beginWithClear(1, 0, 0, 1);
    canvas->getCanvas()->end();
    Sprite* painted = makeUp->getMakeUpSprite("eyeshadow");
    // The sprite shares the canvas texture and does not copy it.
    EXPECT_EQ(painted->getTexture(), canvas->getCanvas()->getTexture());
    // The canvas is centred on its bone, 160 above the armature's origin; the origin lands at
    // (256, 105) of the picture, and the scaled copy draws the face 0.185 as large about it.
    makeUp->setMakeUpSizeAndScale(Size(512, 512), 1.f);
    std::unique_ptr<Image> flattened(makeUp->saveMakeUpImg(0, 105)->newImage());
    EXPECT_EQ(pixelAt(*flattened, 256, 265).r, 255);
    EXPECT_EQ(pixelAt(*flattened, 256, 105).a, 0);
    // The 160 points shrink to 160 x 0.185 = 29.6, so the centre moves to about y = 135. The spot
    // that was red before is now empty, which shows that the face was scaled and not drawn twice.
    makeUp->setMakeUpSizeAndScale(Size(512, 512), 0.185f);
    std::unique_ptr<Image> scaled(makeUp->saveMakeUpImg(0, 105)->newImage());
    EXPECT_EQ(pixelAt(*scaled, 256, 135).r, 255);
    EXPECT_EQ(pixelAt(*scaled, 256, 265).a, 0);
    EXPECT_EQ(makeUp->getMakeUpSprite("eye_1")->getTexture(), nullptr)
        << "a bone without a canvas gives an empty sprite";

    // A size the mipmaps cannot serve is reported and still gives a picture.
    makeUp->setMakeUpSizeAndScale(Size(300, 200), 0.185f);
    Sprite* odd = makeUp->saveMakeUpSprite(0, 105);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getContentSize().width, 300);
    EXPECT_TRUE(logged("Mipmap texture only works in POT textures"));
}

// The lip gloss shines on a canvas of its own above the lipstick's, so the lipstick keeps its
// colour under the shine, and the flattened make-up holds both, the gloss on top.
TEST_F(MakeUpSceneTest, TheGlossPaintsOverTheLipstickOnItsOwnCanvasAndIsFlattenedOnTop) {
    start();
    const Vec2 mouth = makeUp->m_Model->convertToWorldSpace(Vec2(0, -17));
    ScribbleArmatureNode* canvases[2] = {};
    const struct {
        int index;
        const char* boneName;
        float red, blue;
    } lips[] = {{1, "rouge", 1, 0}, {2, "gloss", 0, 1}};
    for (const auto& layer : lips) {
        tool(4, layer.index)->m_Logic->touchDown(mouth);
        ASSERT_NE(bone(layer.boneName), nullptr) << layer.boneName;
        auto* canvas = dynamic_cast<ScribbleArmatureNode*>(bone(layer.boneName)->getDisplayRenderNode());
        ASSERT_NE(canvas, nullptr) << layer.boneName;
        canvas->getCanvas()->beginWithClear(layer.red, 0, layer.blue, 1);
        canvas->getCanvas()->end();
        canvases[layer.index - 1] = canvas;
    }
    EXPECT_NE(canvases[0], canvases[1]);
    makeUp->setMakeUpSizeAndScale(Size(512, 512), 1.f);
    std::unique_ptr<Image> flattened(makeUp->saveMakeUpImg(0, 105)->newImage());
    const Color4B atTheMouth = pixelAt(*flattened, 256, 88);
    EXPECT_EQ(atTheMouth.b, 255);
    EXPECT_EQ(atTheMouth.r, 0);
}

// Next flattens and leaves once however often it is pressed; the dress-up scene's back key
// uncovers this scene with its opening again and no list.
TEST_F(MakeUpSceneTest, NextPushesTheDressUpOnceAndItsBackKeyComesBack) {
    start();
    // Opens a list on purpose, so that the test can show it surviving the page turn and closing
    // only when Next is pressed.
    makeUp->toolBegin(tool(1, 1));
    makeUp->m_ToolShelf->scrollToPage(makeUp->m_ToolShelf->getPageCount() - 1, true);
    // The button is visible at once but starts fully transparent and fades in. Turning back to the
    // first page does not take it away again.
    ASSERT_TRUE(makeUp->m_NextButton->isVisible());
    EXPECT_EQ(makeUp->m_NextButton->getOpacity(), 0);
    EXPECT_TRUE(listShown()) << "turning pages keeps the list";
    seconds(2.1);
    EXPECT_EQ(makeUp->m_NextButton->getOpacity(), 255);
    makeUp->m_ToolShelf->scrollToPage(0, true);
    EXPECT_TRUE(makeUp->m_NextButton->isVisible());

    tapWidget(makeUp, "public_btn_next");
    // The picture is in `GameData` as soon as the tap returns, before the scene change, so the
    // next scene can count on finding it.
    Sprite* saved = GameData::getInstance()->getMakeUpSprite();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getContentSize().width, 512);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(makeUp->m_GridTool, nullptr);
    frames(1);
    // A second flattening would store a different sprite. The unchanged pointer shows that the
    // leaving flag turned this press away.
    tapWidget(makeUp, "public_btn_next");
    EXPECT_EQ(GameData::getInstance()->getMakeUpSprite(), saved);
    seconds(7);
    Dress* dress = shown<Dress>();
    ASSERT_NE(dress, nullptr);
    // The make-up scene stays on the stack beneath the dress-up, and so the very same object with
    // its painted canvases can come back.
    EXPECT_EQ(director->getSceneStackSize(), 2u);

    EXPECT_TRUE(dress->onBackKeyDown());
    frames(2);
    ASSERT_EQ(shown<MakeUp>(), makeUp);
    // The flag has to be cleared on return, or the back and next buttons would do nothing for the
    // rest of the scene's life.
    EXPECT_FALSE(makeUp->m_IsLeaving);
    // Coming back runs the opening again, so for another second the blocker and the shelf lock are
    // in force as on the first entry.
    EXPECT_NE(makeUp->m_ModalLayer, nullptr);
    EXPECT_TRUE(makeUp->m_ToolShelf->m_TouchLocked);
    EXPECT_FALSE(listShown());
    seconds(1.1);
    EXPECT_EQ(makeUp->m_ToolShelf->getCurPageIndex(), 0);
}

TEST_F(MakeUpSceneTest, BackKeyAndBackButtonReturnToTheSpa) {
    start();
    EXPECT_TRUE(makeUp->onBackKeyDown());
    EXPECT_TRUE(makeUp->m_IsLeaving);
    // The key is still reported as handled. Answering false would offer it to whatever stands
    // behind this layer.
    EXPECT_TRUE(makeUp->onBackKeyDown()) << "a second press starts nothing";
    seconds(0.6);
    EXPECT_NE(shown<Spa>(), nullptr);

    // A new scene is started because leaving cannot be undone on the old one. The button's way
    // takes longer than the key's, hence 7 s against 0.6 s.
    start();
    tapWidget(makeUp, "public_btn_back");
    EXPECT_TRUE(makeUp->m_IsLeaving);
    // The tool manager is shared and outlives the scene, so the scene takes its callback out at
    // the moment of leaving. One left in place could call into a scene that no longer exists.
    EXPECT_FALSE(ToolManager::getInstance()->m_ToolBeginCall);
    seconds(7);
    EXPECT_NE(shown<Spa>(), nullptr);
}

// A stage without a model or adapter: every operation that needs them logs and changes
// nothing.
class MakeUpBareLayer : public MakeUpLayer {
public:
    static MakeUpBareLayer* create() { return createWithInit<MakeUpBareLayer>(); }
    bool init() override { return initWithFile("studio/ui/none.json"); }
    // The empty hooks leave the model and the adapter unset, although the rest of the
    // initialisation runs as usual.
    void initModel() override {}
    void replaceModel() override {}
    void initSaveBoneNames(std::vector<std::string>&) override {}
    void initGridAndAdapter() override {}
    void showGrid() override {}
    void hideGrid() override {}
};

TEST_F(MakeUpSceneTest, WithoutModelOrAdapterNothingChangesAndTheCauseIsLogged) {
    MakeUpBareLayer* bare = MakeUpBareLayer::create();
    ASSERT_NE(bare, nullptr);
    // This function returns nothing, so the log line is the only sign that no bone was changed.
    // The messages in this test all differ, so each check belongs to its own call.
    bare->changeBoneSkin("face_1", "content/makeup/eye/1.png");
    EXPECT_TRUE(logged("模特未初始化..."));
    EXPECT_FALSE(bare->changeClothes("eye", 2));
    EXPECT_TRUE(logged("没有初始化MakeUp界面的模特..."));
    // The sprite is empty but not null, so callers can add it to a scene without a test of their
    // own.
    Sprite* none = bare->getMakeUpSprite("eyeshadow");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getTexture(), nullptr);
    EXPECT_TRUE(logged("makeup model 未初始化..."));
    // The icons are read before the adapter is looked at, so the category counts as loaded even
    // though nothing can show it.
    bare->changeGridData("eye");
    EXPECT_TRUE(logged("数据适配器Apdapter未初始化"));
    EXPECT_TRUE(bare->isIconLoaded("eye")) << "the icons were still read";
}

}  // namespace
