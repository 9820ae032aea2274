// The spa stage and scene on a small test model and tool file laid over the generated content:
// the opening scroll, bone operations, reactions to tools, logic events and pages, and leaving.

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
#include "codebase/core/LoadingScene.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "framework/widgets/PopDialog.h"
#include "framework/widgets/PopLayer.h"
#include "scenes/HomeScene.h"
#include "scenes/MakeUp.h"
#include "scenes/Spa.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// Fixture for the spa tests. SetUp puts the spa on screen with model 1 and keeps a pointer to its
// layer, and the tests then drive it with real touches, with direct calls to its methods, or with
// logic events sent as if a tool had raised them. A test starts one frame into the opening scroll,
// so one that needs a settled shelf calls open() first.
class SpaSceneTest : public game_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The base set-up can leave view null. The scene is then not built and spa stays null.
        if (!view)
            return;
        // The search path and the model id have to be set before Spa::scene() runs, because the
        // pictures are chosen while the layer is built. Capture also starts first, so messages
        // from building are kept too.
        FileUtils::getInstance()->setSearchPaths({SALON_TEST_FIXTURES_DIR "/spa"});
        GameData::getInstance()->setModelId(1);
        logs.start();
        director->replaceScene(Spa::scene());
        frames(1);
        spa = shown<Spa>();
        ASSERT_NE(spa, nullptr);
        ASSERT_NE(spa->m_Model, nullptr);
        ASSERT_NE(spa->m_ToolShelf, nullptr);
    }
    /// Lets the opening scroll finish.
    void open() { seconds(1.1); }
    // Page and index both count from 1 here and in pageChange(), while getCurPageIndex() counts
    // from 0: tool(9, 2) sits on the page with index 8.
    Tool* tool(int page, int index) const { return spa->m_ToolShelf->getTool(page, index); }
    // Looks the node up anew on each call, since changing a bone's skin can put another node in
    // its place. A bone that does not exist gives null.
    Node* picture(const std::string& bone) const {
        Bone* found = spa->m_Model->getBone(bone);
        return found ? found->getDisplayRenderNode() : nullptr;
    }
    // A missing picture gives -1, outside the range 0 to 255, so it cannot pass for one that has
    // faded to 0.
    int opacity(const std::string& bone) const {
        Node* shownPicture = picture(bone);
        return shownPicture ? shownPicture->getOpacity() : -1;
    }
    std::string texture(const std::string& bone) const {
        auto* sprite = dynamic_cast<Sprite*>(picture(bone));
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    }
    // Raises the event without running the tool's own logic. The data lives on this stack frame,
    // so listeners may read it only during the dispatch and must not keep its address.
    void sendLogic(const char* event, Tool* sender, const std::string& name) {
        LogicData data{sender, name};
        director->getEventDispatcher()->dispatchCustomEvent(event, &data);
    }
    bool logged(const std::string& text) const { return logs.contains(text); }
    /// World centre of a tool's normal picture.
    Vec2 toolCentre(Tool* used) const {
        const Size size = used->m_NormalImg->getContentSize();
        // Half the content size is the centre in the picture's own coordinates. The finger works
        // in world coordinates, hence the conversion.
        return used->m_NormalImg->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }

    Spa* spa = nullptr;
    eng::test::LogCapture logs{false};
};

