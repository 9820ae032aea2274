// Image decoding, encoding and pixel operations (no GL needed).

#include <gtest/gtest.h>

#include <sys/resource.h>

// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/particles/TextureImageData.h"
#include "engine/render/Image.h"
#include "support/ImageCompare.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

using eng::test::LogCapture;

// The data folder comes from a macro set by the build. The trailing slash lets cases append a bare
// file name.
const std::string kImageDir = std::string(SALON_TEST_DATA_DIR) + "/images/";

// A w x h image whose every channel varies, alpha included (0 and 255 among them), so a
// channel swap, a lost row or a premultiplication shows.
Image makePattern(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Values past 255 wrap around in the cast, for red from x = 7 on. That does no harm,
            // as the pattern only has to vary, not to rise steadily.
            rgba.push_back(static_cast<uint8_t>(x * 40 + 7));
            rgba.push_back(static_cast<uint8_t>(y * 50 + 3));
            rgba.push_back(static_cast<uint8_t>(255 - x * 20 - y * 10));
            // Runs from 0 at the first pixel to 255 at the last: for 5 x 3 the last index is 14
            // and 14 * 255 / 14 = 255. The picture needs at least two pixels, since 1 x 1 would
            // divide by zero.
            rgba.push_back(static_cast<uint8_t>((x + y * width) * 255 / (width * height - 1)));
        }
    }
    Image image;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_TRUE(image.initWithRawData(width, height, rgba.data()));
    return image;
}

// A smooth opaque gradient: JPEG reproduces it closely.
Image makeGradient(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Both sides must be at least 2, as each is divided by its length minus one. At width
            // 32 red goes from 0 to 31 * 255 / 31 = 255.
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 255 / (width - 1)),
                                     static_cast<uint8_t>(y * 255 / (height - 1)), 128, 255});
        }
    }
    Image image;
    EXPECT_TRUE(image.initWithRawData(width, height, rgba.data()));
    return image;
}

// Largest difference in any red, green or blue byte; every fourth byte is alpha and is skipped.
// The loop runs to the length of `a`, so the caller has to make sure that `b` is at least as long.
int maxColourDifference(const Image& a, const Image& b) {
    int worst = 0;
    for (size_t i = 0; i < a.getDataLen(); ++i) {
        if (i % 4 == 3)
            continue;
        worst = std::max(worst, std::abs(a.getData()[i] - b.getData()[i]));
    }
    return worst;
}

}  // namespace

// PNG is lossless, so equality is demanded to the byte. The first pixel has alpha 0 but a colour
// of its own, which would be lost if the pixels were premultiplied on the way.
TEST(ImageCodec, PngRoundTripIsExactIncludingAlpha) {
    const Image original = makePattern(5, 3);
    const std::vector<uint8_t> png = original.encodePng();
    ASSERT_FALSE(png.empty());

    Image decoded;
    ASSERT_TRUE(decoded.initWithData(png.data(), png.size()));
    EXPECT_TRUE(test::imagesEqual(original, decoded));
}

TEST(ImageCodec, JpegRoundTripIsCloseAndOpaque) {
    const Image original = makeGradient(32, 16);
    const std::vector<uint8_t> jpeg = original.encodeJpeg(95);
    ASSERT_FALSE(jpeg.empty());

    Image decoded;
    ASSERT_TRUE(decoded.initWithData(jpeg.data(), jpeg.size()));
    ASSERT_EQ(decoded.getWidth(), 32);
    ASSERT_EQ(decoded.getHeight(), 16);
    // Has to be fatal: the comparison below reads both pictures up to the length of the first.
    ASSERT_EQ(decoded.getDataLen(), original.getDataLen());
    // JPEG is lossy, so a small error per channel is allowed even at quality 95.
    EXPECT_LE(maxColourDifference(original, decoded), 8);
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(decoded.getPixel(x, 15).a, 255);
}

