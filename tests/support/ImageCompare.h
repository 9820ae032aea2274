#pragma once
// Exact image comparison and golden files for rendering tests.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"

namespace eng::test {

/// True when both images have the same size and identical RGBA bytes.
bool imagesEqual(const Image& a, const Image& b);
/// True when both images have the same size and no byte differs by more than `levels`.
bool imagesWithin(const Image& a, const Image& b, int levels);

/// Compares `actual` byte for byte with the golden image `<data>/golden/<goldenName>.png`. On a
/// mismatch or a missing golden the actual image is written to
/// `<output>/<goldenName>.actual.png` and the failure message says where and what differs.
/// With SALON_UPDATE_GOLDEN set (and not 0) the actual image replaces the golden instead.
::testing::AssertionResult matchesGolden(const Image& actual, const std::string& goldenName);

/// A path for `name` in the test output directory, creating the directories it needs.
std::string testOutputPath(const std::string& name);

}  // namespace eng::test