TEST_F(SpaSceneTest, OpensOnPageNineBehindABlockerThenSlidesToTheFirst) {
    // The shown spa has already run a frame of its scroll, so the starting page is read from a
    // second layer that is never put on screen.
    Spa* unshown = Spa::create();
    ASSERT_NE(unshown, nullptr);
    EXPECT_EQ(unshown->m_ToolShelf->getCurPageIndex(), 8) << "page 9";
    EXPECT_EQ(spa->m_ToolShelf->getPageCount(), 10);
    EXPECT_TRUE(spa->m_ToolShelf->m_TouchLocked);
    ASSERT_NE(spa->m_ModalLayer, nullptr);
    ASSERT_NE(spa->m_NextButton, nullptr);
    EXPECT_FALSE(spa->m_NextButton->isVisible());
    EXPECT_NE(texture("face_1").find("content/model/model1/half_body/1.png"), std::string::npos);
    EXPECT_NE(texture("face_3").find("model1/half_body/model1_2.png"), std::string::npos);
    EXPECT_NE(texture("mess_hair_1").find("content/spa/mess_hair_1.png"), std::string::npos);
    for (const char* hidden : {"towel_on_hair", "water_drop", "eye_mask_1", "eye_mask_2",
                               "wet_hair_1", "dry_hair_1", "water_run_1"})
        EXPECT_FALSE(spa->isBoneShow(hidden)) << hidden;
    EXPECT_TRUE(spa->isBoneShow("mess_hair_1"));
    EXPECT_EQ(AudioUtil::getInstance()->getBgMusicPath(),
              "sound/bg/Chasing the Dolphins on the Sea.mp3");

    open();
    EXPECT_EQ(spa->m_ToolShelf->getCurPageIndex(), 0);
    EXPECT_FALSE(spa->m_ToolShelf->m_TouchLocked);
    EXPECT_EQ(spa->m_ModalLayer, nullptr);
    // m_CurrentPage counts from 1 and the shelf index from 0, so both values mean the first page.
    EXPECT_EQ(spa->m_CurrentPage, 1) << "the opening scroll does not count as a page change";
}

TEST_F(SpaSceneTest, BoneOperationsOnPicturesCanvasesAndMissingBones) {
    spa->hideBone("face_1");
    EXPECT_FALSE(spa->isBoneShow("face_1"));
    spa->showBone("face_1");
    EXPECT_TRUE(spa->isBoneShow("face_1"));
    // A bone that does not exist counts as shown. The two calls after this have no expectation of
    // their own: they pass by returning normally.
    EXPECT_TRUE(spa->isBoneShow("no_such_bone"));
    spa->hideBone("no_such_bone");
    spa->changeBoneSkin("no_such_bone", "content/spa/tool.png");

    // Each fade gets 0.1 s more than its length, so the opacity is read after the action has
    // ended.
    spa->fadeBoneSkinOut("face_1", 0.5f);
    seconds(0.6);
    EXPECT_EQ(opacity("face_1"), 0);
    spa->fadeBoneSkinIn("face_1", 0.5f);
    seconds(0.6);
    EXPECT_EQ(opacity("face_1"), 255);

    // The node itself is compared as well as its texture path, which shows that the display was
    // not swapped for an equal one.
    Node* before = picture("fur_1");
    spa->changeBoneSkin("fur_1", "content/spa/missing.png");
    EXPECT_EQ(picture("fur_1"), before) << "a missing picture changes nothing";
    EXPECT_NE(texture("fur_1").find("fur1_1.png"), std::string::npos);

    // A painted canvas on a bone: fading it out clears the paint and leaves it opaque again.
    Bone* bone = spa->m_Model->getBone("eye_mask_1");
    ScribbleArmatureNode* canvas = ScribbleArmatureNode::create(Size(60, 30));
    ASSERT_NE(canvas, nullptr);
    // The canvas becomes the bone's picture in three steps: it learns its bone, is added as
    // display 0, and that display is made current. Before the last step getDisplayRenderNode()
    // need not return it, and the fade would act on another node.
    canvas->setBone(bone);
    bone->addDisplay(canvas, 0);
    bone->changeDisplayWithIndex(0, true);
    canvas->paint("content/spa/tool.png");
    spa->fadeBoneSkinOut("eye_mask_1", 0.4f);
    seconds(0.5);
    Sprite* canvasPicture = canvas->getCanvas()->getSprite();
    EXPECT_EQ(canvasPicture->getOpacity(), 255);
    EXPECT_EQ(canvasPicture->getColor(), (Color3B{255, 255, 255}));
    std::unique_ptr<Image> pixels = canvas->getCanvas()->newImage();
    ASSERT_NE(pixels, nullptr);
    int opaque = 0;
    // The pixels are read as four bytes each with alpha last, so alpha sits at offsets 3, 7, 11
    // and so on. One byte above zero means some paint is left.
    for (size_t i = 3; i < pixels->getDataLen(); i += 4)
        opaque += pixels->getData()[i] != 0;
    EXPECT_EQ(opaque, 0) << "the paint is gone";

    spa->changeBoneSkin("eye_mask_1", "content/spa/tool.png");
    // The cast gives null because an ordinary sprite has taken the canvas's place. A new skin
    // replaces the whole display and does not paint onto the canvas.
    EXPECT_EQ(dynamic_cast<ScribbleArmatureNode*>(picture("eye_mask_1")), nullptr);
    EXPECT_NE(texture("eye_mask_1").find("content/spa/tool.png"), std::string::npos);
}

