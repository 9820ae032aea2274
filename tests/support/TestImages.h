#pragma once
// Pictures made up for tests.

#include "engine/render/Image.h"

namespace eng::test {

/// Red grows to the right, green downwards, blue is 128, all opaque: a flipped or transposed
/// copy shows at the corners.
Image gradientImage(int width, int height);

}  // namespace eng::test
