// Sprite atlases: frames land where their description says; broken descriptions add nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/AtlasReader.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// Checks sprite atlases in two ways: by the pictures that loaded frames draw, and by what the
// parser makes of a description on its own. The drawing test loads a JSON fixture into the shared
// SpriteFrameCache, renders one cached frame at a time into a canvas and compares the pixels with
// a small table of colours. The cache outlives a single test, so the fixture class empties it
// before and after each one. The parser test builds its descriptions in memory and needs no GL
// context.
constexpr Color4B R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, W{255, 255, 255, 255},
    _{0, 0, 0, 0};
using Rows = std::vector<std::vector<Color4B>>;

std::string fixture(const std::string& name) {
    return std::string(SALON_TEST_FIXTURES_DIR) + "/atlas/" + name;
}

// Draws a sprite of a cached frame with its lower-left corner at the canvas origin.
Rows drawFrame(const std::string& frameName) {
    Sprite* sprite = Sprite::createWithSpriteFrame(
        SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
    // An empty table equals none of the expected pictures, so a frame that yields no sprite fails
    // its comparison instead of crashing the test.
    if (!sprite)
        return {};
    // The expected tables hold exact colours, so texels must not be smoothed into their
    // neighbours.
    sprite->getTexture()->setAliasTexParameters();
    sprite->setAnchorPoint({0, 0});
    const int width = static_cast<int>(sprite->getContentSize().width);
    const int height = static_cast<int>(sprite->getContentSize().height);
    // The canvas takes the sprite's content size, so a trimmed frame comes back with its
    // transparent border: 6 x 6 for a 2 x 2 picture.
    RenderTexture* canvas = RenderTexture::create(width, height);
    canvas->beginWithClear(0, 0, 0, 0);
    sprite->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY);
    canvas->end();
    auto image = canvas->newImage();
    // Row 0 is the top of the picture, because getPixel is called without a y flip; the tables in
    // the test therefore read as seen.
    Rows rows(height, std::vector<Color4B>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            rows[y][x] = image->getPixel(x, y);
    }
    return rows;
}

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        // A frame left over from an earlier test would break the checks that a name is absent.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        m_log.start();
    }
    void TearDown() override {
        m_log.stop();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        AutoreleasePool::getInstance()->drain();
    }
    test::LogCapture m_log{false};
};

TEST_F(AtlasTest, PlainRotatedAndTrimmedFramesShowTheirPictures) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixture("pieces.json")));
    // Four different colours make any flip, mirroring or turn show up.
    EXPECT_EQ(drawFrame("plain.png"), (Rows{{R, G}, {B, W}}));
    // Stored a quarter turn clockwise as a 4 x 2 block; shown upright as 2 x 4.
    EXPECT_EQ(drawFrame("turned.png"), (Rows{{G, R}, {R, R}, {B, B}, {B, B}}));
    // A 2 x 2 picture trimmed out of 6 x 6, its centre one point right of and below the centre.
    const Rows trimmed = drawFrame("trimmed.png");
    // Ends the test on a wrong height, since the loop below indexes six rows.
    ASSERT_EQ(trimmed.size(), 6u);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Centred, the picture would cover 2..3 on both axes; one right and one down makes it
            // 3..4, with y counted from the top.
            const bool inside = x >= 3 && x <= 4 && y >= 3 && y <= 4;
            EXPECT_EQ(trimmed[y][x], inside ? R : _) << x << "," << y;
        }
    }
}

TEST_F(AtlasTest, BrokenDescriptionsAddNothingAndNameTheFile) {
    for (const char* name : {"truncated.json", "wrong_format.json", "outside.json", "bad_rect.json",
                             "no_picture.json", "oversized.json", "absent.json"}) {
        // Cleared per file, so a name found below was logged by this attempt.
        m_log.clear();
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixture(name)))
            << name;
        EXPECT_TRUE(m_log.contains(name)) << name << " log: " << m_log.text();
        for (const char* frame : {"plain.png", "turned.png", "trimmed.png"})
            EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) << name;
    }
}

TEST_F(AtlasTest, RemovingTheFileTakesItsFramesAway) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    const uint8_t pixel[4] = {255, 255, 255, 255};
    SpriteFrame* other =
        SpriteFrame::create(Texture2D::createWithData(pixel, 1, 1, true), Rect(0, 0, 1, 1));
    // Added by hand under its own name, so it belongs to no file and must survive the removal
    // below.
    cache->addSpriteFrame(other, "unrelated.png");
    ASSERT_TRUE(cache->addSpriteFramesWithFile(fixture("pieces.json")));
    cache->removeSpriteFramesFromFile(fixture("pieces.json"));
    EXPECT_FALSE(cache->hasSpriteFrame("plain.png"));
    EXPECT_FALSE(cache->hasSpriteFrame("trimmed.png"));
    EXPECT_TRUE(cache->hasSpriteFrame("unrelated.png"));
}

// The parser alone: defaults and the checks that keep frames inside the picture.
TEST(AtlasReaderTest, DefaultsAndLimits) {
    struct Case {
        const char* frames;
        bool ok;
    };
    // The accepted rect ends exactly on both image edges: 1 + 3 = 4 across and 1 + 1 = 2 down.
    // After the turned one, the refused cases are a zero width, a negative x, an offset with one
    // number, a number in place of a boolean and an array in place of an object.
    const Case cases[] = {
        {R"({"a": {"rect": [1, 1, 3, 1]}})", true},
        // 3 x 1 upright is 1 x 3 in the 4 x 2 image when turned: too tall.
        {R"({"a": {"rect": [0, 0, 3, 1], "rotated": true}})", false},
        {R"({"a": {"rect": [0, 0, 0, 1]}})", false},
        {R"({"a": {"rect": [-1, 0, 1, 1]}})", false},
        {R"({"a": {"rect": [0, 0, 1, 1], "offset": [1]}})", false},
        {R"({"a": {"rect": [0, 0, 1, 1], "rotated": 1}})", false},
        {R"({"a": [0, 0, 1, 1]})", false},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"format": "atlas", "version": 1, )") +
                                 R"("image": "p.png", "size": [4, 2], "frames": )" + c.frames + "}";
        // Fresh for each case, so neither frames nor an error carry over.
        AtlasData atlas;
        std::string error;
        EXPECT_EQ(AtlasReader::parse(text, atlas, error), c.ok) << c.frames << ": " << error;
        EXPECT_EQ(error.empty(), c.ok) << c.frames;
        if (c.ok) {
            ASSERT_EQ(atlas.frames.size(), 1u);
            const AtlasFrame& frame = atlas.frames[0];
            // Only the rect was given; the other values are defaults, with the source size taken
            // from the rect's 3 x 1.
            EXPECT_EQ(frame.rect, Rect(1, 1, 3, 1));
            EXPECT_FALSE(frame.rotated);
            EXPECT_EQ(frame.offset, Vec2());
            EXPECT_EQ(frame.sourceSize, Size(3, 1));
        } else {
            EXPECT_TRUE(atlas.frames.empty()) << c.frames;
        }
    }
}

}  // namespace
