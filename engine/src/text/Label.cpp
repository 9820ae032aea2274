/*
 * Lays out UTF-8 text in lines and draws it as a single textured quad. Changes of text, size or
 * dimensions run relayout, which decodes the string, breaks it into lines and sets the content
 * size; alignment changes just mark the texture dirty. The next draw renders the glyphs into a new
 * texture if needed. Layout works in pixels, while font size, dimensions, content size and
 * m_lineHeight are in points, with the content scale factor between them.
 */
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "text/FontFace.h"

namespace eng {

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes UTF-8; a malformed, overlong or out-of-range sequence becomes one replacement
// character and decoding goes on at the next byte.
std::u32string decodeUtf8(const std::string& text) {
    // The least code point that needs 0, 1, 2 or 3 extra bytes; anything lower is overlong. The
    // bytes C0 80 decode to 0, below 0x80, and are replaced.
    static constexpr char32_t smallest[4] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t codepoint = lead;
        if ((lead & 0xE0) == 0xC0)
            extra = 1, codepoint = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, codepoint = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, codepoint = lead & 0x07;
        else if (lead >= 0x80)
            extra = -1;
        // A sequence cut off by the end of the text is invalid. Testing `extra` first also keeps
        // -1, the mark of a byte that cannot lead, out of the index arithmetic and the table
        // lookup below.
        bool valid = extra >= 0 && i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each following byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
            // 0xE9.
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        valid = valid && codepoint >= smallest[extra] && codepoint <= 0x10FFFF &&
                (codepoint < 0xD800 || codepoint > 0xDFFF);
        out.push_back(valid ? codepoint : REPLACEMENT_CHARACTER);
        // After an error only the lead byte is skipped, so E2 41 gives a replacement character and
        // then the letter A.
        i += valid ? extra + 1 : 1;
    }
    return out;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

float contentScale() {
    return EngineServices::get()->getContentScaleFactor();
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    auto* label = new Label();
    return autoreleaseIfInitialised(
        label, label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment));
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment) {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    m_text = text;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    // May be null when the font cannot be loaded. The label is still created; it takes its given
    // dimensions as its size and draws nothing.
    m_face = FontFace::get(fontFile);
    relayout();
    return true;
}

Label::~Label() {
    safeRelease(m_texture);
}

void Label::setString(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    relayout();
}

void Label::setFontSize(float fontSize) {
    m_fontSize = fontSize;
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    m_dimensions = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    // Alignment moves lines inside the box but changes neither the breaks nor the content size, so
    // no new layout is needed.
    m_hAlignment = alignment;
    m_textureDirty = true;
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    m_vAlignment = alignment;
    m_textureDirty = true;
}

// Measures in pixels of the face at the label's size; the content size is in points.
void Label::relayout() {
    m_lines.clear();
    m_lineHeight = 0.f;
    m_textureDirty = true;
    if (!m_face || m_fontSize <= 0.f) {
        setContentSize(m_dimensions);
        return;
    }
    const float scale = contentScale();
    // The face is shared between labels, so its size has to be set before each round of measuring.
    // A 12 point font at scale 2 is measured at 24 pixels.
    m_face->setPixelSize(static_cast<unsigned>(std::lround(m_fontSize * scale)));
    m_lineHeight = m_face->lineHeight() / scale;
    const float maxWidth = m_dimensions.width * scale;
    const std::u32string text = decodeUtf8(m_text);
    size_t start = 0;
    // Empty text makes no lines at all, but a newline at the end opens one more: for "a\n" the
    // second round starts at 2, the text's size, and adds an empty line.
    while (!text.empty() && start <= text.size()) {
        const size_t end = std::min(text.find(U'\n', start), text.size());
        breakParagraph(text.substr(start, end - start), maxWidth);
        start = end + 1;
    }
    float widest = 0.f;
    for (const Line& line : m_lines)
        widest = std::max(widest, line.width);
    // Rounding up in pixels before going back to points leaves room for the last partial pixel: a
    // width of 100.3 at scale 2 becomes 101 pixels, or 50.5 points.
    const float fitWidth = std::ceil(widest) / scale;
    const float fitHeight = std::ceil(m_lineHeight * scale * m_lines.size()) / scale;
    // Each dimension is settled on its own; one that is 0 or less fits the text.
    setContentSize({m_dimensions.width > 0.f ? m_dimensions.width : fitWidth,
                    m_dimensions.height > 0.f ? m_dimensions.height : fitHeight});
}