// A real drag of the shower: the running water shows while it is used, the drops come after
// and fade 1.5 s later; a second shower use does not fade the hair again.
TEST_F(SpaSceneTest, ShowerWetsTheHairOnceAndLeavesDropsThatFade) {
    open();
    Tool* shower = tool(1, 2);
    ASSERT_NE(shower, nullptr);
    const Vec2 start = toolCentre(shower);
    finger.down(start);
    frames(1);
    // Ten moves of 15 units, one a frame, carry the tool 150 units up. The finger then stays down,
    // so the checks that follow see the shower in use.
    for (int step = 1; step <= 10; ++step) {
        finger.move(start + Vec2(0, 15.f * step));
        frames(1);
    }
    EXPECT_TRUE(spa->isBoneShow("water_run_1"));
    EXPECT_GT(picture("water_run_1")->getNumberOfRunningActions(), 0u);
    // face_3 shows model1_1.png while the shower is in use and goes back to model1_2.png once the
    // finger is up.
    EXPECT_NE(texture("face_3").find("model1_1.png"), std::string::npos);
    seconds(2.1);
    EXPECT_EQ(opacity("mess_hair_1"), 0);
    EXPECT_EQ(opacity("wet_hair_1"), 255);
    finger.up(start + Vec2(0, 150));
    frames(1);
    EXPECT_FALSE(spa->isBoneShow("water_run_1"));
    EXPECT_NE(texture("face_3").find("model1_2.png"), std::string::npos);
    // One second after release is still inside the 1.5 s wait, so the drops are at full opacity.
    // The next 3.7 s bring the total to 4.7 s, just past the 4.5 s that wait and fade take
    // together.
    seconds(1.0);
    EXPECT_EQ(opacity("water_drop"), 255);
    seconds(0.6 + 3.1);
    EXPECT_EQ(opacity("water_drop"), 0) << "the drops fade 1.5 s after the end, over 3 s";

    // The untidy hair is shown again by hand. If the second use started the fade again, its
    // opacity would be 0 after 2.1 s, as in the first use.
    spa->showBone("mess_hair_1");
    spa->toolBegin(shower);
    seconds(2.1);
    EXPECT_EQ(opacity("mess_hair_1"), 255) << "the hair is wet already";
    spa->toolEnd(shower);
}

TEST_F(SpaSceneTest, EndingAnyToolFadesTheDropsLater) {
    open();
    spa->showBone("water_drop");
    // This tool is not the shower, so the fade belongs to the end of use in general. The checks
    // fall at 1.4 s, before the 1.5 s wait is over, and at 4.6 s, after the 3 s fade has ended.
    spa->toolEnd(tool(4, 1));
    seconds(1.4);
    EXPECT_EQ(opacity("water_drop"), 255);
    seconds(3.2);
    EXPECT_EQ(opacity("water_drop"), 0);
}

