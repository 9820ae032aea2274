/*
 * Checks rendered images against each other in memory and against PNG golden files, giving the
 * outcome as a bool or a gtest result. A golden check loads the stored picture, looks for exact
 * equality and, only if that fails, either overwrites the golden or saves the actual image and
 * describes the mismatch. The environment is read on each mismatch, and no state is kept between
 * calls.
 */
#include "support/ImageCompare.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace eng::test {

namespace {

bool loadPng(const std::string& path, Image& image) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    return image.initWithData(bytes.data(), bytes.size());
}

// SALON_UPDATE_GOLDEN=1 in the environment: a picture that differs becomes the new golden.
bool renewsGoldens() {
    const char* update = std::getenv("SALON_UPDATE_GOLDEN");
    // Unset, empty and "0" all mean off; any other text, even "false", turns renewal on.
    return update && *update && std::strcmp(update, "0") != 0;
}

std::string describePixel(const Color4B& c) {
    std::ostringstream text;
    text << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
    return text.str();
}

// What differs between two images: the sizes, or the count of differing pixels and the first.
std::string describeDifference(const Image& actual, const Image& expected) {
    std::ostringstream text;
    // Sizes must match before the loop, which reads both images at coordinates bounded only by the
    // actual one.
    if (actual.getWidth() != expected.getWidth() || actual.getHeight() != expected.getHeight()) {
        text << "size " << actual.getWidth() << "x" << actual.getHeight() << ", expected "
             << expected.getWidth() << "x" << expected.getHeight();
        return text.str();
    }
    int differing = 0, firstX = 0, firstY = 0;
    for (int y = 0; y < actual.getHeight(); ++y) {
        for (int x = 0; x < actual.getWidth(); ++x) {
            if (actual.getPixel(x, y) == expected.getPixel(x, y))
                continue;
            // Rows are scanned in order, so differences at (5,2) and (1,3) give a count of 2 and
            // report (5,2) as the first.
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    text << differing << " pixels differ; first at (" << firstX << "," << firstY
         << ") from top: " << describePixel(actual.getPixel(firstX, firstY)) << ", expected "
         << describePixel(expected.getPixel(firstX, firstY));
    return text.str();
}

}  // namespace

bool imagesEqual(const Image& a, const Image& b) {
    // The lengths are compared before memcmp, which would otherwise read past the shorter buffer.
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() &&
           a.getDataLen() == b.getDataLen() &&
           std::memcmp(a.getData(), b.getData(), a.getDataLen()) == 0;
}

bool imagesWithin(const Image& a, const Image& b, int levels) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() ||
        a.getDataLen() != b.getDataLen())
        return false;
    for (size_t i = 0; i < a.getDataLen(); ++i) {
        // The limit is inclusive and applies to each byte separately: 250 against 253 passes with
        // levels 3 and fails with 2.
        if (std::abs(int(a.getData()[i]) - int(b.getData()[i])) > levels)
            return false;
    }
    return true;
}

::testing::AssertionResult matchesGolden(const Image& actual, const std::string& goldenName) {
    const std::string goldenPath =
        std::string(SALON_TEST_DATA_DIR) + "/golden/" + goldenName + ".png";
    Image golden;
    const bool haveGolden = loadPng(goldenPath, golden);
    if (haveGolden && imagesEqual(actual, golden))
        return ::testing::AssertionSuccess();
    // Reached only on a mismatch or an unreadable golden, so matching goldens are never rewritten.
    if (renewsGoldens()) {
        if (actual.saveToFile(goldenPath))
            return ::testing::AssertionSuccess() << "golden " << goldenPath << " renewed";
        return ::testing::AssertionFailure() << "golden " << goldenPath << " could not be renewed";
    }

    // Must come before the save, because it creates the folder, including any subfolder in
    // goldenName.
    const std::string actualPath = testOutputPath(goldenName + ".actual.png");
    const bool saved = actual.saveToFile(actualPath);
    auto failure = ::testing::AssertionFailure();
    if (haveGolden) {
        failure << "image differs from golden " << goldenPath << ": "
                << describeDifference(actual, golden);
    } else {
        failure << "golden " << goldenPath << " is missing or unreadable";
    }
    if (saved) {
        failure << "; actual image written to " << actualPath;
    } else {
        failure << "; the actual image could not be written to " << actualPath;
    }
    return failure;
}

std::string testOutputPath(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(SALON_TEST_OUTPUT_DIR) / name;
    // With an error code the call reports failure without throwing; the error is dropped here and
    // shows up when the caller's write fails.
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return path.string();
}

}  // namespace eng::test
