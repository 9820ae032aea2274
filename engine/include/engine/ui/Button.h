#pragma once
// A push button with pictures for its normal, pressed and disabled looks and a title.

#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

namespace eng::ui {

/// A touch-enabled widget showing its normal picture. While pressed it shows the pressed
/// picture, or the normal one scaled up by `PRESSED_SCALE` when it has none. When disabled or
/// not bright it shows the disabled picture, or the normal one greyed. The title is drawn
/// centred over the picture. The size follows the normal picture unless set explicitly.
class Button : public Widget {
public:
    static constexpr float PRESSED_SCALE = 1.1f;
    /// The font of titles, looked up through FileUtils.
    static constexpr const char* DEFAULT_TITLE_FONT = "fonts/Quicksand-Bold.ttf";

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled);
    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return m_titleText; }
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color) { m_titleColor = color; }

    void draw(Renderer* renderer, const Mat4& transform) override;

    Button() = default;

protected:
    ~Button() override;

private:
    // The picture for the current state and the scale it is drawn at about the centre.
    Sprite* currentPicture(float& scale, Color3B& tint) const;
    Label* title();

    Sprite* m_normal = nullptr;
    Sprite* m_pressed = nullptr;
    Sprite* m_disabled = nullptr;
    Label* m_title = nullptr;
    std::string m_titleText;
    float m_titleFontSize = 28.f;
    Color3B m_titleColor = Color3B::WHITE;
};

}  // namespace eng::ui
