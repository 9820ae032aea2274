// The photo scene: the backdrop switch, the photo (centre of the screen without the UI), the
// flash and preview, saving by tap and by button with the 0.5 s pause, failures, and leaving.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameData.h"
#include "SceneTestSupport.h"
#include "codebase/core/LoadingScene.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "framework/widgets/PopDialog.h"
#include "scenes/Dress.h"
#include "scenes/HomeScene.h"
#include "scenes/ShareScene.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The fixtures folder macro must be a string literal, because the compiler joins it to the rest of
// the path here.
constexpr char kModelExport[] = SALON_TEST_FIXTURES_DIR "/scenes/model/photo_model.ExportJson";
// Free screen space, away from every button of the scene and of the photo panel.
const Vec2 kFreeSpot(320, 480);

class ShareSceneTest : public game_test::SceneTest {
protected:
    // Loads the armature data before creating the model from it, and hands the model to GameData
    // before enter() builds the scene. A failed assertion here keeps the test body from running,
    // so tests can use model and share without null checks.
    void SetUp() override {
        SceneTest::SetUp();
        // Without a view nothing can be drawn, so no model or scene is made and both pointers stay
        // null.
        if (!view)
            return;
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kModelExport));
        model = Armature::create("photo_model");
        ASSERT_NE(model, nullptr);
        model->setPosition(320, 480);
        GameData::getInstance()->setGameArmature(model);
        enter();
    }
    // Replaces the running scene and runs one frame before looking the new one up. It reassigns
    // share, so pointers taken from the earlier scene must not be used after a second call.
    void enter() {
        director->replaceScene(ShareScene::scene());
        frames(1);
        share = shown<ShareScene>();
        ASSERT_NE(share, nullptr);
    }

    // Only presses the button. The preview comes after the flash, so callers let about 0.4 s pass
    // before they use the panel.
    void takePhoto() { tapWidget(share, "btn_photo2"); }
    /// Photos handed to the media index.
    size_t savedPhotos() const { return system()->getIndexedPhotos().size(); }
    // The empty check matters because back() on an empty list is undefined; with no alert yet the
    // comparison in the test simply fails.
    std::string lastAlert() const {
        const auto& alerts = system()->getAlerts();
        return alerts.empty() ? "" : alerts.back();
    }
    // Cuts the machine-dependent front off the texture path: "/build/content/bg/bg5.png" becomes
    // "content/bg/bg5.png". If the path has no "content/", rfind returns npos and substr throws.
    std::string backgroundPicture() const {
        const std::string& path = share->m_Background->getTexture()->getPath();
        return path.substr(path.rfind("content/"));
    }

    // Made once in SetUp and reused for later visits, so tests can check that the very same object
    // is passed between scenes.
    Armature* model = nullptr;
    ShareScene* share = nullptr;
};

// Only 5 leads to 6; 6 and any other number lead to 5.
int other(int backdrop) {
    return backdrop == 5 ? 6 : 5;
}

// The last number outlives the scene, so earlier tests may have left either value. The
// expectations are therefore worked out from getLastBgNumber(): if it is 6 at the start, the three
// presses show 5, 6 and 5.
TEST_F(ShareSceneTest, BackdropButtonAlternatesBetweenFiveAndSixAcrossVisits) {
    EXPECT_EQ(backgroundPicture(), "content/bg/bg5.png");
    EXPECT_EQ(share->getBgArmature()->getAnimation()->getCurrentMovementID(), "bg5");
    int expected = other(ShareScene::getLastBgNumber());
    for (int press = 0; press < 3; ++press, expected = other(expected)) {
        SCOPED_TRACE(press);
        tapWidget(share, "btn_bg");
        const std::string number = std::to_string(expected);
        EXPECT_EQ(ShareScene::getLastBgNumber(), expected);
        EXPECT_EQ(backgroundPicture(), "content/bg/bg" + number + ".png");
        EXPECT_EQ(share->getBgArmature()->getAnimation()->getCurrentMovementID(), "bg" + number);
    }
    // The next visit starts on 5 whatever was shown last; its first press shows the other of
    // the last number, which may be 5 again.
    const int last = ShareScene::getLastBgNumber();
    // Registered again so that the second visit starts from the same state SetUp gave the first.
    GameData::getInstance()->setGameArmature(model);
    enter();
    EXPECT_EQ(backgroundPicture(), "content/bg/bg5.png");
    tapWidget(share, "btn_bg");
    EXPECT_EQ(ShareScene::getLastBgNumber(), other(last));
}

