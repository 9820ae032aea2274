// The yes/no dialog and the touch-blocking layer: answers sent once on release, the back key
// kept from the layers below, reuse with new text, blocking while visible.

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Button.h"
#include "framework/layer_base/CFLayer.h"
#include "framework/widgets/PopDialog.h"
#include "framework/widgets/PopLayer.h"
#include "game/TouchDriver.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// A scene built from the generated content and touched by one finger: a fixture's set-up fills
// `scene`, then runs it with `runScene`.
class PopTest : public game_test::GameTest {
protected:
    // Leaves `scene` null when there is no view, so a derived set-up has to test `view` again
    // before it uses the scene.
    void SetUp() override {
        GameTest::SetUp();
        if (!view)
            return;
        FileUtils::getInstance()->setResourceRoot(SALON_RESOURCES_DIR);
        scene = Scene::create();
    }
    // Called last by the derived set-ups, once their nodes are in `scene`; the one frame lets the
    // scene come on stage before a test touches it.
    void runScene() {
        director->runWithScene(scene);
        frames(1);
    }

    Scene* scene = nullptr;
    salon::test::TouchDriver finger;
};

// Records what the shared dialog sends and what gets past it: `answers` keeps the events in the
// order sent, `backKeysBelow` counts the back keys that reach the layer under the dialog.
class PopDialogTest : public PopTest {
protected:
    void SetUp() override {
        PopTest::SetUp();
        if (!view)
            return;
        EventDispatcher* dispatcher = director->getEventDispatcher();
        for (const char* name : {PopDialog::kYesEvent, PopDialog::kNoEvent}) {
            const std::string event = name;
            // The lambda holds its own copy of `event`, because the loop's string is gone by the
            // time an answer arrives.
            dispatcher->addCustomEventListener(
                event, [this, event](EventCustom*) { answers.push_back(event); });
        }
        below = CFLayer::create();
        below->setBackFunc([this] {
            ++backKeysBelow;
            return true;
        });
        scene->addChild(below);
        runScene();
    }
    // Returns after the pop-in has run, so that `buttonCentre` reads the buttons where they come
    // to rest and not part way through the growth.
    PopDialog* show(const std::string& text) {
        PopDialog* dialog = PopDialog::showInNode(below, text);
        frames(20);  // the pop-in animation
        return dialog;
    }
    Vec2 buttonCentre(PopDialog* dialog, const char* name) {
        return dialog->getDialogRoot()->seekWidgetByName(name)->getWorldPosition();
    }

    CFLayer* below = nullptr;
    int backKeysBelow = 0;
    std::vector<std::string> answers;
};

TEST_F(PopDialogTest, YesIsSentOnceWhenTheTouchEndsOnTheButton) {
    PopDialog* dialog = show("Quit?");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getDialogRoot(), nullptr);
    const Vec2 yes = buttonCentre(dialog, "btn_yes");
    finger.down(yes);
    EXPECT_TRUE(answers.empty()) << "nothing is sent while the finger is down";
    finger.up(yes);
    EXPECT_EQ(answers, std::vector<std::string>{PopDialog::kYesEvent});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->getParent(), below) << "yes hides the dialog but leaves it in the tree";

    // A second release reported to the answered dialog sends nothing more.
    dialog->yesBtnCallBack(nullptr, ui::Widget::TouchEventType::ENDED);
    // The opposite answer is tried as well: after a yes, a late no must not be sent either, so the
    // count stays at 1.
    dialog->noBtnCallBack(nullptr, ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PopDialogTest, NoShrinksTheDialogAwayAndTakesItOutOfTheTree) {
    PopDialog* dialog = show("Quit?");
    finger.tap(buttonCentre(dialog, "btn_no"));
    // Checked before the wait below: the answer goes out with the release and does not wait for
    // the shrinking to finish.
    EXPECT_EQ(answers, std::vector<std::string>{PopDialog::kNoEvent});
    seconds(0.4);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->getDialogRoot()->getScale(), 0.f);
}

TEST_F(PopDialogTest, SecondShowReusesTheDialogWithTheNewTextAndAnswersAgain) {
    PopDialog* first = show("Are you sure you want to exit this game?");
    EXPECT_EQ(first->getText(), "Are you sure you want to exit this game?");
    finger.tap(buttonCentre(first, "btn_no"));
    // Lets the dialog leave the tree first, so the next show has to attach it again and undo the
    // scale of 0 that closing left behind.
    seconds(0.4);

    PopDialog* second = show("Return to the main menu?");
    // The same object comes back, so `first` may still be used after the dialog was taken out of
    // its parent.
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->getParent(), below);
    EXPECT_EQ(second->getText(), "Return to the main menu?");
    EXPECT_FLOAT_EQ(second->getDialogRoot()->getScale(), 1.f) << "grown back from nothing";
    finger.tap(buttonCentre(second, "btn_yes"));
    EXPECT_EQ(answers, (std::vector<std::string>{PopDialog::kNoEvent, PopDialog::kYesEvent}));

    // An empty text keeps the question shown last.
    show("");
    EXPECT_EQ(first->getText(), "Return to the main menu?");
}

