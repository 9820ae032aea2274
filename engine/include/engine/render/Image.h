#pragma once
// Decoded images in memory: PNG and JPEG in and out, as 8-bit RGBA.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

/// An RGBA8 pixel buffer, rows top first, straight alpha unless `premultiplyAlpha` was called.
/// Decoding never throws or crashes: bad data makes the init call return false and log why.
class Image {
public:
    /// The longest side a decoded picture may have: the GL maximum texture size every target
    /// of the game supports. A fixed number rather than a GL query, because pictures are also
    /// decoded on the loader thread, where no GL context is current.
    static constexpr int MAX_DECODED_SIDE = 4096;
    /// The most pixels a decoded picture may have (16 MiB as RGBA), about four times the largest
    /// picture of the game's content (720x1400).
    static constexpr uint64_t MAX_DECODED_PIXELS = 2048 * 2048;

    Image() = default;
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    /// Resolves `path` through FileUtils, reads it and decodes it.
    bool initWithFile(const std::string& path);
    /// Decodes PNG or JPEG bytes (recognised by their signature) into RGBA8. A picture larger
    /// than `MAX_DECODED_SIDE` a side or `MAX_DECODED_PIXELS` in all is refused, from its header
    /// and before any pixel is allocated, with a log line. A PNG's chunks other than the picture's
    /// own (text, colour profiles, unknown chunks) are passed over, never kept; a JPEG is refused
    /// at its first warning (corrupt or missing data) and when it has more than 100 scans.
    bool initWithData(const uint8_t* data, size_t size);
    /// Copies `width * height` RGBA8 pixels, rows top first.
    bool initWithRawData(int width, int height, const uint8_t* rgba);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const uint8_t* getData() const { return m_pixels.data(); }
    uint8_t* getData() { return m_pixels.data(); }
    size_t getDataLen() const { return m_pixels.size(); }
    /// The pixel at column `x`, row `y` counted from the top; transparent black when outside.
    Color4B getPixel(int x, int y) const;

    /// The image as PNG bytes (RGBA); empty on failure.
    std::vector<uint8_t> encodePng() const;
    /// The image as JPEG bytes at `quality` (1-100), alpha dropped; empty on failure.
    std::vector<uint8_t> encodeJpeg(int quality) const;
    /// Writes PNG for ".png" and JPEG for ".jpg"/".jpeg" (case-insensitive), atomically.
    /// Returns false and logs for any other extension or a write failure.
    bool saveToFile(const std::string& path, int jpegQuality = 90) const;

    /// Reverses the row order.
    void flipVertical();
    /// Multiplies the colour channels by alpha.
    void premultiplyAlpha();

private:
    bool decodePng(const uint8_t* data, size_t size);
    bool decodeJpeg(const uint8_t* data, size_t size);

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};

}  // namespace eng
