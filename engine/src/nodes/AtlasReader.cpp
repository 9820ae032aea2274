/*
 * Turns the JSON text of an atlas into an AtlasData with the image name, its size and the named
 * frames. parse reads the header first because readFrame checks each rectangle against the image
 * size, and one JsonRead carries the error text out of whichever step failed. The result is all or
 * nothing: a failure empties the atlas again.
 */
#include "engine/nodes/AtlasReader.h"

#include "core/JsonRead.h"

namespace eng {

namespace {

// Atlas pictures are at most this many pixels on a side; anything larger is a broken file.
constexpr float kMaxPixels = 16384.f;

bool readFrame(JsonRead& in, const std::string& name, const Json& entry, const Size& imageSize,
               AtlasFrame& frame) {
    const std::string where = "frame '" + name + "'";
    if (!entry.is_object())
        return in.fail(where + " is not an object");
    float rect[4];
    float offset[2] = {0.f, 0.f};
    if (!in.readFloats(entry, "rect", where, rect, 4, true, 0.f, kMaxPixels) ||
        !in.readBool(entry, "rotated", where, frame.rotated, false) ||
        !in.readFloats(entry, "offset", where, offset, 2, false, -kMaxPixels, kMaxPixels))
        return false;
    // The range given to readFloats starts at 0, so a zero width or height has to be caught here.
    if (rect[2] <= 0.f || rect[3] <= 0.f)
        return in.fail(where + ": the rectangle is empty");
    // The stored block is turned when rotated, so its extent in the image swaps.
    const float storedWidth = frame.rotated ? rect[3] : rect[2];
    const float storedHeight = frame.rotated ? rect[2] : rect[3];
    // A 40 by 20 frame with rotated set covers 20 by 40 pixels. At x = 90 in an image 100 wide it
    // is refused, since 90 + 20 = 110.
    if (rect[0] + storedWidth > imageSize.width || rect[1] + storedHeight > imageSize.height)
        return in.fail(where + ": the rectangle lies outside the image");
    // Without a sourceSize entry, the frame's own unrotated width and height stand.
    float sourceSize[2] = {rect[2], rect[3]};
    if (!in.readFloats(entry, "sourceSize", where, sourceSize, 2, false, 0.f, kMaxPixels))
        return false;
    frame.name = name;
    frame.rect = Rect(rect[0], rect[1], rect[2], rect[3]);
    frame.offset = Vec2(offset[0], offset[1]);
    frame.sourceSize = Size(sourceSize[0], sourceSize[1]);
    return true;
}

}  // namespace

bool AtlasReader::parse(const std::string& text, AtlasData& atlas, std::string& error) {
    atlas = AtlasData();
    JsonRead in;
    Json document;
    float size[2];
    bool ok = in.parseDocument(text, "atlas", document) &&
              in.readString(document, "image", "the atlas", atlas.image) &&
              in.readFloats(document, "size", "the atlas", size, 2, true, 1.f, kMaxPixels);
    if (ok && atlas.image.empty())
        ok = in.failField("the atlas", "image", "is empty");
    const Json* frames = ok ? in.child(document, "frames", "the atlas", false) : nullptr;
    if (frames) {
        atlas.size = Size(size[0], size[1]);
        for (auto it = frames->begin(); ok && it != frames->end(); ++it) {
            AtlasFrame frame;
            ok = readFrame(in, it.key(), it.value(), atlas.size, frame);
            // A frame that failed is added too, but the reset below throws it away with the rest.
            atlas.frames.push_back(frame);
        }
    }
    if (!frames || !ok) {
        error = in.error();
        atlas = AtlasData();
        return false;
    }
    return true;
}

}  // namespace eng
