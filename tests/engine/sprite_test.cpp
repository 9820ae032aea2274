// Sprites drawn into a canvas: orientation, flips, rotated and trimmed atlas frames, tint.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessGL.h"
#include "support/ImageCompare.h"

using namespace eng;

namespace {

// Alpha is 255 in the four colours and 0 in the blank one, so premultiplying on upload changes
// none of them, and a test can write its expected rows with the same constants as its input.
constexpr Color4B R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, W{255, 255, 255, 255},
    _{0, 0, 0, 0};

// A texture from rows of pixels, top row first, drawn with nearest filtering.
Texture2D* textureFromRows(const std::vector<std::vector<Color4B>>& rows) {
    // The first row sets the width, so the picture needs at least one row and rows of equal
    // length. A shorter row would leave fewer bytes than width x height x 4 for the image to read.
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    std::vector<uint8_t> rgba;
    for (const auto& row : rows) {
        for (const Color4B& c : row)
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
    Image image;
    EXPECT_TRUE(image.initWithRawData(width, height, rgba.data()));
    Texture2D* texture = Texture2D::createWithImage(image);
    // Drawn at one canvas pixel per texel, nearest filtering keeps neighbouring colours from
    // mixing, which lets the tests compare with exact equality.
    texture->setAliasTexParameters();
    return texture;
}

// Draws `sprite` (anchor at its lower-left, at the origin) into a canvas and reads it back.
std::vector<std::vector<Color4B>> drawToRows(Sprite* sprite, int width, int height) {
    RenderTexture* canvas = RenderTexture::create(width, height);
    sprite->setAnchorPoint({0, 0});
    // Clearing to transparent black makes a pixel the sprite doesn't touch read back as the blank
    // colour.
    canvas->beginWithClear(0, 0, 0, 0);
    // The sprite is visited directly, without a scene or parent, so the identity matrix stands in
    // for the parent's transform.
    sprite->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY);
    canvas->end();
    auto image = canvas->newImage();
    // Indexed as rows[y][x] with the top row first, the same layout textureFromRows takes, so
    // input and result can be compared directly.
    std::vector<std::vector<Color4B>> rows(height, std::vector<Color4B>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            rows[y][x] = image->getPixel(x, y);
    }
    return rows;
}

using Rows = std::vector<std::vector<Color4B>>;

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies may
        // rely on a current GL context.
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
    }
    // Releases the autoreleased sprites, frames, textures and canvases a test made. The tests hold
    // them as plain pointers, which must not be used after this.
    void TearDown() override { AutoreleasePool::getInstance()->drain(); }
};

// Four different corner colours give each flip combination its own arrangement, so a flip on the
// wrong axis can't pass by symmetry.
TEST_F(SpriteTest, FlipsMirrorThePicture) {
    const Rows quadrants = {{R, G}, {B, W}};
    struct Case {
        bool flipX, flipY;
        Rows expected;
    };
    const Case cases[] = {{false, false, {{R, G}, {B, W}}},
                          {true, false, {{G, R}, {W, B}}},
                          {false, true, {{B, W}, {R, G}}},
                          {true, true, {{W, B}, {G, R}}}};
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithTexture(textureFromRows(quadrants));
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        EXPECT_EQ(drawToRows(sprite, 2, 2), c.expected)
            << "flipX " << c.flipX << " flipY " << c.flipY;
    }
}

TEST_F(SpriteTest, RotatedFrameShowsUpright) {
    // The picture (2 x 4) has a green top-left pixel, red above and blue below; the atlas
    // stores it turned a quarter clockwise, as a 4 x 2 block.
    const Rows stored = {{B, B, R, G}, {B, B, R, R}};
    // The rect gives the upright size, 2 x 4, although the block in the atlas is 4 wide and 2
    // high; the true flag says it is stored turned. Upright pixel (x, y) lies at stored (3 - y,
    // x): the top-left (0, 0) comes from (3, 0), which is G, and (0, 2) from (1, 0), which is B.
    SpriteFrame* frame = SpriteFrame::createWithTexture(textureFromRows(stored), Rect(0, 0, 2, 4),
                                                        true, Vec2(), Size(2, 4));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 4));
    EXPECT_EQ(drawToRows(sprite, 2, 4), (Rows{{G, R}, {R, R}, {B, B}, {B, B}}));
}