// JPEG has no alpha channel, so the decoder has to fill in 255 whatever the source pixel held.
TEST(ImageCodec, JpegDropsAlphaOfTranslucentPixels) {
    const Image translucent = makePattern(8, 8);
    const std::vector<uint8_t> jpeg = translucent.encodeJpeg(90);
    Image decoded;
    ASSERT_TRUE(decoded.initWithData(jpeg.data(), jpeg.size()));
    EXPECT_EQ(decoded.getPixel(0, 0).a, 255);  // alpha 0 in the source
}

struct PngLayoutCase {
    const char* file;
    int width;
    int height;
    // Must hold width * height entries, because the test indexes it without a bounds check.
    std::vector<Color4B> pixels;  // rows top first
};

class PngLayouts : public ::testing::TestWithParam<PngLayoutCase> {};

// Whatever the layout stored in the file, the result must be four bytes per pixel. The size checks
// are fatal because the pixel loop relies on them.
TEST_P(PngLayouts, DecodeToRgba8) {
    const PngLayoutCase& layout = GetParam();
    Image image;
    ASSERT_TRUE(image.initWithFile(kImageDir + layout.file));
    ASSERT_EQ(image.getWidth(), layout.width);
    ASSERT_EQ(image.getHeight(), layout.height);
    ASSERT_EQ(image.getDataLen(), static_cast<size_t>(layout.width * layout.height * 4));
    for (int i = 0; i < layout.width * layout.height; ++i) {
        // Turns the running index into column and row: at width 4, index 5 is x = 1, y = 1.
        const Color4B actual = image.getPixel(i % layout.width, i / layout.width);
        const Color4B& expected = layout.pixels[i];
        EXPECT_EQ(actual, expected)
            << "pixel " << i << ": got " << int(actual.r) << "," << int(actual.g) << ","
            << int(actual.b) << "," << int(actual.a);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ImageCodec, PngLayouts,
    ::testing::Values(
        PngLayoutCase{"grey8.png",
                      4,
                      2,
                      {{0, 0, 0, 255},
                       {64, 64, 64, 255},
                       {128, 128, 128, 255},
                       {255, 255, 255, 255},
                       {10, 10, 10, 255},
                       {20, 20, 20, 255},
                       {30, 30, 30, 255},
                       {40, 40, 40, 255}}},
        PngLayoutCase{"grey_alpha.png",
                      2,
                      2,
                      {{200, 200, 200, 0}, {100, 100, 100, 128}, {50, 50, 50, 255}, {0, 0, 0, 10}}},
        // Two bits per index, index 0 made transparent by a tRNS chunk.
        PngLayoutCase{"palette2.png",
                      4,
                      1,
                      {{255, 0, 0, 0}, {0, 255, 0, 255}, {0, 0, 255, 128}, {250, 240, 230, 255}}},
        // 16-bit samples are scaled to 8 bits with rounding, without any gamma conversion.
        PngLayoutCase{"rgb16.png", 2, 1, {{255, 128, 0, 255}, {18, 171, 1, 255}}},
        PngLayoutCase{"rgba16.png", 1, 1, {{255, 128, 0, 128}}}),
    [](const auto& info) {
        // Test names may not contain a dot, so the extension is cut off: "grey8.png" becomes
        // "grey8".
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

std::vector<uint8_t> validPng() {
    return makePattern(16, 16).encodePng();
}
// Large enough that half the file ends inside the compressed scan, past the tables.
std::vector<uint8_t> validJpeg() {
    return makePattern(64, 64).encodeJpeg(90);
}

// Takes the bytes by value, so the caller's copy stays whole. A count above the size would append
// zeros instead of cutting, so the cases ask for less than they have.
std::vector<uint8_t> firstBytes(std::vector<uint8_t> bytes, size_t count) {
    bytes.resize(count);
    return bytes;
}

struct BadDataCase {
    // Becomes part of the test name, so it is limited to letters and digits.
    const char* name;
    std::vector<uint8_t> (*makeBytes)();  // built inside the test, not at registration
    // Ties the failure to the intended cause: a decode that failed for another reason would not
    // log this text.
    const char* logFragment;
};

const BadDataCase kBadDataCases[] = {
    {"PngTruncatedInData", [] { return firstBytes(validPng(), validPng().size() / 2); }, "PNG"},
    {"PngTruncatedInHeader", [] { return firstBytes(validPng(), 12); }, "PNG"},
    {"PngCorruptedData",
     [] {
         // The length and the headers stay intact, so only the check of the contents can notice
         // the change.
         std::vector<uint8_t> png = validPng();
         png[png.size() / 2] ^= 0x5A;  // inside the image data: its checksum no longer matches
         return png;
     },
     "PNG"},
    // libjpeg itself only warns here and pads the image with grey.
    {"JpegTruncatedInData", [] { return firstBytes(validJpeg(), validJpeg().size() / 2); },
     "Premature end"},
    {"JpegTruncatedInHeader", [] { return firstBytes(validJpeg(), 20); }, "JPEG"},
    {"JpegGarbageAfterSignature",
     [] {
         // The first three bytes are the JPEG signature, enough to send the data to the JPEG
         // decoder; the 64 bytes after them contain no marker.
         std::vector<uint8_t> jpeg = firstBytes(validJpeg(), 3);
         jpeg.insert(jpeg.end(), 64, 0x11);
         return jpeg;
     },
     "JPEG"},
    {"UnknownFormat", [] { return std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0}; },
     "unknown image format"},
};

class BadImageData : public ::testing::TestWithParam<BadDataCase> {};

// A failed decode must also leave the image empty, with no size or half-filled pixels for a caller
// to pick up.
TEST_P(BadImageData, FailsWithALogLine) {
    const std::vector<uint8_t> bytes = GetParam().makeBytes();
    // Created after the bytes are built, so nothing logged while encoding them can satisfy the
    // check.
    LogCapture logs;
    Image image;
    EXPECT_FALSE(image.initWithData(bytes.data(), bytes.size()));
    EXPECT_TRUE(logs.contains(GetParam().logFragment)) << logs.text();
    EXPECT_EQ(image.getDataLen(), 0u);
    EXPECT_EQ(image.getWidth(), 0);
}

INSTANTIATE_TEST_SUITE_P(ImageCodec, BadImageData, ::testing::ValuesIn(kBadDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCodec, MissingFileAndInvalidRawDataFailWithALogLine) {
    LogCapture logs;
    Image image;
    EXPECT_FALSE(image.initWithFile(kImageDir + "no_such_image.png"));
    EXPECT_TRUE(logs.contains("no_such_image.png")) << logs.text();

    // Valid pixels, so that the first call can fail only for its zero width and the second only
    // for its null pointer.
    const uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(image.initWithRawData(0, 1, pixel));
    EXPECT_FALSE(image.initWithRawData(1, 1, nullptr));
    EXPECT_TRUE(logs.contains("invalid raw image")) << logs.text();
}

// ---- Pictures too large for a texture ----

// A solid picture of the given size, as PNG or JPEG bytes.
std::vector<uint8_t> encodedPicture(bool png, int width, int height) {
    // The cast comes first so that the whole product is computed in `size_t`. The value fills
    // alpha as well as the colours.
    const std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0x80);
    Image image;
    EXPECT_TRUE(image.initWithRawData(width, height, rgba.data()));
    return png ? image.encodePng() : image.encodeJpeg(80);
}

// Writes the lowest `count` bytes of the value, highest first; the bytes must already exist. For
// 4097 with count 2 the shifts are 8 and 0, giving 0x10 and 0x01.
void putBigEndian(std::vector<uint8_t>& bytes, size_t offset, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
}

// A valid 1x1 PNG whose header claims `width` x `height` (its checksum made to match): the
// decoder sees the size before any pixel data.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = encodedPicture(true, 1, 1);
    // Signature (8), IHDR length (4) and type (4), then width and height.
    putBigEndian(png, 16, width, 4);
    // 8 + 4 + 4 puts the width at 16, and its four bytes put the height at 20.
    putBigEndian(png, 20, height, 4);
    // The checksum covers the bytes from 12 to 28, so it is stored at 29. Left as it was, it would
    // no longer match, and the picture could be rejected as damaged instead of as too large.
    const uLong crc = crc32(0, png.data() + 12, 4 + 13);  // type and data of IHDR
    putBigEndian(png, 29, static_cast<uint32_t>(crc), 4);
    return png;
}

// A valid 8x8 JPEG whose frame header claims `width` x `height`.
std::vector<uint8_t> jpegClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> jpeg = encodedPicture(false, 8, 8);
    // Starts after the two-byte start marker. The bound keeps the last byte written, i + 8, inside
    // the data.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        // Two bytes of marker, two of length and one of precision put the height at i + 5 and the
        // width at i + 7, the opposite order to PNG. JPEG carries no checksum that would need to
        // follow.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // baseline frame: length, precision, size
            putBigEndian(jpeg, i + 5, height, 2);
            putBigEndian(jpeg, i + 7, width, 2);
            return jpeg;
        }
    }
    // Does not stop the test, since a function that returns a value cannot use a fatal failure;
    // the unchanged picture is returned.
    ADD_FAILURE() << "no frame header in the encoded JPEG";
    return jpeg;
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form a 24-bit group, which is then read as four 6-bit digits from the top.
        // Missing bytes at the end count as zero bits.
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= bytes[i + 2];
        for (size_t digit = 0; digit < 4; ++digit) {
            // Chooses between a digit and padding. With one byte left over, digits 0 and 1 are
            // real and two '=' follow; with two left over there are three digits and one '='.
            text += i + digit <= bytes.size() ? kDigits[(group >> (18 - 6 * digit)) & 63] : '=';
        }
    }
    return text;
}