TEST_F(SpaSceneTest, PagesChangeTheHairTowelAndTheDryerFollowUp) {
    open();
    // Whether this tool is visible decides what page 3 shows: wet hair while it is there, the
    // towel once it is gone. The test goes through both cases.
    Tool* followUp = tool(3, 2);
    ASSERT_NE(followUp, nullptr);
    spa->pageChange(2);
    seconds(0.6);
    EXPECT_EQ(opacity("wet_hair_1"), 255) << "page 2 wets the hair before any shower";
    EXPECT_EQ(opacity("mess_hair_1"), 0);

    // Done from the follow-up tool hides it at once and fades the wet hair out, which sets up the
    // towel case for page 3.
    sendLogic(LogicEvent::kDone, followUp, "");
    EXPECT_FALSE(followUp->isVisible());
    seconds(0.6);
    EXPECT_EQ(opacity("wet_hair_1"), 0);
    spa->pageChange(3);
    seconds(0.6);
    EXPECT_EQ(opacity("towel_on_hair"), 255) << "page 3 with the follow-up gone";
    EXPECT_EQ(opacity("wet_hair_1"), 0);
    spa->pageChange(2);
    EXPECT_TRUE(followUp->isVisible()) << "back on page 2 the follow-up returns";
    seconds(0.6);
    EXPECT_EQ(opacity("towel_on_hair"), 0);

    spa->pageChange(3);
    seconds(0.6);
    EXPECT_EQ(opacity("wet_hair_1"), 255) << "page 3 with the follow-up shown";
    // Jumping on to page 5 hides the follow-up tool and puts the towel on, although the tool was
    // never reported as done.
    spa->pageChange(5);
    EXPECT_FALSE(followUp->isVisible());
    seconds(0.6);
    EXPECT_EQ(opacity("towel_on_hair"), 255);
    EXPECT_EQ(opacity("wet_hair_1"), 0);
}

TEST_F(SpaSceneTest, TurningAPageClearsTheResultsOfThePageLeft) {
    open();
    OperateLogic* maker = tool(1, 1)->m_Logic;
    ASSERT_NE(maker, nullptr);
    Sprite* bubble = Sprite::create("content/spa/bubble.png");
    spa->m_ContentLayer->addChild(bubble);
    // The bubble is both a child of the content layer and a result of the tool's logic. Only the
    // list of results is checked here.
    maker->addResult(bubble);
    // The current page is already 1, so this call must return before any clearing. Otherwise a
    // repeated page event would wipe results the child is still working with.
    spa->pageChange(1);
    EXPECT_EQ(maker->getResults().size(), 1u) << "the same page again does nothing";
    spa->pageChange(2);
    EXPECT_TRUE(maker->getResults().empty());
}