// Compares the photo pixel by pixel with the middle of the screen drawn without the UI, then
// checks one pixel known to belong to the model.
TEST_F(ShareSceneTest, PhotoIsTheScreenCentreWithoutTheUserInterface) {
    frames(1);
    takePhoto();
    std::unique_ptr<Image> photo = share->getPhotoTexture()->newImage();
    ASSERT_TRUE(photo);
    ASSERT_EQ(photo->getWidth(), ShareScene::kPhotoWidth);
    ASSERT_EQ(photo->getHeight(), ShareScene::kPhotoHeight);

    // The same frame drawn with and without the UI sub-layer.
    director->drawScene();
    std::unique_ptr<Image> withUi = view->readScreen();
    share->m_UILayer->setVisible(false);
    director->drawScene();
    std::unique_ptr<Image> withoutUi = view->readScreen();
    // Shown again before the assertion, so an early return does not leave the UI hidden.
    share->m_UILayer->setVisible(true);
    ASSERT_TRUE(withUi && withoutUi);

    // Height of the strip above the photo on the 960 high screen; a photo 700 high would give 130.
    // Photo row y then matches screen row y + top, while columns need no shift.
    const int top = (960 - ShareScene::kPhotoHeight) / 2;
    // Alpha is left out, and a difference of 2 per channel is accepted as rounding. The channels
    // widen to int before the subtraction, so a negative difference does not wrap.
    auto near = [](const Color4B& a, const Color4B& b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    int mismatches = 0, uiPixels = 0;
    for (int y = 0; y < photo->getHeight(); ++y) {
        for (int x = 0; x < photo->getWidth(); ++x) {
            mismatches += !near(photo->getPixel(x, y), withoutUi->getPixel(x, y + top));
            uiPixels += !near(withUi->getPixel(x, y + top), withoutUi->getPixel(x, y + top));
        }
    }
    // Guards the next check: if the UI covered hardly any of this area, a photo that wrongly
    // included it could still pass.
    EXPECT_GT(uiPixels, 5000) << "buttons lie inside the photographed area";
    // Fewer than one pixel in a thousand may differ; a 640 x 700 photo would allow 447.
    EXPECT_LT(mismatches, photo->getWidth() * photo->getHeight() / 1000);
    // The model stands at y 480 counted from the bottom, but image rows count from the top. The
    // strip below the photo is also top high, so the model is 480 - top above the photo's lower
    // edge. With a height of 700 that is 350, giving row 700 - 350 = 350.
    const Color4B body = photo->getPixel(320, ShareScene::kPhotoHeight - (480 - top));
    EXPECT_TRUE(near(body, Color4B{230, 0, 200, 255})) << "the model is in the photo";
}

// Follows one photo through time: busy while the flash grows, then the panel opens and the buttons
// work again. A second photo checks that previews do not pile up.
TEST_F(ShareSceneTest, FlashThenFramedPreviewAndButtonsIgnoredMeanwhile) {
    const int backdrop = ShareScene::getLastBgNumber();
    takePhoto();
    EXPECT_TRUE(share->isBusy());
    frames(3);
    tapWidget(share, "btn_bg");
    EXPECT_EQ(ShareScene::getLastBgNumber(), backdrop) << "ignored during the flash";
    LayerColor* flash = nullptr;
    // The flash is recognised by its type, as the first LayerColor among the UI children; the cast
    // gives null for the others.
    for (Node* child : share->m_UILayer->getChildren())
        flash = flash ? flash : dynamic_cast<LayerColor*>(child);
    ASSERT_NE(flash, nullptr);
    EXPECT_GT(flash->getOpacity(), 0);
    frames(3);  // 0.1 s: fully white
    EXPECT_GT(flash->getOpacity(), 240);
    EXPECT_FALSE(share->getPhotoPanel()->isVisible());
    seconds(0.22);
    EXPECT_TRUE(share->getPhotoPanel()->isVisible());
    EXPECT_FALSE(share->isBusy());
    // Searches by type again instead of using flash, which may point to a node that has been freed
    // by now.
    for (Node* child : share->m_UILayer->getChildren())
        EXPECT_EQ(dynamic_cast<LayerColor*>(child), nullptr) << "the flash is gone";

    Sprite* preview = share->getPhotoSprite();
    ASSERT_NE(preview, nullptr);
    Node* holder = share->getPhotoPanel()->seekWidgetByName("photo");
    EXPECT_EQ(preview->getParent(), holder);
    // The preview draws the photo's own texture, not a copy. Render textures in OpenGL hold their
    // rows bottom up, which is why the sprite has to be flipped.
    EXPECT_EQ(preview->getTexture(), share->getPhotoTexture()->getTexture());
    EXPECT_TRUE(preview->isFlippedY());
    EXPECT_FLOAT_EQ(preview->getScale(), 0.8f);
    EXPECT_EQ(preview->getPosition(),
              Vec2(holder->getContentSize().width / 2, holder->getContentSize().height / 2));

    tapWidget(share->getPhotoPanel(), "public_btn_close");
    EXPECT_FALSE(share->getPhotoPanel()->isVisible());
    takePhoto();
    seconds(0.4);
    // The new preview replaced the old one.
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getChildren().front(), share->getPhotoSprite());
}

