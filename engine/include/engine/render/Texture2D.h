#pragma once
// A GL texture holding an image's pixels.

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/TextureCoverage.h"

namespace eng {

class Image;

/// An RGBA GL texture. Created with linear filtering and clamp-to-edge wrapping; the GL object
/// is deleted with the texture, so it must die while the GL context is current.
class Texture2D : public Ref {
public:
    /// GL enum values for the sampler state.
    struct TexParams {
        uint32_t minFilter;
        uint32_t magFilter;
        uint32_t wrapS;
        uint32_t wrapT;
    };

    /// Uploads a premultiplied copy of `image`, top row at t = 0; null (and a log line) on
    /// failure.
    static Texture2D* createWithImage(const Image& image);
    /// Uploads `width * height` RGBA8 pixels as given: the first row lands at texture
    /// coordinate t = 0 (an image's top row). `rgba` may be null to allocate an uninitialised
    /// texture (render targets). `premultiplied` records what the data holds.
    static Texture2D* createWithData(const uint8_t* rgba, int width, int height,
                                     bool premultiplied);

    Texture2D() = default;
    bool initWithImage(const Image& image);
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied);

    /// The GL texture id (0 before a successful init).
    uint32_t getName() const { return m_name; }
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    /// The size in points: pixels divided by the director's content scale factor.
    Size getContentSize() const;
    Size getContentSizeInPixels() const;
    bool hasPremultipliedAlpha() const { return m_premultiplied; }

    void setTexParameters(const TexParams& params);
    /// Linear filtering (the default).
    void setAntiAliasTexParameters();
    /// Nearest filtering, for pixel-exact drawing.
    void setAliasTexParameters();
    /// Builds the mipmap chain and switches minification to trilinear. GL ES 2 allows this for
    /// power-of-two sizes only: returns false and logs otherwise.
    bool generateMipmap();
    bool hasMipmaps() const { return m_hasMipmaps; }
    /// Which of the texture's pixels show, found when the pixels were uploaded: drawing outside
    /// them adds nothing. Unknown when the content is (render targets) or sampling reaches
    /// further than the neighbouring pixel (mipmaps, wrapping other than clamping to the edge).
    const TextureCoverage& getCoverage() const { return m_coverage; }
    /// What drawing into the texture left in it, for a canvas that knows; ignored while
    /// sampling reaches further than the neighbouring pixel or for another size.
    void setCoverage(const TextureCoverage& coverage);
    /// The smallest rectangle of texture pixels (top-left origin) outside which every pixel is
    /// (0, 0, 0, 0); the whole texture when the content is unknown, empty for a texture with no
    /// visible pixel.
    const Rect& getVisibleRectInPixels() const { return m_coverage.getVisibleRect(); }

    /// The file the texture came from (empty for generated ones); set by the texture cache.
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

protected:
    ~Texture2D() override;

private:
    void applyFilters(uint32_t minFilter, uint32_t magFilter);
    void forgetCoverage();

    uint32_t m_name = 0;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    bool m_premultiplied = false;
    bool m_hasMipmaps = false;
    // Mipmaps or wrapping make a sample read pixels far away: no coverage holds then.
    bool m_samplingReachesFar = false;
    TextureCoverage m_coverage;
    std::string m_path;
};

}  // namespace eng
