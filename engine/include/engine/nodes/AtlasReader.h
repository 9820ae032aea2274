#pragma once
// The sprite atlas description: a JSON file beside its picture naming the frames inside it.

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

/// One named picture of an atlas. `rect` is in pixels of the atlas image, top-left origin,
/// with the picture's upright width and height; a rotated picture is stored turned a quarter
/// clockwise. `offset` and `sourceSize` are in points.
struct AtlasFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

/// The content of an atlas file. `image` is relative to the atlas file's folder.
struct AtlasData {
    std::string image;
    Size size;
    std::vector<AtlasFrame> frames;
};

/// Parses atlas JSON without touching files or GL.
class AtlasReader {
public:
    /// Fills `atlas` from `text`; false with `error` describing the first problem, in which case
    /// `atlas` holds nothing usable.
    static bool parse(const std::string& text, AtlasData& atlas, std::string& error);
};

}  // namespace eng