// The pause counts from the last save result and holds back only taps on the free area; the save
// button works during it.
TEST_F(ShareSceneTest, TapOnThePreviewSavesExceptWithinHalfASecondOfTheLastResult) {
    takePhoto();
    seconds(0.4);
    finger.tap(kFreeSpot);
    // An assertion rather than an expectation, since front() below needs at least one photo.
    ASSERT_EQ(savedPhotos(), 1u);
    EXPECT_EQ(lastAlert(), "Save Successfully!");
    EXPECT_FALSE(share->getPhotoPanel()->isVisible());
    EXPECT_FALSE(share->isSaveEnabled());

    const fs::path saved = system()->getIndexedPhotos().front();
    EXPECT_EQ(saved.parent_path(), albumRoot / ShareScene::kAlbum);
    EXPECT_EQ(saved.extension(), ".jpg");
    // Decoding the file proves that a complete picture was written, not just a name with the right
    // extension.
    Image decoded;
    ASSERT_TRUE(decoded.initWithFile(saved.string()));
    EXPECT_EQ(decoded.getWidth(), ShareScene::kPhotoWidth);
    EXPECT_EQ(decoded.getHeight(), ShareScene::kPhotoHeight);

    // A new preview shown 0.35 s after the result: a tap does not save, the button does.
    takePhoto();
    // Long enough for the flash to end and the preview to open, yet still inside the half second.
    // A noticeably shorter or longer wait would no longer test the pause.
    seconds(0.35);
    ASSERT_TRUE(share->getPhotoPanel()->isVisible());
    finger.tap(kFreeSpot);
    EXPECT_EQ(savedPhotos(), 1u);
    EXPECT_TRUE(share->getPhotoPanel()->isVisible());
    tapWidget(share->getPhotoPanel(), "btn_save");
    EXPECT_EQ(savedPhotos(), 2u);

    // The button save above started a new pause, so this lets it run out before the next tap.
    seconds(0.6);
    takePhoto();
    seconds(0.4);
    finger.tap(kFreeSpot);
    EXPECT_EQ(savedPhotos(), 3u);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(albumRoot / ShareScene::kAlbum))
        files += entry.path().extension() == ".jpg";
    EXPECT_EQ(files, 3u) << "no temporary or partial files remain";
}

