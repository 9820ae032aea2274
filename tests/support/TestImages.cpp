/*
 * Computes RGBA bytes pixel by pixel and builds an Image from them.
 */
#include "support/TestImages.h"

#include <cstdint>
#include <vector>

namespace eng::test {

Image gradientImage(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // Dividing by width - 1 brings the last column to exactly 255, so width must be at
            // least 2; width 3 gives 0, 127, 255.
            pixel[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            pixel[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            pixel[2] = 128;
            pixel[3] = 255;
        }
    }
    Image image;
    image.initWithRawData(width, height, pixels.data());
    return image;
}

}  // namespace eng::test
