/*
 * Uploads RGBA pixels into a GL texture and manages its sampling state, size and coverage record.
 * Both factories end in initWithData, which creates the GL name and resets the state the other
 * methods build on. The coverage is computed from the uploaded pixels and is dropped once
 * filtering or wrapping lets a sample draw on distant texels. Changes to the texture go through
 * withTextureBound, so the caller's 2D binding survives them.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"

namespace eng {

namespace {

// A power of two has a single bit set, so clearing its lowest bit leaves zero: 64 & 63 is 0, while
// 96 & 95 is 64. Zero would pass the bit test, hence the check for a positive value.
bool isPowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

// Runs `body` with `name` bound to GL_TEXTURE_2D and restores the previous binding, so a
// texture made mid-frame does not disturb the renderer's state.
template <class Body>
void withTextureBound(GLuint name, Body body) {
    // The binding read and restored is that of the active texture unit, so the body must not
    // switch units.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    body();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

// Autoreleases the texture when `initialised`, destroys it otherwise (see createWithInit).
Texture2D* autoreleasedOrNull(Texture2D* texture, bool initialised) {
    if (initialised) {
        texture->autorelease();
        return texture;
    }
    texture->release();
    return nullptr;
}

}  // namespace

Texture2D* Texture2D::createWithImage(const Image& image) {
    auto* texture = new Texture2D();
    return autoreleasedOrNull(texture, texture->initWithImage(image));
}

Texture2D* Texture2D::createWithData(const uint8_t* rgba, int width, int height,
                                     bool premultiplied) {
    auto* texture = new Texture2D();
    return autoreleasedOrNull(texture, texture->initWithData(rgba, width, height, premultiplied));
}

Texture2D::~Texture2D() {
    if (m_name)
        glDeleteTextures(1, &m_name);
}

bool Texture2D::initWithImage(const Image& image) {
    if (image.getDataLen() == 0) {
        logWarn("Texture2D: cannot make a texture from an empty image");
        return false;
    }
    // The source image is const, so the alpha is multiplied into a copy, and the texture is
    // flagged as premultiplied to match.
    Image premultiplied = image;
    premultiplied.premultiplyAlpha();
    return initWithData(premultiplied.getData(), premultiplied.getWidth(),
                        premultiplied.getHeight(), true);
}

// Can run again on a live texture, replacing its GL storage. The size is checked before the old
// name is deleted, so a rejected size leaves the existing texture as it was. A null rgba allocates
// storage with undefined contents.
bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        logWarn("Texture2D: invalid size %dx%d (GL limit %d)", width, height, maxSize);
        return false;
    }
    if (m_name)
        glDeleteTextures(1, &m_name);
    // Report errors left by earlier calls here, so the check after the upload sees only its own.
    ENG_CHECK_GL();
    glGenTextures(1, &m_name);
    withTextureBound(m_name, [&] {
        // Rows are read as tightly packed, with no padding between them. This setting is global GL
        // state and stays at 1 afterwards, since withTextureBound restores only the binding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // GL's default wrap is repeat, which ES 2 does not support for sizes that are not powers
        // of two; clamping keeps such textures usable. The default minifying filter expects
        // mipmaps, so the linear one above matters as well.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    });
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logError("Texture2D: uploading %dx%d pixels failed (GL error 0x%04X)", width, height,
                 error);
        glDeleteTextures(1, &m_name);
        // Zero marks the texture as having no GL object, which the destructor and the setters test
        // for.
        m_name = 0;
        return false;
    }
    // The size must be stored before the coverage is set, because forgetCoverage reads these
    // fields.
    m_pixelsWide = width;
    m_pixelsHigh = height;
    m_premultiplied = premultiplied;
    m_hasMipmaps = false;
    m_samplingReachesFar = false;
    if (rgba) {
        m_coverage = TextureCoverage(rgba, width, height);
    } else {
        forgetCoverage();
    }
    return true;
}

// Converts pixels to content units: 256 pixels at a scale factor of 2 give 128.
Size Texture2D::getContentSize() const {
    const float scale = EngineServices::get()->getContentScaleFactor();
    return Size(m_pixelsWide / scale, m_pixelsHigh / scale);
}

Size Texture2D::getContentSizeInPixels() const {
    return Size(static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh));
}

// Accepts coverage supplied from outside only if its size matches the texture and sampling stays
// local; otherwise the call is silently ignored and the current coverage stays.
void Texture2D::setCoverage(const TextureCoverage& coverage) {
    if (!m_samplingReachesFar && coverage.getWidth() == m_pixelsWide &&
        coverage.getHeight() == m_pixelsHigh)
        m_coverage = coverage;
}

// Swaps in a coverage built from the size alone, with no pixel data behind it.
void Texture2D::forgetCoverage() {
    m_coverage = TextureCoverage(m_pixelsWide, m_pixelsHigh);
}

void Texture2D::setTexParameters(const TexParams& params) {
    if (!m_name)
        return;
    const bool nearOrLinear = params.minFilter == GL_LINEAR || params.minFilter == GL_NEAREST;
    // With plain linear or nearest filtering and clamped edges, a sample touches only the texels
    // next to its coordinate. Mipmaps average wider areas and repeating wraps to the opposite
    // edge, so per-texel coverage no longer describes what gets drawn. Returning to local
    // parameters clears the flag but does not bring back the forgotten coverage.
    m_samplingReachesFar =
        !nearOrLinear || params.wrapS != GL_CLAMP_TO_EDGE || params.wrapT != GL_CLAMP_TO_EDGE;
    if (m_samplingReachesFar)
        forgetCoverage();
    withTextureBound(m_name, [&] {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
    });
    ENG_CHECK_GL();
}

void Texture2D::setAntiAliasTexParameters() {
    // A mipmapped minifying filter is chosen only when the levels exist; without them GL treats
    // the texture as incomplete and it samples as black.
    applyFilters(m_hasMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, GL_LINEAR);
}

void Texture2D::setAliasTexParameters() {
    applyFilters(m_hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST, GL_NEAREST);
}

// Changes the filters and leaves the wrap modes alone, unlike setTexParameters.
void Texture2D::applyFilters(uint32_t minFilter, uint32_t magFilter) {
    if (!m_name)
        return;
    withTextureBound(m_name, [&] {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    });
}

bool Texture2D::generateMipmap() {
    if (!m_name) {
        logWarn("Texture2D::generateMipmap: the texture has no pixels");
        return false;
    }
    if (!isPowerOfTwo(m_pixelsWide) || !isPowerOfTwo(m_pixelsHigh)) {
        logWarn("Texture2D::generateMipmap: %dx%d is not a power of two; GL ES 2 cannot mipmap it",
                m_pixelsWide, m_pixelsHigh);
        return false;
    }
    withTextureBound(m_name, [&] {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    });
    m_hasMipmaps = true;
    // Each level halves the size, so a texel at level 3 blends an 8x8 block of the original. One
    // sample can therefore pick up pixels well away from its coordinate, and the coverage has to
    // go.
    m_samplingReachesFar = true;
    forgetCoverage();
    ENG_CHECK_GL();
    return true;
}

}  // namespace eng