TEST_F(SpaSceneTest, LogicEventsOfTheToolsChangeTheModel) {
    open();
    // The dryer: towel off, wet hair out, dry hair in; when done the follow-up returns.
    spa->showBone("towel_on_hair");
    spa->showBone("wet_hair_1");
    // Hidden by hand first, so that its return after the dryer is done can only come from that
    // event.
    tool(3, 2)->setVisible(false);
    sendLogic(LogicEvent::kBegin, tool(3, 1), "");
    seconds(1.1);
    EXPECT_EQ(opacity("towel_on_hair"), 0);
    EXPECT_EQ(opacity("wet_hair_1"), 0);
    EXPECT_EQ(opacity("dry_hair_1"), 255);
    sendLogic(LogicEvent::kDone, tool(3, 1), "");
    EXPECT_TRUE(tool(3, 2)->isVisible());

    // Spots: a treated spot leaves its mark; a name without "_" is reported.
    spa->hideBone("pimple_marks_1");
    spa->hideBone("pimple_marks_2");
    sendLogic(LogicEvent::kDone, tool(6, 1), "pimple_1");
    EXPECT_TRUE(spa->isBoneShow("pimple_marks_1"));
    // This spot is already hidden when its event arrives, and no mark appears. Only a spot still
    // on the face leaves one.
    spa->hideBone("pimple_2");
    sendLogic(LogicEvent::kDone, tool(6, 1), "pimple_2");
    EXPECT_FALSE(spa->isBoneShow("pimple_marks_2"));
    sendLogic(LogicEvent::kDone, tool(6, 1), "pimple");
    EXPECT_TRUE(logged("痘痘和痘印骨骼的名称可能有问题"));

    // The bubble maker hands its bubbles to the shower.
    OperateLogic* maker = tool(1, 1)->m_Logic;
    auto* showerLogic = dynamic_cast<Logic_4*>(tool(1, 2)->m_Logic);
    ASSERT_NE(showerLogic, nullptr);
    Sprite* bubble = Sprite::create("content/spa/bubble.png");
    spa->m_ContentLayer->addChild(bubble);
    maker->addResult(bubble);
    sendLogic(LogicEvent::kDone, tool(1, 1), "face_1");
    EXPECT_TRUE(maker->getResults().empty());
    // The maker's list is empty and the shower holds the very same sprite, so the bubble was
    // handed over and not copied.
    ASSERT_EQ(showerLogic->getResults().size(), 1u);
    EXPECT_EQ(showerLogic->getResults().at(0), bubble);

    // The sticker drops off 2 s later as a copy that falls and fades away.
    const size_t uiChildren = spa->m_UILayer->getChildrenCount();
    sendLogic(LogicEvent::kDone, tool(8, 1), "sticker_1");
    seconds(1.9);
    EXPECT_TRUE(spa->isBoneShow("sticker_1"));
    seconds(0.2);
    EXPECT_FALSE(spa->isBoneShow("sticker_1"));
    EXPECT_EQ(spa->m_UILayer->getChildrenCount(), uiChildren + 1);
    seconds(1.1);
    EXPECT_EQ(spa->m_UILayer->getChildrenCount(), uiChildren);

    // The tweezers pinch twice and show their own picture again, also after a stroke that
    // took several hairs, each reported while the previous pinch still ran.
    Sprite* use = tool(9, 2)->m_UseImg;
    // The texture at rest is remembered by pointer. A pinch that began during another and took the
    // picture then in view as the one to restore would leave the tweezers on the wrong texture,
    // and the check after each stroke would fail.
    Texture2D* own = use->getTexture();
    for (int hairsInStroke : {1, 4, 3}) {
        for (int hair = 0; hair < hairsInStroke; ++hair) {
            sendLogic(LogicEvent::kDone, tool(9, 2), "brow_hair");
            // The gaps alternate between 1 and 7 frames, so a stroke of four hairs reports at
            // frames 0, 1, 8 and 9, at different points of the running pinch.
            frames(hair % 2 ? 7 : 1);  // hairs taken while pinched and while open
            EXPECT_NE(use->getTexture(), own) << hairsInStroke << " hairs";
        }
        seconds(0.9);
        EXPECT_EQ(use->getTexture(), own) << "after a stroke of " << hairsInStroke << " hairs";
    }
}