// A long session saves hundreds of photos: after the first, a save adds no texture and no node.
TEST_F(ShareSceneTest, SavingMorePhotosKeepsNoMoreTexturesOrNodes) {
    // One full round: photo, save by tap, a wait past the pause so the next tap counts, and a
    // backdrop change.
    auto saveOne = [this] {
        takePhoto();
        seconds(0.4);
        finger.tap(kFreeSpot);
        seconds(0.6);
        tapWidget(share, "btn_bg");
    };
    // Counts the node itself and everything below it. A lambda cannot name itself, so it is passed
    // in as self, and the recursion needs the return type written out.
    auto nodesBelow = [](const Node* node, const auto& self) -> size_t {
        size_t count = 1;
        for (const Node* child : node->getChildren())
            count += self(child, self);
        return count;
    };
    // Two rounds before measuring, because each changes the backdrop once: together they show both
    // 5 and 6, so both pictures have been loaded when the textures are counted.
    saveOne();
    saveOne();
    const size_t textures = director->getTextureCache()->getTextureCount();
    const size_t nodes = nodesBelow(director->getRunningScene(), nodesBelow);
    // An even number of rounds ends on the same backdrop as the measurement, so the counts compare
    // like with like.
    for (int save = 0; save < 10; ++save)
        saveOne();
    // The 2 first rounds plus these 10. Had some taps not saved, steady counts would prove little.
    ASSERT_EQ(savedPhotos(), 12u);
    EXPECT_EQ(director->getTextureCache()->getTextureCount(), textures);
    EXPECT_EQ(nodesBelow(director->getRunningScene(), nodesBelow), nodes);
}

