/*
 * Turns the base64 text of an embedded picture into an Image. The decoded bytes are used as they
 * stand if they are a PNG, and otherwise inflated as gzip or zlib up to a size limit. A stage that
 * fails sets error and returns false, which ends the chain.
 */
#include "engine/particles/TextureImageData.h"

#include <zlib.h>

#include <cstring>

#include "engine/render/Image.h"

namespace eng {
namespace {

// The value of a base64 digit, -1 for padding and -2 for anything else.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return c == '=' ? -1 : -2;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Gathers six bits per digit and appends a byte once eight are waiting: "TWFu" gives "Man". Bits
// left at the end are dropped, so "TQ==" gives just "M".
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out, std::string& error) {
    uint32_t bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c))
            continue;
        const int digit = base64Digit(c);
        // Once padding has begun, only more padding or white space may follow.
        if (digit == -2 || (padding && digit != -1)) {
            error = "textureImageData is not base64";
            return false;
        }
        if (digit == -1) {
            padding = true;
            continue;
        }
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // Older bits remain above the wanted byte; the cast cuts them off.
            out.push_back(static_cast<uint8_t>(bits >> bitCount));
        }
    }
    if (out.empty()) {
        error = "textureImageData is empty";
        return false;
    }
    return true;
}

bool isPng(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

// Inflates a gzip or zlib stream (the header tells which) into `out`.
bool inflateBytes(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, std::string& error) {
    z_stream stream{};
    // 15 allows the largest window, and adding 32 turns on the header detection.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "cannot start the inflater";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Checked after each chunk, so the output passes the limit by at most one chunk before the
        // work stops.
        if (out.size() > MAX_TEXTURE_IMAGE_BYTES) {
            inflateEnd(&stream);
            error = "textureImageData inflates to more than " +
                    std::to_string(MAX_TEXTURE_IMAGE_BYTES) + " bytes";
            return false;
        }
        // A completely filled chunk may mean that output is still waiting inside zlib, so only a
        // partly filled one with no input left proves the data was cut short.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            status = Z_BUF_ERROR;  // the input ended before the stream did
    }
    const std::string reason = stream.msg ? stream.msg : "truncated";
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        error = "textureImageData is not a complete gzip or zlib stream (" + reason + ")";
        return false;
    }
    return true;
}

}  // namespace

bool inflateTextureImageData(const std::string& base64, std::vector<uint8_t>& bytes,
                             std::string& error) {
    std::vector<uint8_t> compressed;
    if (!decodeBase64(base64, compressed, error))
        return false;
    if (isPng(compressed)) {
        bytes = std::move(compressed);
        return true;
    }
    // inflateBytes appends, so earlier contents must go first.
    bytes.clear();
    return inflateBytes(compressed, bytes, error);
}

bool decodeTextureImageData(const std::string& base64, Image& image, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!inflateTextureImageData(base64, bytes, error))
        return false;
    if (!image.initWithData(bytes.data(), bytes.size())) {
        error = "textureImageData holds no readable picture";
        return false;
    }
    return true;
}

}  // namespace eng