TEST_F(SpaSceneTest, AHandSwipesAcrossTheShelfUntilTheChildTurnsItAndTouchesGoThrough) {
    open();
    ASSERT_NE(spa->m_SwipeHint, nullptr);
    // The hand is still hidden after 3.5 s and visible by 4.2 s, which brackets the pause before a
    // swipe.
    seconds(3.5);
    EXPECT_FALSE(spa->m_SwipeHint->isVisible()) << "not yet";
    seconds(0.7);
    EXPECT_TRUE(spa->m_SwipeHint->isVisible());
    const float startX = spa->m_SwipeHint->getPositionX();
    seconds(0.6);
    EXPECT_LT(spa->m_SwipeHint->getPositionX(), startX - 50) << "the hand swipes to the left";

    // A tool in use hides the hand and puts off the next swipe.
    Tool* shower = tool(1, 2);
    spa->toolBegin(shower);
    EXPECT_FALSE(spa->m_SwipeHint->isVisible());
    // Five seconds is longer than the pause that brought the hand out before, so it is the tool in
    // use that keeps it hidden.
    seconds(5);
    EXPECT_FALSE(spa->m_SwipeHint->isVisible());
    spa->toolEnd(shower);
    seconds(4.2);
    EXPECT_TRUE(spa->m_SwipeHint->isVisible()) << "shown again after a pause";

    // The hand takes no touch: a swipe over it turns the shelf, and then it is gone for good.
    const Vec2 onShelf = spa->m_ToolShelf->convertToWorldSpace(
        Vec2(spa->m_ToolShelf->getContentSize().width / 2, 100));
    finger.down(onShelf);
    for (int step = 1; step <= 10; ++step) {
        finger.move(onShelf - Vec2(30.f * step, 0));
        frames(1);
    }
    finger.up(onShelf - Vec2(300, 0));
    seconds(0.5);
    EXPECT_EQ(spa->m_ToolShelf->getCurPageIndex(), 1);
    EXPECT_FALSE(spa->m_SwipeHint->isVisible());
    // Ten seconds is more than twice the pause, so a hint that was merely put off would have come
    // back by now.
    seconds(10);
    EXPECT_FALSE(spa->m_SwipeHint->isVisible());
}

TEST_F(SpaSceneTest, TheLastPageShowsNextOnceAndNextLeavesForTheMakeUp) {
    open();
    spa->pageChange(10);
    EXPECT_TRUE(spa->m_NextButton->isVisible());
    // The button is visible from the first moment but starts at opacity 0, so it is the fade that
    // brings it into view.
    EXPECT_EQ(spa->m_NextButton->getOpacity(), 0);
    seconds(2.1);
    EXPECT_EQ(spa->m_NextButton->getOpacity(), 255);
    spa->pageChange(9);
    spa->pageChange(10);
    // Read straight after the return to page 10, with no frame between: a second fade-in would
    // have set the opacity back to 0.
    EXPECT_EQ(spa->m_NextButton->getOpacity(), 255) << "no second fade-in";

    tapWidget(spa, "public_btn_next");
    EXPECT_TRUE(spa->m_IsLeaving);
    // Leaving through Next empties the manager's callback at once, unlike leaving through Back.
    EXPECT_FALSE(ToolManager::getInstance()->m_ToolBeginCall);
    frames(1);
    // A second tap while the spa is already leaving must not disturb the change of scene. The 7 s
    // after it give the way to the make-up scene time to finish.
    tapWidget(spa, "public_btn_next");
    seconds(7);
    EXPECT_NE(shown<MakeUp>(), nullptr);
}

// Back asks first; yes returns home without emptying the manager's callbacks, and those left
// behind do nothing once the spa is gone.
TEST_F(SpaSceneTest, BackAsksThenReturnsHome) {
    open();
    tapWidget(spa, "public_btn_back");
    PopDialog* dialog = PopDialog::getShared();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), spa);
    EXPECT_EQ(dialog->getText(), Spa::kBackQuestion);
    // With the dialog open, the back key is still reported as handled.
    EXPECT_TRUE(spa->onBackKeyDown());
    director->getEventDispatcher()->dispatchCustomEvent(PopDialog::kYesEvent);
    EXPECT_TRUE(spa->m_IsLeaving);
    seconds(1.2);
    EXPECT_NE(shown<HomeScene>(), nullptr);
    ToolManager* manager = ToolManager::getInstance();
    ASSERT_TRUE(manager->m_ToolBeginCall);
    // The spa layer is no longer shown, yet its callbacks are still set. There is nothing to
    // expect after these calls: they pass if they return without touching the old layer.
    manager->m_ToolBeginCall(nullptr);
    manager->m_ToolEndCall(nullptr);
}