// Used both for pictures that must decode and for those that must be refused; unsigned, as the PNG
// header stores its sizes.
struct SizeCase {
    bool png;
    uint32_t width;
    uint32_t height;
};

// Builds names such as "Png4097x1", so a failure shows the format and size at once.
std::string sizeCaseName(const ::testing::TestParamInfo<SizeCase>& info) {
    return std::string(info.param.png ? "Png" : "Jpeg") + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

// Each side at most MAX_DECODED_SIDE and no more than MAX_DECODED_PIXELS in all.
class TextureSizedPictures : public ::testing::TestWithParam<SizeCase> {};

// These pictures are really encoded at full size and decoded again, which shows that the limits
// themselves are still allowed.
TEST_P(TextureSizedPictures, Decode) {
    const SizeCase& size = GetParam();
    const std::vector<uint8_t> bytes =
        encodedPicture(size.png, static_cast<int>(size.width), static_cast<int>(size.height));
    Image image;
    ASSERT_TRUE(image.initWithData(bytes.data(), bytes.size()));
    EXPECT_EQ(image.getWidth(), static_cast<int>(size.width));
    EXPECT_EQ(image.getHeight(), static_cast<int>(size.height));
}

// Covers the longest side in each direction and the largest area, the counterparts of the refused
// sizes one step further on.
INSTANTIATE_TEST_SUITE_P(ImageCodec, TextureSizedPictures,
                         ::testing::Values(SizeCase{true, 4096, 1}, SizeCase{true, 1, 4096},
                                           SizeCase{true, 2048, 2048}, SizeCase{false, 4096, 8},
                                           SizeCase{false, 2048, 2048}),
                         sizeCaseName);

class OversizedPictures : public ::testing::TestWithParam<SizeCase> {};

// Only the header claims the size, so the input stays tiny. Decoding 65500 x 65500 at four bytes
// per pixel would take about 17 GB, so the refusal has to come before the pixel buffer is
// allocated.
TEST_P(OversizedPictures, AreRefusedFromTheHeader) {
    const SizeCase& size = GetParam();
    const std::vector<uint8_t> bytes =
        size.png ? pngClaiming(size.width, size.height) : jpegClaiming(size.width, size.height);
    LogCapture logs;
    Image image;
    EXPECT_FALSE(image.initWithData(bytes.data(), bytes.size()));
    // The message has to name the claimed size, which tells this refusal from a failure caused by
    // damaged data.
    const std::string refusal = "picture of " + std::to_string(size.width) + "x" +
                                std::to_string(size.height) + " pixels refused";
    EXPECT_TRUE(logs.contains(refusal)) << logs.text();
    EXPECT_EQ(image.getDataLen(), 0u);
}

// The two limits are tried separately: 4097 x 1 has few pixels but too long a side, while 2049 x
// 2048 keeps both sides under 4096 and has too many pixels.
INSTANTIATE_TEST_SUITE_P(ImageCodec, OversizedPictures,
                         ::testing::Values(SizeCase{true, 4097, 1}, SizeCase{true, 1, 4097},
                                           SizeCase{true, 2049, 2048}, SizeCase{true, 16384, 16384},
                                           SizeCase{false, 4097, 8}, SizeCase{false, 2048, 2049},
                                           SizeCase{false, 65500, 65500}),
                         sizeCaseName);

// The same limit holds for a picture embedded in a particle description.
TEST(ImageCodec, OversizedPictureEmbeddedInAParticleIsRefused) {
    LogCapture logs;
    Image image;
    std::string error;
    // The picture arrives as base64 text here, and the size check must still apply after that
    // extra decoding step.
    EXPECT_FALSE(decodeTextureImageData(base64(pngClaiming(16384, 16384)), image, error));
    EXPECT_TRUE(logs.contains("picture of 16384x16384 pixels refused")) << logs.text();
    EXPECT_EQ(image.getDataLen(), 0u);
}

// ---- Pictures made to cost far more than their size ----

// The most memory the process has held so far, in KiB.
long peakResidentKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A chunk (type and data, checksum added) inserted right after the IHDR chunk, before the
// picture data, where libpng keeps what it reads.
void insertPngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk(8 + data.size() + 4);
    putBigEndian(chunk, 0, static_cast<uint32_t>(data.size()), 4);
    std::copy(type, type + 4, chunk.begin() + 4);
    std::copy(data.begin(), data.end(), chunk.begin() + 8);
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(4 + data.size()));
    putBigEndian(chunk, 8 + data.size(), static_cast<uint32_t>(crc), 4);
    // The signature, then IHDR's length, type, data and checksum.
    const size_t afterHeader = 8 + 4 + 4 + 13 + 4;
    png.insert(png.begin() + afterHeader, chunk.begin(), chunk.end());
}

