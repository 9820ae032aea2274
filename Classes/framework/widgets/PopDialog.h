#pragma once
// The game's one yes/no question box, answering through named custom events.

#include <string>

#include "engine/ui/Widget.h"
#include "framework/layer_base/CFLayer.h"

/// A yes/no dialog built from "studio/ui/Popup.json" (buttons "btn_yes" and "btn_no", label
/// "text"), centred on the design area. One dialog exists for the whole run and is reused by
/// `showInNode`. It answers once per showing, on the release of a button, by sending
/// "PopDialog_Yes_CallBack" or "PopDialog_No_CallBack"; "yes" hides it at once, "no" shrinks it
/// away and takes it out of the tree. While on stage it takes the back key and does nothing.
class PopDialog : public CFLayer {
public:
    static constexpr const char* kLayoutFile = "studio/ui/Popup.json";
    static constexpr const char* kYesEvent = "PopDialog_Yes_CallBack";
    static constexpr const char* kNoEvent = "PopDialog_No_CallBack";

    /// Shows the one dialog with `text` over `node` (local z-order 100), creating it on first
    /// use. A dialog still in another tree is taken out of it first. Null only when the first
    /// creation fails.
    static PopDialog* showInNode(eng::Node* node, const std::string& text);
    static PopDialog* create(const std::string& text);
    /// The dialog `showInNode` reuses, or null before the first one.
    static PopDialog* getShared();
    /// Takes the one dialog out of its tree and drops it; the next `showInNode` builds a new
    /// one. The game keeps its dialog for the whole run; tests call this between cases.
    static void releaseSharedForTests();

    bool init() override { return init(""); }
    /// Loads the layout, centres the box and wires the buttons; an empty `text` keeps the
    /// layout's own question.
    virtual bool init(const std::string& text);

    /// Pops the box in: scale 1.1 in 0.2 s, then 1.0 in 0.1 s; a new answer may be given.
    void popDialogShow();
    /// Shrinks the box to nothing in 0.3 s, then hides and detaches the dialog.
    void popDialogClose();
    void popDialogCloseFinash(eng::Node* sender);

    void yesBtnCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void noBtnCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    /// Keeps the back key from the layers below; the dialog stays open.
    bool onBackKeyDown() override { return true; }

    /// The question shown now ("" without a label).
    std::string getText() const;
    bool isClosing() const { return m_Closing; }
    eng::ui::Widget* getDialogRoot() const { return m_DialogRoot; }

    PopDialog() = default;

private:
    void setText(const std::string& text);
    /// Plays the click, marks the dialog answered and sends `eventName`; false when the touch
    /// is not a release or an answer was already given.
    bool answer(eng::ui::Widget::TouchEventType type, const char* eventName);

    bool m_Closing = false;
    eng::ui::Widget* m_DialogRoot = nullptr;
};
