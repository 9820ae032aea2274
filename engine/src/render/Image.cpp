#include "engine/render/Image.h"

#include <png.h>

// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Raw pixels come from screen captures and render targets, which may be larger than a texture.
constexpr int kMaxRawDimension = 16384;

// With both sides at most 16384, width * height * 4 is at most 2^30 bytes, which fits even a
// 32-bit size_t.
bool validRawDimensions(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxRawDimension && height <= kMaxRawDimension;
}

// Refuses, from the header alone, a picture too large to become a texture: a small file must not
// make the decoder allocate gigabytes.
bool fitsTexture(uint32_t width, uint32_t height, std::string& refusal) {
    // Widened before multiplying: in 32 bits 65536x65536 would wrap to 0, while 64 bits hold the
    // product of any two 32-bit sides.
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    if (width > 0 && height > 0 && width <= Image::MAX_DECODED_SIDE &&
        height <= Image::MAX_DECODED_SIDE && pixels <= Image::MAX_DECODED_PIXELS)
        return true;
    // Written only on refusal, so a non-empty text tells the caller that size, not damage, ended
    // the decode.
    refusal = "picture of " + std::to_string(width) + "x" + std::to_string(height) +
              " pixels refused: a texture has at most " + std::to_string(Image::MAX_DECODED_SIDE) +
              " pixels a side and " + std::to_string(Image::MAX_DECODED_PIXELS) + " in all";
    return false;
}