TEST_F(PopDialogTest, ShowingAgainBeforeTheDialogLeftItsTreeShowsItInTheNewNode) {
    PopDialog* dialog = show("Quit?");
    finger.tap(buttonCentre(dialog, "btn_no"));
    frames(6);  // the close animation is under way
    show("Quit now?");
    // Outlasts the rest of the interrupted close. If its shrinking or removal still ran, the
    // dialog would end without a parent or with a scale below 1.
    seconds(0.5);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getParent(), below);
    EXPECT_FLOAT_EQ(dialog->getDialogRoot()->getScale(), 1.f);

    // Answered "yes" in a scene that stays: hidden but still in the tree.
    finger.tap(buttonCentre(dialog, "btn_yes"));
    CFLayer* other = CFLayer::create();
    scene->addChild(other, 1);
    // Called directly because `show` is tied to `below`; the dialog has to move from its old
    // parent to `other`.
    EXPECT_EQ(PopDialog::showInNode(other, "Again?"), dialog);
    EXPECT_EQ(dialog->getParent(), other);
    EXPECT_TRUE(dialog->isVisible());
    frames(20);
    finger.tap(buttonCentre(dialog, "btn_no"));
    // The taps so far give no, yes, no. The last entry was yes before this tap, so finding no here
    // proves a new answer was sent.
    EXPECT_EQ(answers.back(), PopDialog::kNoEvent) << "the dialog answers again";
}

TEST_F(PopDialogTest, BackKeyIsKeptFromTheLayersBelowWhileTheDialogIsShown) {
    // Shows first that the key does reach `below` without a dialog; otherwise the unchanged count
    // further down would prove nothing.
    view->handleBackKey(true);
    EXPECT_EQ(backKeysBelow, 1);
    PopDialog* dialog = show("Quit?");
    view->handleBackKey(true);
    view->handleBackKey(false);
    EXPECT_EQ(backKeysBelow, 1);
    EXPECT_TRUE(dialog->isVisible()) << "the back key does not close the dialog";
    EXPECT_TRUE(answers.empty());

    finger.tap(buttonCentre(dialog, "btn_no"));
    seconds(0.4);
    // With the dialog out of the tree the key gets through again, taking the count from 1 to 2.
    view->handleBackKey(true);
    EXPECT_EQ(backKeysBelow, 2);
}

// Puts a button under a blocking layer; `clicks` rises only when a whole tap gets through to the
// button.
class PopLayerTest : public PopTest {
protected:
    void SetUp() override {
        PopTest::SetUp();
        if (!view)
            return;
        button = ui::Button::create("studio/ui/studio_ui/home/btn_play.png");
        ASSERT_NE(button, nullptr);
        button->setPosition(Vec2(320, 480));
        button->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::ENDED)
                ++clicks;
        });
        scene->addChild(button);
        // The colour has alpha 0, so the blocking tested here cannot depend on the layer being
        // seen on screen.
        blocker = PopLayer::create(Color4B{0, 0, 0, 0});
        // Order 1 puts the layer above the button, which has the default order 0, so the layer is
        // offered the touch first.
        scene->addChild(blocker, 1);
        runScene();
        // Started after the scene is running, so that messages from the set-up are not counted.
        logs.start();
    }
    int blockedLogs() const {
        // Has to match the layer's message, dots included; if that text is reworded, the count
        // drops to 0.
        return static_cast<int>(logs.count("popLayer touch began......................."));
    }

    ui::Button* button = nullptr;
    PopLayer* blocker = nullptr;
    int clicks = 0;
    eng::test::LogCapture logs{false};
};

TEST_F(PopLayerTest, VisibleLayerBlocksAndLogsEveryTouchInvisibleLetsItThrough) {
    finger.tap(Vec2(320, 480));
    finger.tap(Vec2(320, 480));
    EXPECT_EQ(clicks, 0);
    // One message for each touch that begins: two taps give 2, with nothing added for the
    // releases.
    EXPECT_EQ(blockedLogs(), 2);

    blocker->popLayerHide();
    seconds(0.4);
    EXPECT_FALSE(blocker->isVisible());
    finger.tap(Vec2(320, 480));
    EXPECT_EQ(clicks, 1);

    blocker->popLayerShow();  // blocks again at once, before its grow animation ends
    finger.tap(Vec2(320, 480));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PopLayerTest, ShowDuringTheHideAnimationKeepsBlocking) {
    blocker->popLayerHide();
    frames(6);
    blocker->popLayerShow();
    // Waits past the moment the first hide would have ended. A hide that still completed would
    // leave the layer invisible or shrunken, and the tap below would raise `clicks` to 1.
    seconds(0.5);
    EXPECT_TRUE(blocker->isVisible());
    EXPECT_FLOAT_EQ(blocker->getScale(), 1.f);
    finger.tap(Vec2(320, 480));
    EXPECT_EQ(clicks, 0);
}

}  // namespace