TEST_F(ShareSceneTest, FailedSaveSaysSoAndTheSceneStaysUsable) {
    // The storage folder cannot be made: a file stands where it should be.
    fs::create_directories(albumRoot);
    // The temporary stream closes at the end of this statement, so the file exists before the
    // album folder is pointed at it.
    std::ofstream(albumRoot / "storage") << "not a folder";
    system()->setAlbumFolder((albumRoot / "storage").string());
    takePhoto();
    seconds(0.4);
    tapWidget(share->getPhotoPanel(), "btn_save");
    EXPECT_EQ(lastAlert(), "Save Failed!");
    EXPECT_EQ(savedPhotos(), 0u);
    // The player sees the message over the scene for a moment.
    seconds(0.3);
    Node* alert = director->getRunningScene()->getChildByName("alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_GT(alert->getOpacity(), 200);
    ASSERT_EQ(alert->getChildrenCount(), 1u);
    auto* label = dynamic_cast<ui::Text*>(alert->getChildren().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Save Failed!");
    // With the 0.3 s above, the alert has had 2.5 s to show and remove itself.
    seconds(2.2);
    EXPECT_EQ(director->getRunningScene()->getChildByName("alert"), nullptr);
    EXPECT_FALSE(share->isBusy());
    takePhoto();
    seconds(0.4);
    EXPECT_TRUE(share->getPhotoPanel()->isVisible());
}

// A saved photo is cheered with falling confetti and a voice line beside the alert; a failed
// save only says so.
TEST_F(ShareSceneTest, ASavedPhotoIsCheeredAndAFailedOneIsNot) {
    // The successful pass has to come first: the failing one redirects the album folder and does
    // not set it back.
    for (const bool saves : {true, false}) {
        SCOPED_TRACE(saves ? "saved" : "failed");
        if (!saves) {
            fs::create_directories(albumRoot);
            std::ofstream(albumRoot / "storage") << "not a folder";
            system()->setAlbumFolder((albumRoot / "storage").string());
        }
        // Fetched anew in each pass, because the second expects no voice line and must not count
        // the one from the first.
        RecordingAudioBackend* recording = recordAudio();
        takePhoto();
        seconds(0.4);
        tapWidget(share->getPhotoPanel(), "btn_save");
        seconds(0.3);
        size_t confetti = 0;
        for (Node* child : share->m_UILayer->getChildren())
            confetti += dynamic_cast<ParticleSystem*>(child) != nullptr;
        size_t cheers = 0;
        for (const std::string& line : recording->getCallLines())
            cheers += line.find("sound/model/") != std::string::npos;
        EXPECT_EQ(confetti, saves ? 1u : 0u);
        EXPECT_EQ(cheers, saves ? 1u : 0u);
        EXPECT_NE(director->getRunningScene()->getChildByName("alert"), nullptr);
        // Lets the alert and confetti finish, so the second pass does not find those of the first.
        seconds(3);
    }
}

// A platform that hands photos on (a browser offering a download) sees the saved file before
// the alert, and the alert tells the player where the photo went.
TEST_F(ShareSceneTest, AnOfferedPhotoIsHandedOnAndItsAlertSaysWhere) {
    std::vector<std::string> offered;
    // The returned text becomes the second line of the alert. The callback holds a reference to
    // the local list, so it must be removed before that list is gone.
    system()->setPhotoOffer([&offered](const std::string& path) {
        offered.push_back(path);
        return std::string("It is in your downloads: Primvelle/-829635923.jpg");
    });
    // Removes the callback even when an assertion returns early. Declared after offered, it is
    // destroyed first, so the callback never outlives the list.
    struct OfferReset {
        ~OfferReset() { DesktopSystemFunction::getInstance()->setPhotoOffer(nullptr); }
    } reset;
    takePhoto();
    seconds(0.4);
    tapWidget(share->getPhotoPanel(), "btn_save");
    EXPECT_EQ(lastAlert(), "Save Successfully!");
    // Compares whole lists: the same paths in the same order, with nothing offered twice or left
    // out.
    EXPECT_EQ(offered, system()->getIndexedPhotos());
    ASSERT_EQ(offered.size(), 1u);
    seconds(0.3);
    Node* alert = director->getRunningScene()->getChildByName("alert");
    ASSERT_NE(alert, nullptr);
    auto* label = dynamic_cast<ui::Text*>(alert->getChildren().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(),
              "Save Successfully!\nIt is in your downloads: Primvelle/-829635923.jpg");
    // The box grew to hold both lines whole: the text, laid out at the box's width, is no
    // taller than the area it is drawn in, and the box stays on the screen.
    const Size area = label->getContentSize();
    // Lays the same text out at the box's width with the height left open (0), which gives the
    // height the text really needs.
    Label* laidOut =
        Label::createWithTTF(label->getString(), ui::Text::DEFAULT_FONT, 34, Size(area.width, 0));
    ASSERT_NE(laidOut, nullptr);
    EXPECT_LE(laidOut->getContentSize().height, area.height);
    EXPECT_GT(alert->getContentSize().height, 120);
    EXPECT_LE(alert->getContentSize().width, director->getVisibleSize().width);
}

TEST_F(ShareSceneTest, BackButtonGoesThroughTheLoadingScreenAndKeepsTheModel) {
    tapWidget(share, "public_btn_back");
    EXPECT_TRUE(share->isBusy());
    // The model is detached as soon as leaving starts, while GameData still holds it, so it does
    // not go down with the photo scene.
    EXPECT_EQ(model->getParent(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getGameArmature(), model);
    tapWidget(share, "btn_bg");  // ignored while leaving
    seconds(1.1);
    EXPECT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr);
    seconds(6);
    ASSERT_NE(shown<Dress>(), nullptr);
    EXPECT_EQ(shown<Dress>()->m_Model, model);
}

// Unlike the back button, the key leads to the dress-up scene within 0.6 s.
TEST_F(ShareSceneTest, BackKeyGoesStraightToTheDressUpScene) {
    view->handleBackKey(true);
    view->handleBackKey(false);
    seconds(0.6);
    Dress* dress = shown<Dress>();
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->m_Model, model) << "the dress-up scene takes the dressed model over";
    EXPECT_EQ(model->getParent(), dress->m_ContentLayer);
    // A single scene on the stack shows that the photo scene was replaced, not left underneath.
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

TEST_F(ShareSceneTest, HomeButtonAsksFirstAndYesReturnsHome) {
    tapWidget(share, "public_btn_next");
    PopDialog* dialog = PopDialog::getShared();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), share);
    EXPECT_EQ(dialog->getText(), ShareScene::kHomeQuestion);
    seconds(0.4);
    // The button's position is read after the wait, once the dialog has had time to open, so the
    // tap lands where the button now is.
    finger.tap(dialog->getDialogRoot()->seekWidgetByName("btn_yes")->getWorldPosition());
    seconds(1.1);
    EXPECT_NE(shown<HomeScene>(), nullptr);
}

}  // namespace
