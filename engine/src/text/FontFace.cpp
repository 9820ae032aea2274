/*
 * Loads fonts with FreeType and gives out their metrics and glyph bitmaps. One registry for the
 * whole process owns the library, the font data and the FontFace objects, and FontFace::get
 * returns the same object for the same file name. Size and last loaded glyph are state of that
 * shared face, so each user sets the size before measuring and uses a rendered glyph before
 * loading another.
 */
#include "text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace eng {

struct FontFace::Impl {
    std::vector<uint8_t> data;  // FreeType reads the face from this buffer while it lives
    FT_Face face = nullptr;
    // The last size FreeType accepted; 0 is never requested, so the first setPixelSize always
    // reaches FreeType.
    unsigned pixelSize = 0;
};

namespace {

// The library and every face, torn down together when the process exits.
struct FontRegistry {
    FT_Library library = nullptr;
    std::vector<std::unique_ptr<FontFace::Impl>> impls;
    // Null entries remember files that failed, so each failure is logged once.
    std::map<std::string, std::unique_ptr<FontFace>> faces;

    FontRegistry() {
        if (FT_Init_FreeType(&library) != 0) {
            logError("FontFace: FreeType failed to start; text is not drawn");
            library = nullptr;
        }
    }
    // The order matters: FT_Done_Face needs both the library and the face's data buffer, so the
    // buffers go after the faces and the library last.
    ~FontRegistry() {
        faces.clear();
        for (auto& impl : impls)
            FT_Done_Face(impl->face);
        impls.clear();
        if (library)
            FT_Done_FreeType(library);
    }

    FontFace* load(const std::string& fontFile) {
        if (!library)
            return nullptr;
        FileUtils* files = FileUtils::getInstance();
        if (!files->isFileExist(fontFile)) {
            logWarn("FontFace: font file '%s' not found", fontFile.c_str());
            return nullptr;
        }
        auto impl = std::make_unique<FontFace::Impl>();
        impl->data = files->getData(fontFile);
        if (impl->data.empty()) {
            logWarn("FontFace: cannot read font file '%s'", fontFile.c_str());
            return nullptr;
        }
        if (FT_New_Memory_Face(library, impl->data.data(), static_cast<FT_Long>(impl->data.size()),
                               0, &impl->face) != 0) {
            logWarn("FontFace: '%s' is not a font FreeType can read", fontFile.c_str());
            return nullptr;
        }
        auto* face = new FontFace(impl.get());
        // Moving the pointer leaves the Impl and its buffer where they are, so the addresses held
        // by FreeType and `face` stay valid.
        impls.push_back(std::move(impl));
        return face;
    }
};

FontRegistry& registry() {
    static FontRegistry instance;
    return instance;
}

}  // namespace

FontFace* FontFace::get(const std::string& fontFile) {
    FontRegistry& fonts = registry();
    auto found = fonts.faces.find(fontFile);
    if (found != fonts.faces.end())
        return found->second.get();
    FontFace* face = fonts.load(fontFile);
    // Stores null as well, so a failed file is not tried again. The key is the name as given: two
    // spellings of one path load two faces.
    fonts.faces[fontFile].reset(face);
    return face;
}

void FontFace::setPixelSize(unsigned pixels) {
    if (pixels == 0)
        pixels = 1;
    // If FreeType refuses the size, the old one stays recorded and the next call tries again.
    if (pixels != m_impl->pixelSize && FT_Set_Pixel_Sizes(m_impl->face, 0, pixels) == 0)
        m_impl->pixelSize = pixels;
}

float FontFace::lineHeight() const {
    // FreeType's metrics are in 64ths of a pixel: 1216 means 19 pixels.
    return static_cast<float>(m_impl->face->size->metrics.height) / 64.f;
}

float FontFace::ascender() const {
    return static_cast<float>(m_impl->face->size->metrics.ascender) / 64.f;
}

float FontFace::advance(char32_t codepoint) {
    if (FT_Load_Char(m_impl->face, codepoint, FT_LOAD_DEFAULT) != 0)
        return 0.f;
    return static_cast<float>(m_impl->face->glyph->advance.x) / 64.f;
}

bool FontFace::render(char32_t codepoint, Glyph& glyph) {
    if (FT_Load_Char(m_impl->face, codepoint, FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot slot = m_impl->face->glyph;
    // Glyph describes one byte per pixel, so bitmaps in other formats are refused.
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.rows = static_cast<int>(slot->bitmap.rows);
    glyph.pitch = slot->bitmap.pitch;
    // Points into the face's own glyph slot; the next advance or render on this face overwrites
    // it, so copy the pixels first.
    glyph.buffer = slot->bitmap.buffer;
    return true;
}

}  // namespace eng
