#pragma once
// Small pictures made in memory or written as PNG files for the painting tests.

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "support/ImageCompare.h"

namespace scribble_test {

constexpr eng::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kGrey{50, 50, 50, 255}, kClear{0, 0, 0, 0};

using PixelAt = std::function<eng::Color4B(int column, int rowFromTop)>;

inline eng::Image makeImage(int width, int height, const PixelAt& pixel) {
    std::vector<uint8_t> rgba;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const eng::Color4B c = pixel(column, row);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    eng::Image image;
    image.initWithRawData(width, height, rgba.data());
    return image;
}

/// An autoreleased texture with nearest filtering, so pixels stay exact.
inline eng::Texture2D* makeTexture(int width, int height, const PixelAt& pixel) {
    eng::Texture2D* texture = eng::Texture2D::createWithImage(makeImage(width, height, pixel));
    texture->setAliasTexParameters();
    return texture;
}

inline eng::Texture2D* solidTexture(int size, eng::Color4B colour) {
    return makeTexture(size, size, [=](int, int) { return colour; });
}

/// Writes a PNG into the test output folder and returns its path. Use a name per content: the
/// texture cache keeps pictures by path.
inline std::string writePicture(const std::string& name, int width, int height,
                                const PixelAt& pixel) {
    const std::string path = eng::test::testOutputPath("scribble/" + name + ".png");
    makeImage(width, height, pixel).saveToFile(path);
    return path;
}

/// A square picture of `size`: red top left, green top right, blue bottom left, white bottom
/// right.
inline PixelAt quadrants(int size) {
    return [size](int column, int rowFromTop) {
        if (rowFromTop < size / 2)
            return column < size / 2 ? kRed : kGreen;
        return column < size / 2 ? kBlue : kWhite;
    };
}

/// The 16 x 16 quadrant picture's pixel.
inline eng::Color4B quadrantColour(int column, int rowFromTop) {
    return quadrants(16)(column, rowFromTop);
}

inline bool nearColour(const eng::Color4B& a, const eng::Color4B& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline std::string str(const eng::Color4B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

}  // namespace scribble_test
