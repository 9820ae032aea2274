#pragma once
// A check box: a background picture with a cross shown while selected.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

/// A touch-enabled widget that flips its selected state on every release inside it and then
/// reports the new state to its event callback (before the ENDED touch report). While pressed
/// it shows the selected-background picture when it has one. `setSelected` changes the state
/// without a report. The size follows the background picture unless set explicitly.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross);
    bool init() override;

    void loadTextureBackGround(const std::string& path);
    void loadTextureBackGroundSelected(const std::string& path);
    void loadTextureFrontCross(const std::string& path);

    void setSelected(bool selected) { m_selected = selected; }
    bool isSelected() const { return m_selected; }
    /// Sets the selection callback (replacing any earlier one).
    void addEventListener(EventCallback callback) { m_eventCallback = std::move(callback); }

    void draw(Renderer* renderer, const Mat4& transform) override;

    CheckBox() = default;

protected:
    ~CheckBox() override;
    void onReleasedInside() override;

private:
    Sprite* m_background = nullptr;
    Sprite* m_backgroundSelected = nullptr;
    Sprite* m_cross = nullptr;
    bool m_selected = false;
    EventCallback m_eventCallback;
};

}  // namespace eng::ui