// A valid PNG carrying `count` compressed text chunks (zTXt and iTXt in turn) of `textSize`
// bytes each, which deflate packs into about a thousandth of that.
std::vector<uint8_t> pngWithTextBombs(int count, size_t textSize) {
    const std::vector<uint8_t> text(textSize, ' ');
    uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
    std::vector<uint8_t> packed(packedSize);
    EXPECT_EQ(compress2(packed.data(), &packedSize, text.data(), text.size(), 9), Z_OK);
    packed.resize(packedSize);
    // Keyword, its NUL and the compression method; iTXt adds a compressed flag and two empty
    // texts (language and translated keyword).
    const std::vector<uint8_t> zTxtHead = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    const std::vector<uint8_t> iTxtHead = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 1, 0, 0, 0};
    std::vector<uint8_t> png = validPng();
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> data = i % 2 ? iTxtHead : zTxtHead;
        data.insert(data.end(), packed.begin(), packed.end());
        insertPngChunk(png, i % 2 ? "iTXt" : "zTXt", data);
    }
    insertPngChunk(png, "prVt", std::vector<uint8_t>(4096, 7));  // a private chunk too
    return png;
}

TEST(PictureBombs, PngTextChunksAreSkippedUnread) {
    const std::vector<uint8_t> png = pngWithTextBombs(200, 4500000);
    ASSERT_LT(png.size(), 1000000u);
    const long peakBefore = peakResidentKib();
    Image image;
    ASSERT_TRUE(image.initWithData(png.data(), png.size()));
    EXPECT_LT(peakResidentKib() - peakBefore, 64 * 1024) << "KiB held while decoding";
    EXPECT_TRUE(test::imagesEqual(makePattern(16, 16), image));
}

