#pragma once
// TrueType faces loaded once per font file and shared by every label that uses them.

#include <cstdint>
#include <string>

namespace eng {

/// One FreeType face. Sizes and metrics are in pixels; `setPixelSize` applies to the calls
/// after it, so a caller sets its size before measuring or rendering.
class FontFace {
public:
    /// A coverage bitmap of one glyph: `rows` rows of `width` bytes, `pitch` bytes apart, with
    /// its top-left corner `left` right of the pen and `top` above the baseline.
    struct Glyph {
        int left = 0, top = 0, width = 0, rows = 0, pitch = 0;
        const uint8_t* buffer = nullptr;
    };

    /// The face of a font file looked up through FileUtils; null when it cannot be read or
    /// parsed (logged once per file). Faces live until the process ends.
    static FontFace* get(const std::string& fontFile);

    void setPixelSize(unsigned pixels);
    float lineHeight() const;
    float ascender() const;
    /// The pen advance of one character (0 when the face cannot load it).
    float advance(char32_t codepoint);
    /// Renders one character; false when the face has nothing for it.
    bool render(char32_t codepoint, Glyph& glyph);

    struct Impl;
    explicit FontFace(Impl* impl) : m_impl(impl) {}

private:
    Impl* m_impl;
};

}  // namespace eng