// The spa on the generated content: the cleanser's dabs wipe the dirt off the face, and once
// most of it is gone the rest fades away.
class SpaCleanserTest : public game_test::SceneTest {
protected:
    /// A new spa scene, after its opening scroll.
    void openSpa() {
        // Can be called more than once in a test. Each call replaces the scene and overwrites spa,
        // so pointers taken from the earlier scene must not be used afterwards.
        GameData::getInstance()->setModelId(1);
        director->replaceScene(Spa::scene());
        frames(1);
        spa = shown<Spa>();
        ASSERT_NE(spa, nullptr);
        seconds(1.1);
    }
    /// The summed opacity of the dirt's canvas.
    double dirt() const {
        Bone* bone = spa->m_Model->getBone("face_dirt");
        auto* canvas = bone ? dynamic_cast<ScribbleArmatureNode*>(bone->getDisplayRenderNode()) : nullptr;
        // No canvas gives -1, which fails the check that there is dirt to begin with and so cannot
        // be taken for a clean face.
        if (!canvas)
            return -1;
        const std::unique_ptr<Image> pixels = canvas->getCanvas()->newImage();
        double cover = 0;
        // Adds up the alpha byte of each pixel, so the sum is exactly 0 only when the whole canvas
        // is clear.
        for (size_t alpha = 3; alpha < pixels->getDataLen(); alpha += 4)
            cover += pixels->getData()[alpha];
        return cover;
    }
    /// One use of the cleanser: `passes` times to and fro over `rows` rows across the face
    /// (armature points: the face spans x -200..200 and y -60..360), one move a frame.
    void wipe(int rows, int passes) {
        OperateLogic* logic = spa->m_ToolShelf->getTool(4, 1)->m_Logic;
        std::vector<Vec2> path;
        for (int pass = 0; pass < passes; ++pass) {
            for (int row = 0; row < rows; ++row) {
                // A single row runs through the middle, y 150, which also avoids dividing by rows
                // - 1 when that is 0. Eight rows lie 60 apart: -60, 0, 60 and so on up to 360.
                const float y = rows == 1 ? 150.f : -60.f + 420.f * row / (rows - 1);
                for (int step = 0; step <= 30; ++step) {
                    const float along = 400.f * step / 30;
                    // Odd rows run from right to left, so row 1 starts at x 200 where row 0 ended
                    // and the path is one zigzag. Each row has 31 points about 13 units apart.
                    path.push_back(spa->m_Model->convertToWorldSpace(Vec2(row % 2 ? 200.f - along : along - 200.f, y)));
                }
            }
        }
        // The logic is driven directly, without the finger or the shelf. Each move passes the
        // previous point and the new one, so the stroke has no gaps.
        logic->touchDown(path.front());
        for (size_t i = 1; i < path.size(); ++i) {
            logic->touchMove(path[i - 1], path[i]);
            frames(1);
        }
        logic->touchEnd(path.back());
        // Leaves time for the last of the dirt to fade after the stroke has ended.
        seconds(0.6);
    }

    Spa* spa = nullptr;
};

TEST_F(SpaCleanserTest, AWipeOverTheWholeFaceLeavesNoDirtAndOneStrokeLeavesTheRest) {
    const struct {
        int rows, passes;
        bool clean;
    } cases[] = {{1, 1, false}, {8, 3, true}};
    // One stroke through the middle must leave more than half of the dirt, and eight rows wiped
    // three times must leave exactly none. Each case gets a new scene, so no wiping carries over.
    for (const auto& use : cases) {
        openSpa();
        const double before = dirt();
        ASSERT_GT(before, 0);
        wipe(use.rows, use.passes);
        if (use.clean)
            EXPECT_EQ(dirt(), 0) << use.rows << " rows";
        else
            EXPECT_GT(dirt(), before * 0.5) << use.rows << " row";
    }
}

}  // namespace