// A flat grey picture as a progressive JPEG: libjpeg's own sequence of scans, or `scans`.
std::vector<uint8_t> progressiveGreyJpeg(int width, int height,
                                         const std::vector<jpeg_scan_info>& scans = {}) {
    const std::vector<uint8_t> grey(static_cast<size_t>(width) * height, 128);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    if (!scans.empty()) {
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(&grey[info.next_scanline * width]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The DC scan, then every AC coefficient on its own: a first pass and a refinement each.
std::vector<jpeg_scan_info> oneScanPerCoefficientPass() {
    std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 0}};
    for (int al = 1; al >= 0; --al) {
        for (int k = 1; k < 64; ++k)
            scans.push_back({1, {0}, k, k, 1 - al, al});
    }
    return scans;
}

// Where each scan (its SOS segment and the entropy-coded data after it) starts and ends.
std::vector<std::pair<size_t, size_t>> scansOf(const std::vector<uint8_t>& jpeg) {
    std::vector<std::pair<size_t, size_t>> scans;
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xD9) {
        const size_t start = at;
        at += 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
        if (jpeg[start + 1] != 0xDA)
            continue;
        // The data ends at the first marker that is not a stuffed zero or a restart.
        while (at + 1 < jpeg.size() && !(jpeg[at] == 0xFF && jpeg[at + 1] != 0 &&
                                         (jpeg[at + 1] < 0xD0 || jpeg[at + 1] > 0xD7)))
            ++at;
        scans.emplace_back(start, at);
    }
    return scans;
}