TEST_F(SpriteTest, TrimmedFrameDrawsAtItsOffsetInsideTheOriginalSize) {
    // The offset runs from the centre of the 6 x 6 original with y up. Centred, the 2 x 2 block
    // would cover columns 2 to 3 and, from the bottom, rows 2 to 3. Moved by (1, -1) it covers
    // columns 3 to 4 and rows 1 to 2 from the bottom, which are rows 3 to 4 from the top.
    SpriteFrame* frame = SpriteFrame::createWithTexture(
        textureFromRows({{R, R}, {R, R}}), Rect(0, 0, 2, 2), false, Vec2(1, -1), Size(6, 6));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    // Layout code sees the untrimmed size, not the 2 x 2 that the atlas holds.
    EXPECT_EQ(sprite->getContentSize(), Size(6, 6));
    const Rows rows = drawToRows(sprite, 6, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 3 && x <= 4 && y >= 3 && y <= 4;
            EXPECT_EQ(rows[y][x], inside ? R : _) << x << "," << y;
        }
    }
}

// A sprite placement for the visible-part drawing tests.
struct Placement {
    const char* name;
    Vec2 position;
    float scale, rotation;
    bool flipX, flipY;
};

// Over a half-transparent layer on the canvas's clear colour: it shows wherever the sprite is
// not opaque, so leaving out too much of it changes pixels.
constexpr Color4B kLayerUnder{40, 60, 20, 128};

// Draws the layer and then `sprite` placed as `placement` into a 256 x 256 canvas, and the
// layer and the sprite's whole quad with its blend straight into another; expects the same
// pixels and returns the pixels each drew beyond the layer's whole (less where the layer was
// left out under the sprite).
std::pair<double, double> expectSameAsWholeQuad(Sprite* sprite, const Placement& placement,
                                                const std::string& name) {
    Quad layer;
    layer.br.x = layer.tr.x = layer.tl.y = layer.tr.y = 256.f;
    for (Vertex* v : {&layer.bl, &layer.br, &layer.tl, &layer.tr}) {
        v->r = kLayerUnder.r, v->g = kLayerUnder.g, v->b = kLayerUnder.b, v->a = kLayerUnder.a;
    }
    sprite->setPosition(placement.position);
    sprite->setScale(placement.scale);
    sprite->setRotation(placement.rotation);
    sprite->setFlippedX(placement.flipX);
    sprite->setFlippedY(placement.flipY);
    sprite->setAnchorPoint({0, 0});
    Renderer* renderer = Director::getInstance()->getRenderer();

    RenderTexture* clipped = RenderTexture::create(256, 256);
    clipped->beginWithClear(0.2f, 0.3f, 0.4f, 1.f);
    renderer->addQuads(nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &layer, 1);
    sprite->visit(renderer, Mat4::IDENTITY);
    clipped->end();
    renderer->render();
    const double clippedPixels = renderer->getStats().pixels;

    Quad quad = sprite->getQuad();
    const Mat4& transform = sprite->getNodeToParentTransform();
    for (Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        const Vec4 p = transform.transform(v->x, v->y);
        v->x = p.x, v->y = p.y;
    }
    RenderTexture* whole = RenderTexture::create(256, 256);
    whole->beginWithClear(0.2f, 0.3f, 0.4f, 1.f);
    renderer->addQuads(nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &layer, 1);
    renderer->addQuads(sprite->getTexture(), nullptr, sprite->getBlendFunc(), &quad, 1);
    whole->end();
    renderer->render();
    const double wholePixels = renderer->getStats().pixels;

    std::unique_ptr<Image> clippedImage = clipped->newImage(), wholeImage = whole->newImage();
    EXPECT_TRUE(clippedImage && wholeImage &&
                test::imagesWithin(*clippedImage, *wholeImage, kPartEdgeLevels))
        << name;
    constexpr double kLayerPixels = 256 * 256;
    return {clippedPixels - kLayerPixels, wholePixels - kLayerPixels};
}

TEST_F(SpriteTest, DrawingOnlyTheVisiblePartChangesNoPixel) {
    // A 128 x 128 picture, clear but for a block of graded colours, drawn with linear filtering
    // under several placements: the sprite leaves out the clear part, and the picture is the
    // same as the whole quad drawn directly.
    std::vector<uint8_t> rgba(128 * 128 * 4, 0);
    // The block covers 30 x 30 of 128 x 128 pixels, about 5.5 percent, so the limit of a quarter
    // checked below leaves room for a border taken in for linear filtering.
    for (int y = 50; y < 80; ++y) {
        for (int x = 40; x < 70; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>((y * 128 + x) * 4)];
            // Alpha stays within 120 to 255. At (40, 50) it is 120 + 430 % 136 = 142.
            const auto alpha = static_cast<uint8_t>(120 + (x * 7 + y * 3) % 136);
            // Taking each channel modulo alpha keeps it below alpha, as premultiplied data
            // requires; the upload stores these bytes as they are.
            p[0] = static_cast<uint8_t>(x * 3 % alpha), p[1] = static_cast<uint8_t>(y * 5 % alpha);
            p[2] = static_cast<uint8_t>((x + y) % alpha), p[3] = alpha;
        }
    }
    Texture2D* texture = Texture2D::createWithData(rgba.data(), 128, 128, true);
    ASSERT_NE(texture, nullptr);
    const Placement placements[] = {
        {"unmoved", {0, 0}, 1.f, 0.f, false, false},
        {"enlarged off the pixel grid", {5.3f, 7.6f}, 1.37f, 0.f, false, false},
        {"turned", {100, 20}, 1.f, 33.f, false, false},
        {"flipped and reduced", {30.5f, 12.25f}, 0.6f, 0.f, true, false},
        {"flipped and turned", {90, 110}, 1.2f, -71.f, false, true},
    };
    for (const Placement& placement : placements) {
        const auto [clippedPixels, wholePixels] =
            expectSameAsWholeQuad(Sprite::createWithTexture(texture), placement, placement.name);
        EXPECT_LT(clippedPixels, wholePixels / 4) << placement.name;
    }
}

