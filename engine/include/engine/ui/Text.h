#pragma once
// A text widget over a label.

#include <string>

#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

/// Shows text set in a font file. With a text area size of (0, 0) the widget's size fits the
/// text; otherwise the text wraps inside the area's width and is aligned in the area.
class Text : public Widget {
public:
    /// The font of plain text, looked up through FileUtils.
    static constexpr const char* DEFAULT_FONT = "fonts/Quicksand-Medium.ttf";

    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setTextColor(const Color3B& color) { m_textColor = color; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    /// (0, 0) fits the text.
    void setTextAreaSize(const Size& size);

    void draw(Renderer* renderer, const Mat4& transform) override;

    Text() = default;

protected:
    ~Text() override;

private:
    void fitToLabel();

    Label* m_label = nullptr;
    Color3B m_textColor = Color3B::WHITE;
};

}  // namespace eng::ui