// libjpeg's progressive file with its third scan (a first pass over AC coefficients, nothing
// but end-of-band runs on a flat picture) repeated: each copy is only a few bytes, but makes
// the decoder go over every block of the picture again. A copy whose header names a component
// the frame does not have may follow: an error that only a decoder going on past the first
// warning meets.
std::vector<uint8_t> jpegWithARepeatedScan(int copies, bool thenAnUnknownComponent) {
    std::vector<uint8_t> jpeg = progressiveGreyJpeg(2048, 2048);
    const auto scans = scansOf(jpeg);
    EXPECT_GT(scans.size(), 3u);
    const std::vector<uint8_t> scan(jpeg.begin() + scans[2].first, jpeg.begin() + scans[2].second);
    std::vector<uint8_t> repeated;
    for (int i = 0; i < copies; ++i)
        repeated.insert(repeated.end(), scan.begin(), scan.end());
    if (thenAnUnknownComponent) {
        repeated.insert(repeated.end(), scan.begin(), scan.end());
        repeated[repeated.size() - scan.size() + 5] = 0x7F;  // marker, length, count, component
    }
    jpeg.insert(jpeg.begin() + scans[2].second, repeated.begin(), repeated.end());
    return jpeg;
}

struct ScanCase {
    const char* name;
    std::vector<uint8_t> (*makeBytes)();
    const char* refusal;  // null when the picture decodes
};

const ScanCase kScanCases[] = {
    {"LibjpegProgression", [] { return progressiveGreyJpeg(2048, 2048); }, nullptr},
    {"OneScanPerCoefficientPass",
     [] { return progressiveGreyJpeg(64, 64, oneScanPerCoefficientPass()); },
     "JPEG of more than 100 scans refused"},
    {"ARepeatedScanThenAnUnknownComponent", [] { return jpegWithARepeatedScan(1, true); },
     "(Inconsistent progression sequence"},
    {"AScanRepeated20000Times", [] { return jpegWithARepeatedScan(20000, false); },
     "(Inconsistent progression sequence"},
};

class JpegScans : public ::testing::TestWithParam<ScanCase> {};