TEST_F(SpriteTest, PatchesAndUnblendedOpaquePartsChangeNoPixel) {
    // A 320 x 260 picture: on the left an opaque block with graded, half-transparent edges, on
    // the right a half-transparent block, a clear gap between them with one opaque speck and an
    // opaque bar too narrow to be drawn unblended. Drawn with each opacity, tint and blend
    // under each placement, it gives the whole quad's pixels.
    std::vector<uint8_t> rgba(320 * 260 * 4, 0);
    for (int y = 0; y < 260; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool left = x < 96, right = x >= 224, speck = x == 160 && y == 130;
            const bool bar = x >= 140 && x < 180 && y >= 76 && y < 116;
            if (!left && !right && !speck && !bar)
                continue;
            const bool edge = x < 6 || (x >= 90 && x < 96) || y < 6 || y >= 254;
            const int graded = 60 + (x * 5 + y) % 150;
            const auto alpha = static_cast<uint8_t>(right || (left && edge) ? graded : 255);
            uint8_t* p = &rgba[static_cast<size_t>((y * 320 + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 3 % (alpha + 1)), p[1] = static_cast<uint8_t>(y % 97);
            p[2] = static_cast<uint8_t>((x + y) % (alpha + 1)), p[3] = alpha;
            p[1] = std::min(p[1], alpha);
        }
    }
    Texture2D* texture = Texture2D::createWithData(rgba.data(), 320, 260, true);
    ASSERT_NE(texture, nullptr);
    struct Look {
        const char* name;
        uint8_t opacity;
        Color3B tint;
        BlendFunc blend;
    };
    const Look looks[] = {
        {"plain", 255, {255, 255, 255}, BlendFunc::ALPHA_PREMULTIPLIED},
        {"tinted", 255, {200, 90, 255}, BlendFunc::ALPHA_PREMULTIPLIED},
        {"half opacity", 128, {255, 255, 255}, BlendFunc::ALPHA_PREMULTIPLIED},
        {"additive", 255, {255, 255, 255}, BlendFunc::ADDITIVE},
        {"straight alpha", 255, {255, 255, 255}, BlendFunc::ALPHA_NON_PREMULTIPLIED},
    };
    const Placement placements[] = {
        {"unmoved", {0, 0}, 1.f, 0.f, false, false},
        {"enlarged off the pixel grid", {-20.3f, 7.6f}, 1.37f, 0.f, false, false},
        {"flipped and reduced", {30.5f, 12.25f}, 0.75f, 0.f, true, true},
        {"reduced to half", {3.7f, 1.2f}, 0.5f, 0.f, false, true},
        {"turned", {120, 10}, 1.f, 90.f, false, false},
    };
    for (const Look& look : looks) {
        for (const Placement& placement : placements) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setOpacity(look.opacity);
            sprite->setColor(look.tint);
            sprite->setBlendFunc(look.blend);
            const std::string name = std::string(look.name) + ", " + placement.name;
            const auto [patchedPixels, wholePixels] =
                expectSameAsWholeQuad(sprite, placement, name);
            // Most of the clear gap, a fifth of the picture, is left out.
            if (placement.rotation == 0.f) {
                EXPECT_LT(patchedPixels, wholePixels * 0.8) << name;
            }
        }
    }
}

TEST_F(SpriteTest, TintAndOpacityMultiplyThePremultipliedPicture) {
    Sprite* sprite = Sprite::createWithTexture(textureFromRows({{W}}));
    sprite->setColor({255, 128, 0});
    sprite->setOpacity(128);
    // White at opacity 128 gives alpha 128. Red is 255 x 128 / 255 = 128, green 128 x 128 / 255 =
    // 64 after rounding, and blue 0.
    const Color4B pixel = drawToRows(sprite, 1, 1)[0][0];
    EXPECT_EQ(pixel, (Color4B{128, 64, 0, 128}));
}

}  // namespace