// The size is tested first, so memcmp never reads past a buffer shorter than the signature.
bool isPng(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

// Matches the start-of-image marker FF D8 and the FF that opens the next marker.
bool isJpeg(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// Returns the extension with its dot, in lower case: "shots/A.PNG" gives ".png". In "v1.2/shot"
// the last dot comes before the last slash and belongs to a directory, so the result is empty.
std::string lowerExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string extension = path.substr(dot);
    // tolower is defined only for EOF and values an unsigned char can hold, so the lambda takes
    // its argument as one; a negative plain char would be out of range.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// libpng reports fatal errors through the error callback, which jumps back to the setjmp in
// runPngDecode; every object that outlives the jump lives in the caller's frame.
struct PngReadState {
    // Borrowed from the caller, who must keep the bytes alive until the decode returns.
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Bytes already handed to libpng. It never exceeds size, which keeps the subtraction in
    // pngReadFromMemory from wrapping.
    size_t offset = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string error;
    // Set when the header names a picture too large to decode.
    std::string refusal;
};

// Tightly packed RGBA in the order the file gives its rows. After a failed run it may hold part of
// a picture and must be thrown away.
struct PngDecodeResult {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// Must not return, as libpng relies on its error handler leaving by a jump. The message is stored
// first, because runPngDecode then only reports false.
void pngError(png_structp png, png_const_charp message) {
    static_cast<PngReadState*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// Warnings (unknown colour profiles and the like) do not affect the pixels.
void pngWarning(png_structp, png_const_charp) {}

void pngReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    // Compared with the bytes left instead of adding to offset, so a huge length cannot overflow.
    // png_error jumps away, so the copy runs only when all the bytes are there.
    if (length > state->size - state->offset)
        png_error(png, "unexpected end of data");
    std::memcpy(out, state->data + state->offset, length);
    state->offset += length;
}

// Asks libpng for 8-bit RGBA whatever the source holds: palettes and low bit depths are
// expanded, 16-bit samples scaled (not gamma-converted), grey copied to RGB and an opaque
// alpha added where the source has none.
void requestRgba8(png_structp png, png_infop info) {
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    // png_set_expand already turns a tRNS chunk into real alpha, so only a source with neither an
    // alpha channel nor tRNS gets the filler.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Lets png_read_image run all the passes of an interlaced picture.
    png_set_interlace_handling(png);
    // Applies the requests to the info struct; without it png_get_rowbytes would still describe
    // the source's rows.
    png_read_update_info(png, info);
}

// Every chunk but the picture's own (IHDR, PLTE, tRNS, IDAT, IEND) is passed over as it is read,
// its checksum checked and nothing kept or expanded: text, colour profiles and unknown chunks
// can be many and expand to far more than their size, and the engine uses none of them.
void skipAncillaryChunks(png_structp png) {
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
}

bool runPngDecode(PngReadState& state, std::vector<png_bytep>& rows, PngDecodeResult& result) {
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    png_set_read_fn(state.png, &state, pngReadFromMemory);
    skipAncillaryChunks(state.png);
    png_read_info(state.png, state.info);
    const png_uint_32 width = png_get_image_width(state.png, state.info);
    const png_uint_32 height = png_get_image_height(state.png, state.info);
    if (!fitsTexture(width, height, state.refusal))
        return false;
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    requestRgba8(state.png, state.info);
    if (png_get_rowbytes(state.png, state.info) != static_cast<size_t>(result.width) * 4) {
        state.error = "unexpected row layout";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(result.width) * 4;
    result.pixels.resize(rowBytes * result.height);
    rows.resize(result.height);
    for (int row = 0; row < result.height; ++row)
        rows[row] = &result.pixels[row * rowBytes];
    png_read_image(state.png, rows.data());
    png_read_end(state.png, nullptr);
    return true;
}

// More scans than any encoder makes: each scan passes over the whole picture, so a small file
// of many scans would otherwise keep the decoder busy for seconds.
constexpr int kMaxJpegScans = 100;

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// setjmp in the function driving the codec. A warning (corrupt data, a premature end, which
// libjpeg would otherwise pad with grey) jumps back too, so the picture is refused at once
// rather than after the decoder went through the rest of the file. So does a file with more
// than kMaxJpegScans scans, seen by the progress monitor.
struct JpegErrorManager {
    jpeg_error_mgr base;
    jpeg_progress_mgr progress;
    std::jmp_buf jumpBuffer;
    bool tooManyScans = false;
};

// The message is not formatted here; the error manager still holds its code and parameters after
// the jump, and jpegErrorText reads them there.
void jpegErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    std::longjmp(manager->jumpBuffer, 1);
}

// Level -1 is a warning; the others are trace messages.
void jpegEmitMessage(j_common_ptr info, int level) {
    if (level < 0)
        jpegErrorExit(info);
}

void jpegProgress(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxJpegScans)
        return;
    manager->tooManyScans = true;
    std::longjmp(manager->jumpBuffer, 1);
}

void installJpegErrors(JpegErrorManager& manager) {
    jpeg_std_error(&manager.base);
    manager.base.error_exit = jpegErrorExit;
    manager.base.emit_message = jpegEmitMessage;
    manager.progress = {};
    manager.progress.progress_monitor = jpegProgress;
}

std::string jpegErrorText(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    return text;
}

struct JpegDecodeResult {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    std::string error;
    // Set when the header names a picture too large to decode.
    std::string refusal;
};

// Runs the decoder; every object that outlives a longjmp lives in the caller's frame.
bool runJpegDecode(jpeg_decompress_struct& info, JpegErrorManager& errors, const uint8_t* data,
                   size_t size, JpegDecodeResult& result) {
    if (setjmp(errors.jumpBuffer)) {
        if (errors.tooManyScans)
            result.refusal = "of more than " + std::to_string(kMaxJpegScans) + " scans refused";
        else
            result.error = jpegErrorText(reinterpret_cast<j_common_ptr>(&info));
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &errors.progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        result.error = "CMYK colour is not supported";
        return false;
    }
    // Before jpeg_start_decompress, which allocates buffers for the whole width (and, for
    // progressive files, the whole picture).
    if (!fitsTexture(info.image_width, info.image_height, result.refusal))
        return false;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    result.width = static_cast<int>(info.output_width);
    result.height = static_cast<int>(info.output_height);
    const size_t rowBytes = static_cast<size_t>(result.width) * 4;
    result.pixels.resize(rowBytes * result.height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &result.pixels[info.output_scanline * rowBytes];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

struct JpegEncodeOutput {
    // Null makes jpeg_mem_dest allocate the memory itself, with malloc, which is why encodeJpeg
    // releases it with free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::string error;
};

// Expects width * height * 4 bytes at rgba, and info.err already pointing at the error manager.
// Errors jump back to the setjmp here, as in runJpegDecode.
bool runJpegEncode(jpeg_compress_struct& info, JpegErrorManager& errors, const uint8_t* rgba,
                   int width, int height, int quality, JpegEncodeOutput& output) {
    if (setjmp(errors.jumpBuffer)) {
        output.error = jpegErrorText(reinterpret_cast<j_common_ptr>(&info));
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &output.buffer, &output.size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBX;  // the fourth byte (alpha) is skipped
    // The defaults depend on in_color_space, so that is set before; the quality replaces the
    // default tables, so it comes after.
    jpeg_set_defaults(&info);
    // A quality outside the range moves to the nearest end: 0 becomes 1 and 150 becomes 100.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is non-const but it only reads the input rows.
        JSAMPROW row = const_cast<uint8_t*>(rgba + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

// Leaves other as an empty 0x0 image, so its size and its pixels still agree.
Image::Image(Image&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)),
      m_pixels(std::move(other.m_pixels)) {
    other.m_pixels.clear();
}

Image& Image::operator=(Image&& other) noexcept {
    // Without this test, moving an image onto itself would wipe its size and pixels.
    if (this != &other) {
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_pixels = std::move(other.m_pixels);
        // After move assignment the standard leaves the source vector's contents unspecified, so
        // it is emptied explicitly.
        other.m_pixels.clear();
    }
    return *this;
}

bool Image::initWithFile(const std::string& path) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        logWarn("Image: file not found: %s", path.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getData(fullPath);
    if (bytes.empty()) {
        logWarn("Image: cannot read %s", fullPath.c_str());
        return false;
    }
    if (!initWithData(bytes.data(), bytes.size())) {
        logWarn("Image: cannot decode %s", fullPath.c_str());
        return false;
    }
    return true;
}

bool Image::initWithData(const uint8_t* data, size_t size) {
    if (!data || size == 0) {
        logWarn("Image: no data to decode");
        return false;
    }
    if (isPng(data, size))
        return decodePng(data, size);
    if (isJpeg(data, size))
        return decodeJpeg(data, size);
    logWarn("Image: unknown image format (%zu bytes, neither PNG nor JPEG)", size);
    return false;
}

bool Image::initWithRawData(int width, int height, const uint8_t* rgba) {
    if (!rgba || !validRawDimensions(width, height)) {
        logWarn("Image: invalid raw image %dx%d%s", width, height, rgba ? "" : " without pixels");
        return false;
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return true;
}

bool Image::decodePng(const uint8_t* data, size_t size) {
    PngReadState state;
    state.data = data;
    state.size = size;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, pngError, pngWarning);
    state.info = state.png ? png_create_info_struct(state.png) : nullptr;
    if (!state.info) {
        logError("Image: cannot start the PNG decoder");
        png_destroy_read_struct(&state.png, nullptr, nullptr);
        return false;
    }
    PngDecodeResult result;
    std::vector<png_bytep> rows;
    const bool decoded = runPngDecode(state, rows, result);
    png_destroy_read_struct(&state.png, &state.info, nullptr);
    if (!decoded && !state.refusal.empty()) {
        logWarn("Image: PNG %s", state.refusal.c_str());
        return false;
    }
    if (!decoded) {
        logWarn("Image: corrupt or truncated PNG data (%s)", state.error.c_str());
        return false;
    }
    m_width = result.width;
    m_height = result.height;
    m_pixels = std::move(result.pixels);
    return true;
}

bool Image::decodeJpeg(const uint8_t* data, size_t size) {
    jpeg_decompress_struct info{};
    JpegErrorManager errors;
    installJpegErrors(errors);
    info.err = &errors.base;
    JpegDecodeResult result;
    const bool decoded = runJpegDecode(info, errors, data, size, result);
    jpeg_destroy_decompress(&info);
    if (!decoded && !result.refusal.empty()) {
        logWarn("Image: JPEG %s", result.refusal.c_str());
        return false;
    }
    if (!decoded) {
        logWarn("Image: corrupt or truncated JPEG data (%s)", result.error.c_str());
        return false;
    }
    m_width = result.width;
    m_height = result.height;
    m_pixels = std::move(result.pixels);
    return true;
}

// Coordinates outside the image give transparent black, and in an empty image all of them are
// outside. In an image 10 pixels wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Color4B{0, 0, 0, 0};
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> Image::encodePng() const {
    if (m_pixels.empty()) {
        logWarn("Image: cannot encode an empty image as PNG");
        return {};
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(m_width);
    png.height = static_cast<png_uint_32>(m_height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call only measures the encoded size.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, m_pixels.data(), 0, nullptr)) {
        logError("Image: PNG encoding failed (%s)", png.message);
        return {};
    }
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, m_pixels.data(), 0, nullptr)) {
        logError("Image: PNG encoding failed (%s)", png.message);
        return {};
    }
    encoded.resize(size);
    return encoded;
}

std::vector<uint8_t> Image::encodeJpeg(int quality) const {
    if (m_pixels.empty()) {
        logWarn("Image: cannot encode an empty image as JPEG");
        return {};
    }
    jpeg_compress_struct info{};
    JpegErrorManager errors;
    installJpegErrors(errors);
    info.err = &errors.base;
    JpegEncodeOutput output;
    const bool encoded =
        runJpegEncode(info, errors, m_pixels.data(), m_width, m_height, quality, output);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes;
    if (encoded) {
        bytes.assign(output.buffer, output.buffer + output.size);
    } else {
        logError("Image: JPEG encoding failed (%s)", output.error.c_str());
    }
    std::free(output.buffer);
    return bytes;
}

bool Image::saveToFile(const std::string& path, int jpegQuality) const {
    const std::string extension = lowerExtension(path);
    std::vector<uint8_t> encoded;
    if (extension == ".png") {
        encoded = encodePng();
    } else if (extension == ".jpg" || extension == ".jpeg") {
        encoded = encodeJpeg(jpegQuality);
    } else {
        logWarn("Image::saveToFile: unsupported file type for %s (use .png, .jpg or .jpeg)",
                path.c_str());
        return false;
    }
    if (encoded.empty())
        return false;
    if (!FileUtils::writeFileAtomically(path, encoded.data(), encoded.size())) {
        logError("Image::saveToFile: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

// Swaps rows from both ends inwards, in place. With 5 rows it swaps 0 with 4 and 1 with 3 and
// leaves 2 alone; in an empty image bottom starts at -1 and the loop never runs.
void Image::flipVertical() {
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(m_pixels.begin() + top * rowBytes, m_pixels.begin() + (top + 1) * rowBytes,
                         m_pixels.begin() + bottom * rowBytes);
    }
}

// Scales each colour by alpha / 255, where adding 127 rounds to nearest: 200 at alpha 128 gives
// (25600 + 127) / 255 = 100. Alpha 255 changes nothing and alpha 0 gives black. A second call
// would darken translucent pixels again.
void Image::premultiplyAlpha() {
    for (size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
        const unsigned alpha = m_pixels[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            m_pixels[i + c] = static_cast<uint8_t>((m_pixels[i + c] * alpha + 127) / 255);
        }
    }
}

}  // namespace eng
