#pragma once
// The picture embedded in a particle description: base64 text of compressed PNG bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image;

/// Turns a `textureImageData` value into picture bytes: base64 (white space ignored), then
/// gzip or zlib inflation. Bytes that are already a PNG are passed through. Refuses output over
/// `MAX_TEXTURE_IMAGE_BYTES`. Returns false with a reason in `error`.
bool inflateTextureImageData(const std::string& base64, std::vector<uint8_t>& bytes,
                             std::string& error);

/// `inflateTextureImageData` followed by decoding the picture into `image`.
bool decodeTextureImageData(const std::string& base64, Image& image, std::string& error);

/// The largest inflated picture accepted (a guard against compression bombs).
constexpr size_t MAX_TEXTURE_IMAGE_BYTES = 16u << 20;

}  // namespace eng