// Appends the lines of one paragraph. Lines break after the last space that keeps them
// inside `maxWidth` (pixels, 0 = no limit); the spaces at a break are dropped.
void Label::breakParagraph(const std::u32string& paragraph, float maxWidth) {
    Line line;
    size_t lastSpace = std::u32string::npos;
    for (char32_t c : paragraph) {
        if (c == U'\r')
            continue;
        const float advance = m_face->advance(c);
        // A space never causes a break, and a line must already hold something, so a character
        // wider than the limit still gets placed.
        const bool overflows = maxWidth > 0.f && line.width + advance > maxWidth &&
                               !line.glyphs.empty() && !isSpace(c);
        if (overflows) {
            Line next;
            // With 10 pixels a character and a limit of 40, "ab cd" overflows at d: "c" is carried
            // over, "ab" is kept, and d then joins "c". Without a space on the line, the break
            // falls right before the current character.
            if (lastSpace != std::u32string::npos) {
                next.glyphs = line.glyphs.substr(lastSpace + 1);
                line.glyphs.resize(lastSpace);
            }
            while (!line.glyphs.empty() && isSpace(line.glyphs.back()))
                line.glyphs.pop_back();
            // Measured again because the removed word and spaces must not count when the line is
            // centred or right-aligned.
            line.width = 0.f;
            for (char32_t kept : line.glyphs)
                line.width += m_face->advance(kept);
            m_lines.push_back(line);
            for (char32_t carried : next.glyphs)
                next.width += m_face->advance(carried);
            line = next;
            // The index belonged to the finished line. The carried glyphs came after its last
            // space, so the new line has none yet.
            lastSpace = std::u32string::npos;
        }
        if (isSpace(c) && line.glyphs.empty() && !m_lines.empty() && maxWidth > 0.f)
            continue;  // a wrapped line does not start with the space it broke at
        if (isSpace(c))
            lastSpace = line.glyphs.size();
        line.glyphs.push_back(c);
        line.width += advance;
    }
    // Added even when empty, so a blank paragraph keeps its line height.
    m_lines.push_back(line);
}

float Label::lineStartX(const Line& line, float boxWidth) const {
    switch (m_hAlignment) {
        case TextHAlignment::CENTER:
            // Whole pixels: a 33 pixel line in a box of 100 starts at 33, not 33.5. A line wider
            // than the box gets a negative start and is clipped when rendered.
            return std::floor((boxWidth - line.width) / 2.f);
        case TextHAlignment::RIGHT:
            return std::floor(boxWidth - line.width);
        case TextHAlignment::LEFT:
            break;
    }
    return 0.f;
}

float Label::blockTop(float boxHeight) const {
    // Back to pixels, the unit of boxHeight. A block taller than the box gets a negative top for
    // CENTER and BOTTOM, which cuts off its first rows.
    const float blockHeight = m_lineHeight * contentScale() * m_lines.size();
    switch (m_vAlignment) {
        case TextVAlignment::CENTER:
            return std::floor((boxHeight - blockHeight) / 2.f);
        case TextVAlignment::BOTTOM:
            return std::floor(boxHeight - blockHeight);
        case TextVAlignment::TOP:
            break;
    }
    return 0.f;
}

Texture2D* Label::renderTexture() const {
    const float scale = contentScale();
    const int width = static_cast<int>(std::ceil(getContentSize().width * scale));
    const int height = static_cast<int>(std::ceil(getContentSize().height * scale));
    if (!m_face || m_lines.empty() || width <= 0 || height <= 0)
        return nullptr;
    // Another label may have set a different size on the shared face since relayout measured the
    // lines.
    m_face->setPixelSize(static_cast<unsigned>(std::lround(m_fontSize * scale)));
    // Premultiplied white: every channel holds the glyph coverage.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    const float lineHeight = m_face->lineHeight();
    float baseline = blockTop(static_cast<float>(height)) + m_face->ascender();
    for (const Line& line : m_lines) {
        float pen = lineStartX(line, static_cast<float>(width));
        for (char32_t c : line.glyphs) {
            FontFace::Glyph glyph;
            if (m_face->render(c, glyph)) {
                const int left = static_cast<int>(std::lround(pen)) + glyph.left;
                // glyph.top counts upwards from the baseline while rows count downwards: with the
                // baseline at 20 and a top of 14, the bitmap starts at row 6.
                const int top = static_cast<int>(std::lround(baseline)) - glyph.top;
                for (int row = 0; row < glyph.rows; ++row) {
                    const int y = top + row;
                    if (y < 0 || y >= height)
                        continue;
                    for (int column = 0; column < glyph.width; ++column) {
                        const int x = left + column;
                        if (x < 0 || x >= width)
                            continue;
                        const uint8_t coverage = glyph.buffer[row * glyph.pitch + column];
                        uint8_t* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                        // Boxes of neighbouring glyphs can overlap. Keeping the larger value stops
                        // the faint edge of one from erasing the other: 200 stays 200 under a new
                        // 40.
                        const uint8_t value = std::max(pixel[3], coverage);
                        pixel[0] = pixel[1] = pixel[2] = pixel[3] = value;
                    }
                }
            }
            // The pen moves even when nothing was rendered, as layout counted that width too. This
            // must follow the copying, since advance reloads the glyph slot that the buffer points
            // into.
            pen += m_face->advance(c);
        }
        baseline += lineHeight;
    }
    return Texture2D::createWithData(rgba.data(), width, height, true);
}

void Label::draw(Renderer* renderer, const Mat4& transform) {
    // Rendering waits until here, so several changes between two frames cost one texture. The flag
    // is cleared for a null result as well, and a label with nothing to show is not rendered again
    // until something changes.
    if (m_textureDirty) {
        assignRetained(m_texture, renderTexture());
        m_textureDirty = false;
    }
    if (!m_texture)
        return;
    // The texture's first row (v = 0) is the top of the text.
    const Quad quad = makeQuad(transform, Rect(Vec2(), getContentSize()), getDisplayedColor(),
                               getDisplayedOpacity(), 0.f, 1.f, 1.f, 0.f);
    renderer->addQuads(m_texture, getProgramState(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
}

}  // namespace eng