// Refused pictures are refused at once, not after every scan was decoded.
TEST_P(JpegScans, AreDecodedOrRefusedQuickly) {
    const std::vector<uint8_t> jpeg = GetParam().makeBytes();
    ASSERT_LT(jpeg.size(), 500000u);
    LogCapture logs;
    Image image;
    const auto started = std::chrono::steady_clock::now();
    const bool decoded = image.initWithData(jpeg.data(), jpeg.size());
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    EXPECT_LT(took.count(), 2000) << "milliseconds spent";
    if (!GetParam().refusal) {
        EXPECT_TRUE(decoded) << logs.text();
        EXPECT_EQ(image.getPixel(1000, 1000), (Color4B{128, 128, 128, 255}));
        return;
    }
    EXPECT_FALSE(decoded);
    EXPECT_TRUE(logs.contains(GetParam().refusal)) << logs.text();
}

INSTANTIATE_TEST_SUITE_P(PictureBombs, JpegScans, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ImageFiles : public ::testing::Test {
protected:
    static std::string path(const std::string& name) {
        // A subfolder of its own keeps these files apart from the output of other tests.
        return test::testOutputPath("image_test/" + name);
    }
};

TEST_F(ImageFiles, SaveChoosesTheFormatByExtension) {
    const Image pattern = makePattern(6, 4);
    ASSERT_TRUE(pattern.saveToFile(path("pattern.png")));
    // The upper-case extension checks that the choice of format ignores case.
    ASSERT_TRUE(pattern.saveToFile(path("pattern.JPG"), 90));

    Image png;
    ASSERT_TRUE(png.initWithFile(path("pattern.png")));
    EXPECT_TRUE(test::imagesEqual(pattern, png));
    Image jpeg;
    ASSERT_TRUE(jpeg.initWithFile(path("pattern.JPG")));
    // Only the width is compared, since the pixels of a JPEG do not come back exactly.
    EXPECT_EQ(jpeg.getWidth(), 6);
}

TEST_F(ImageFiles, FailedSavesLeaveNoFile) {
    const Image pattern = makePattern(4, 4);
    const std::string missingFolder = path("no_such_folder");
    // A folder left by an earlier run would let the first save succeed.
    std::filesystem::remove_all(missingFolder);
    LogCapture logs;

    EXPECT_FALSE(pattern.saveToFile(missingFolder + "/out.png"));
    // The save must not create the missing folder on its own.
    EXPECT_FALSE(std::filesystem::exists(missingFolder));

    // The extension matches no supported format, so the save has to fail with a log line naming
    // the file and without leaving one behind.
    EXPECT_FALSE(pattern.saveToFile(path("pattern.bmp")));
    EXPECT_FALSE(std::filesystem::exists(path("pattern.bmp")));
    EXPECT_TRUE(logs.contains("pattern.bmp")) << logs.text();

    // An image without pixels has nothing to encode, and no empty file may remain.
    EXPECT_FALSE(Image().saveToFile(path("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(path("empty.png")));
}

TEST(ImagePixels, FlipVerticalReversesRows) {
    // One row must stay as it is, two must swap, and with three the middle row keeps its place
    // while the outer ones swap.
    for (int height : {1, 2, 3}) {
        const Image original = makePattern(2, height);
        // Flipping works in place, so the copy keeps the original for comparison.
        Image flipped = original;
        flipped.flipVertical();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < 2; ++x) {
                EXPECT_EQ(flipped.getPixel(x, y), original.getPixel(x, height - 1 - y))
                    << "height " << height << " x " << x << " y " << y;
            }
        }
    }
}

// Each colour is multiplied by alpha / 255 and alpha itself is kept. At alpha 128 the values 200,
// 100 and 50 come to about 100.4, 50.2 and 25.1 and are stored as 100, 50 and 25.
TEST(ImagePixels, PremultiplyRoundsToTheNearestValue) {
    const uint8_t rgba[] = {200, 100, 50, 128,   // half transparent
                            10,  20,  30, 0,     // invisible: colour becomes black
                            90,  80,  70, 255};  // opaque: unchanged
    Image image;
    ASSERT_TRUE(image.initWithRawData(3, 1, rgba));
    image.premultiplyAlpha();
    EXPECT_EQ(image.getPixel(0, 0), (Color4B{100, 50, 25, 128}));
    EXPECT_EQ(image.getPixel(1, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(image.getPixel(2, 0), (Color4B{90, 80, 70, 255}));
}
