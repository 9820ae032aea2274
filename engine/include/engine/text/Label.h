#pragma once
// A text node: UTF-8 text set in a TrueType font, wrapped and aligned inside its box.

#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace eng {

class Texture2D;
class FontFace;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/// Draws text with a font file (looked up through FileUtils) at a size in points. The text is
/// white coverage tinted by the node's colour and opacity. With dimensions (0, 0) the node's
/// content size fits the text; a width above 0 wraps lines at word boundaries inside it (a word
/// wider than the box is broken between characters); a height above 0 fixes the box height,
/// and the text block is placed in the box by the vertical alignment. '\n' starts a new line.
/// A font that cannot be loaded is logged once; the label then has no size and draws nothing.
class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontSize(float fontSize);
    void setDimensions(const Size& dimensions);
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);

    /// Lines after wrapping (0 without a usable font or with empty text).
    size_t getLineCount() const { return m_lines.size(); }
    /// The height of one line in points.
    float getLineHeight() const { return m_lineHeight; }

    void draw(Renderer* renderer, const Mat4& transform) override;

    Label() = default;

protected:
    ~Label() override;

private:
    struct Line {
        std::u32string glyphs;
        float width = 0.f;
    };

    // Re-runs line breaking and sizing now; the picture is redrawn at the next draw.
    void relayout();
    void breakParagraph(const std::u32string& paragraph, float maxWidth);
    float lineStartX(const Line& line, float boxWidth) const;
    float blockTop(float boxHeight) const;
    // Rasterises the lines into a new autoreleased texture (null when there is nothing to show).
    Texture2D* renderTexture() const;

    std::string m_text;
    float m_fontSize = 12.f;
    Size m_dimensions;
    TextHAlignment m_hAlignment = TextHAlignment::LEFT;
    TextVAlignment m_vAlignment = TextVAlignment::TOP;

    FontFace* m_face = nullptr;
    std::vector<Line> m_lines;
    float m_lineHeight = 0.f;
    Texture2D* m_texture = nullptr;
    bool m_textureDirty = true;
};

}  // namespace eng
