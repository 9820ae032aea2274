#pragma once
// A layer whose user interface comes from a UI layout file, with one background picture,
// widget lookup by name, button wiring and the sound check box.

#include <string>

#include "engine/ui/Widget.h"
#include "framework/layer_base/CFLayer.h"

namespace eng {
class Sprite;
}

class StudioLayer : public CFLayer {
public:
    static StudioLayer* create(const std::string& path);
    /// Loads the layout into the UI sub-layer. A layout that does not load leaves the layer
    /// without UI; the layer is still made.
    virtual bool initWithFile(const std::string& path);

    /// The first widget named `name` below the layout's root, or null.
    eng::ui::Widget* getUIChildByName(const std::string& name) const;

    /// The first widget named `name` below `widget`, given `callback` as its touch callback
    /// (whatever its type), and returned as a T (null when it is not one).
    template <class T>
    T* findViewByName(eng::ui::Widget* widget, const std::string& name,
                      eng::ui::Widget::TouchCallback callback) {
        eng::ui::Widget* found = widget ? widget->seekWidgetByName(name) : nullptr;
        if (found && callback)
            found->addTouchEventListener(std::move(callback));
        return dynamic_cast<T*>(found);
    }

    /// Gives `callback` to every button that is a direct child of `node`.
    void setBtnClickCall(eng::Node* node, const eng::ui::Widget::TouchCallback& callback);
    /// The full-screen background: created centred on the design area on the first call, its
    /// picture replaced on later calls.
    void setBackground(const std::string& path);
    /// Wires the check box `name` to the master sound switch: each change flips the switch and
    /// then plays `effect`; the box shows checked while the sound is off.
    void setMusicClick(const std::string& name, const std::string& effect);

    eng::ui::Widget* m_RootWidget = nullptr;
    eng::Sprite* m_Background = nullptr;

protected:
    /// The buttons along the top of the dressing-room scenes.
    static constexpr char kPublicBackButton[] = "public_btn_back";
    static constexpr char kPublicNextButton[] = "public_btn_next";
    static constexpr char kPublicMoreButton[] = "public_btn_more";

    /// The name of the button a counted click released, after the button click sound. Only
    /// the touch-ended event of a widget counts, and nothing while `leaving`: empty then.
    static std::string countedClick(eng::Ref* sender, eng::ui::Widget::TouchEventType type,
                                    bool leaving);
};
