/*
 * Shows one shared question box over a given node and reports the answer as a custom event, so the
 * asker needs no pointer to the dialog. A file-level retained pointer keeps the box alive while it
 * is out of the tree, and later showings attach the same object again. Both buttons go through one
 * gate, which stays shut after an answer until the next showing opens it.
 */
#include "framework/widgets/PopDialog.h"

#include "codebase/core/AdapterScreen.h"
#include "codebase/core/AudioUtil.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

using namespace eng;
using eng::ui::Widget;

namespace {

constexpr int kDialogZOrder = 100;
constexpr char kClickSound[] = "sound/ui/button_common.mp3";

// The one dialog of the run, retained once created and released only by tests.
PopDialog* s_PopDialog = nullptr;

}  // namespace

PopDialog* PopDialog::getShared() {
    return s_PopDialog;
}

void PopDialog::releaseSharedForTests() {
    if (!s_PopDialog)
        return;
    // The extra reference keeps the dialog alive through the detach; dropping that reference first
    // could leave a dangling pointer here.
    s_PopDialog->removeFromParentAndCleanup(true);
    safeRelease(s_PopDialog);
}

PopDialog* PopDialog::showInNode(Node* node, const std::string& text) {
    if (!node) {
        logWarn("PopDialog::showInNode: no node to show the dialog in");
        return s_PopDialog;
    }
    // A finger already down on a button, a girl or a tool lets go now: its release must not
    // act under the question.
    node->getEventDispatcher()->cancelClaimedTouches();
    if (!s_PopDialog) {
        PopDialog* dialog = PopDialog::create(text);
        // A layout that does not load does not lead here, because init still succeeds without a
        // box.
        if (!dialog)
            return nullptr;
        node->addChild(dialog, kDialogZOrder);
        dialog->popDialogShow();
        assignRetained(s_PopDialog, dialog);
        return s_PopDialog;
    }
    // A dialog answered "yes" in a scene that stayed, or one still shrinking after "no", is
    // still in a tree: take it out (its animations stop) before it is shown again.
    if (s_PopDialog->getParent())
        s_PopDialog->removeFromParentAndCleanup(true);
    // An earlier answer left the dialog hidden, and attaching it again does not undo that.
    s_PopDialog->setVisible(true);
    s_PopDialog->setText(text);
    node->addChild(s_PopDialog, kDialogZOrder);
    s_PopDialog->popDialogShow();
    return s_PopDialog;
}

PopDialog* PopDialog::create(const std::string& text) {
    return createWithInit<PopDialog>(text);
}

bool PopDialog::init(const std::string& text) {
    if (!CFLayer::init())
        return false;
    m_DialogRoot = ui::LayoutReader::widgetFromJsonFile(kLayoutFile);
    AdapterScreen* screen = AdapterScreen::getInstance();
    screen->setExactPosition(this, screen->m_DesignSize.width / 2, screen->m_DesignSize.height / 2,
                             Vec2(0.5f, 0.5f), kBorderNone, kBorderNone);
    if (!m_DialogRoot)
        return true;
    m_DialogRoot->setIgnoreAnchorPointForPosition(false);
    // With a centred anchor the box grows and shrinks about its own middle instead of a corner.
    m_DialogRoot->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_DialogRoot->setPosition(0, 0);
    addChild(m_DialogRoot);
    // A missing button, or a widget of another type, is skipped and init goes on.
    if (auto* yes = dynamic_cast<ui::Button*>(m_DialogRoot->seekWidgetByName("btn_yes")))
        yes->addTouchEventListener(
            [this](Ref* sender, Widget::TouchEventType type) { yesBtnCallBack(sender, type); });
    if (auto* no = dynamic_cast<ui::Button*>(m_DialogRoot->seekWidgetByName("btn_no")))
        no->addTouchEventListener(
            [this](Ref* sender, Widget::TouchEventType type) { noBtnCallBack(sender, type); });
    setText(text);
    return true;
}

void PopDialog::setText(const std::string& text) {
    // An empty text leaves the label as it is.
    if (text.empty() || !m_DialogRoot)
        return;
    if (auto* label = dynamic_cast<ui::Text*>(m_DialogRoot->seekWidgetByName("text")))
        label->setString(text);
}

std::string PopDialog::getText() const {
    auto* label =
        m_DialogRoot ? dynamic_cast<ui::Text*>(m_DialogRoot->seekWidgetByName("text")) : nullptr;
    return label ? label->getString() : "";
}

void PopDialog::popDialogShow() {
    m_Closing = false;
    if (!m_DialogRoot)
        return;
    // Stops a shrink still under way, whose last step would hide and detach the dialog. The pop-in
    // starts from the current scale: 0 after a finished "no", full size after a "yes".
    m_DialogRoot->stopAllActions();
    m_DialogRoot->runAction(
        Sequence::create({ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.0f)}));
}

void PopDialog::popDialogClose() {
    // Without a box there is nothing to animate, so the dialog is hidden and detached directly.
    if (!m_DialogRoot) {
        popDialogCloseFinash(this);
        return;
    }
    m_DialogRoot->stopAllActions();
    m_DialogRoot->runAction(Sequence::create(
        {ScaleTo::create(0.3f, 0.f),
         CallFuncN::create([this](Node* sender) { popDialogCloseFinash(sender); })}));
}

// Ignores its argument and acts on the shared dialog; it does nothing once that has been released.
void PopDialog::popDialogCloseFinash(Node*) {
    if (!s_PopDialog)
        return;
    s_PopDialog->setVisible(false);
    s_PopDialog->removeFromParentAndCleanup(true);
}

bool PopDialog::answer(Widget::TouchEventType type, const char* eventName) {
    if (type != Widget::TouchEventType::ENDED || m_Closing)
        return false;
    AudioUtil::getInstance()->playEffect(kClickSound);
    // Set before the event goes out, so a second release arriving while listeners run is refused.
    m_Closing = true;
    getEventDispatcher()->dispatchCustomEvent(eventName);
    return true;
}

void PopDialog::yesBtnCallBack(Ref*, Widget::TouchEventType type) {
    if (answer(type, kYesEvent) && s_PopDialog)
        s_PopDialog->setVisible(false);
}

void PopDialog::noBtnCallBack(Ref*, Widget::TouchEventType type) {
    if (answer(type, kNoEvent))
        popDialogClose();
}
