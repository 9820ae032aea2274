// Offscreen canvases: pixel layout, the upright sprite, scale factor, attachments and files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCoverage.h"
#include "support/HeadlessGL.h"
#include "support/ImageCompare.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

using Channels = std::array<int, 4>;

// Widens the byte channels to int, so a whole pixel compares in one EXPECT_EQ and a mismatch
// prints as four numbers rather than characters.
Channels channels(const Color4B& c) {
    return {c.r, c.g, c.b, c.a};
}

// The sprites, canvases and white texture used here are held by the autorelease pool, so the
// pointers are good until something drains it: TearDown, or a frame run by the test itself. The
// director is one instance for the whole process, and settings changed on it reach later tests
// unless they are put back.
class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves m_white null. GoogleTest then leaves the test body out but still
        // runs TearDown, which therefore relies on nothing made in SetUp.
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        const uint8_t white[4] = {255, 255, 255, 255};
        // White multiplied by a sprite's colour gives that colour, so this one texel serves solid
        // sprites of any tint.
        m_white = Texture2D::createWithData(white, 1, 1, true);
    }
    // The explicit factor of 1 undoes the 2 set by ContentScaleFactorMultipliesThePixels. The pool
    // is drained last, once the director has been reset.
    void TearDown() override {
        director->reset();
        director->setContentScaleFactor(1.f);
        AutoreleasePool::getInstance()->drain();
    }

    /// A solid opaque sprite covering `r` (points) of whatever it is drawn into.
    Sprite* solidSprite(const Rect& r, const Color3B& color) {
        // With the anchor at (0, 0) the position is the sprite's lower-left corner, so `r` can be
        // used directly without adding half its size.
        Sprite* sprite = Sprite::createWithTexture(m_white);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(r.origin);
        // Dividing by the content size makes the result `r` in points, whatever size in points the
        // texture has. With a content size of 1 x 1, a 20 x 8 rect gives scales of 20 and 8.
        sprite->setScale(r.size.width / sprite->getContentSize().width,
                         r.size.height / sprite->getContentSize().height);
        sprite->setColor(color);
        return sprite;
    }
    /// Queues `sprite` into `canvas` over a transparent clear.
    void drawInto(RenderTexture* canvas, Sprite* sprite) {
        // These calls only record work. The pixels exist once the queue has been carried out,
        // which newImage() or a drawn scene brings about in the tests below.
        canvas->beginWithClear(0, 0, 0, 0);
        sprite->visit(director->getRenderer(), Mat4::IDENTITY);
        canvas->end();
    }

    Director* director = Director::getInstance();
    // Not owned: the pool holds the only reference, so a test that runs a frame through mainLoop()
    // has to retain it first.
    Texture2D* m_white = nullptr;
};

// Canvas points count upwards from the bottom while image rows count downwards, so canvas row y of
// 4 is image row 3 - y. The red strip at y = 0 must therefore appear in row 3, and row 0 must keep
// the transparent clear.
TEST_F(RenderTextureTest, NewImageListsTheTopRowFirst) {
    RenderTexture* canvas = RenderTexture::create(4, 4);
    ASSERT_NE(canvas, nullptr);
    drawInto(canvas, solidSprite(Rect(0, 0, 4, 1), {255, 0, 0}));  // the bottom row
    std::unique_ptr<Image> image = canvas->newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(channels(image->getPixel(2, 3)), (Channels{255, 0, 0, 255}));
    EXPECT_EQ(channels(image->getPixel(2, 0)), (Channels{0, 0, 0, 0}));
}

TEST_F(RenderTextureTest, CanvasSpriteShowsTheDrawingUprightOnScreen) {
    // The row numbers below rely on one point being one screen pixel on a screen 960 rows high:
    // point y lies at row 960 - y.
    director->setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
    RenderTexture* canvas = RenderTexture::create(8, 8);
    ASSERT_NE(canvas, nullptr);
    canvas->beginWithClear(0, 0, 1, 1);  // blue below
    // Red fills canvas y 4..8, the upper half. The two halves differ, so a canvas shown upside
    // down would swap the colours.
    solidSprite(Rect(0, 4, 8, 4), {255, 0, 0})->visit(director->getRenderer(), Mat4::IDENTITY);
    canvas->end();

    Scene* scene = Scene::create();
    canvas->setPosition(100, 200);
    scene->addChild(canvas);
    director->runWithScene(scene);
    director->drawScene();
    std::unique_ptr<Image> screen = director->getView()->readScreen();
    ASSERT_TRUE(screen);
    // Points y 200..208 are screen rows 752..759 counted from the top.
    for (int row = 752; row < 760; ++row) {
        const Channels expected = row < 756 ? Channels{255, 0, 0, 255} : Channels{0, 0, 255, 255};
        EXPECT_EQ(channels(screen->getPixel(104, row)), expected) << "row " << row;
    }
    // Columns 99 and 108 are the first ones outside the canvas, which spans x 100..107. They must
    // keep the black background, which catches a sprite that is shifted or a pixel too wide.
    EXPECT_EQ(channels(screen->getPixel(99, 755)), (Channels{0, 0, 0, 255}));
    EXPECT_EQ(channels(screen->getPixel(108, 755)), (Channels{0, 0, 0, 255}));
}

// The texture's visible box, in texture pixels from row t = 0 (the canvas's bottom row).
TEST_F(RenderTextureTest, CoverageHoldsWhatWasDrawnSinceATransparentClear) {
    // The boxes follow what has been queued: the test's own render() comes only at its end, after
    // the last box has been checked.
    RenderTexture* canvas = RenderTexture::create(64, 64);
    ASSERT_NE(canvas, nullptr);
    Renderer* renderer = director->getRenderer();
    const auto visible = [&] { return canvas->getTexture()->getVisibleRectInPixels(); };
    EXPECT_EQ(visible().area(), 0.f) << "new";
    // begin() without a clear keeps what the canvas already holds, so boxes from successive
    // begin/end pairs add up until a clear.
    canvas->begin();
    solidSprite(Rect(10, 40, 20, 8), {255, 0, 0})->visit(renderer, Mat4::IDENTITY);
    // Until end() the whole texture counts as visible, because more drawing may still be queued
    // into it.
    EXPECT_EQ(visible(), Rect(0, 0, 64, 64)) << "while drawing";
    canvas->end();
    EXPECT_EQ(visible(), Rect(10, 40, 20, 8)) << "one box";
    canvas->begin();
    solidSprite(Rect(0, 0, 4, 4), {255, 0, 0})->visit(renderer, Mat4::IDENTITY);
    canvas->end();
    // One bounding box is kept, not a list: (10, 40)..(30, 48) joined with (0, 0)..(4, 4) gives
    // (0, 0)..(30, 48), including the empty space between them.
    EXPECT_EQ(visible(), Rect(0, 0, 30, 48)) << "two boxes";
    canvas->clear(0, 0, 0, 0);
    EXPECT_EQ(visible().area(), 0.f) << "cleared";
    canvas->clear(0, 0, 1, 1);
    EXPECT_EQ(visible(), Rect(0, 0, 64, 64)) << "cleared to blue";
    canvas->clear(0, 0, 0, 0);
    canvas->begin();
    renderer->pushClipRect(Rect(20, 30, 40, 50));
    // Nested clips intersect: x 20..60 with 0..30.4 leaves 20..30.4, and y 30..80 with 0..40.6
    // leaves 30..40.6. The edges then go to the nearest pixel, 30 and 41, which gives the expected
    // 10 x 11 box.
    renderer->pushClipRect(Rect(0, 0, 30.4f, 40.6f));
    solidSprite(Rect(0, 0, 64, 64), {255, 0, 0})->visit(renderer, Mat4::IDENTITY);
    renderer->popClipRect();
    renderer->popClipRect();
    canvas->end();
    EXPECT_EQ(visible(), Rect(20, 30, 10, 11)) << "within clips";
    canvas->clear(0, 0, 0, 0);
    canvas->begin();
    renderer->addCommand([] {});
    canvas->end();
    EXPECT_EQ(visible(), Rect(0, 0, 64, 64)) << "a custom command may draw anything";
    // Carries out the queued drawing while the canvas is still alive, before TearDown drains the
    // pool.
    renderer->render();
}

// Large enough that the canvas sprite draws only the parts its coverage names: what was drawn
// must still show, upright, whether the canvas knows a box or has read its pixels back.
TEST_F(RenderTextureTest, ACanvasShowsWhatWasDrawnWhateverItsCoverageKnows) {
    director->setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
    RenderTexture* canvas = RenderTexture::create(256, 256);
    ASSERT_NE(canvas, nullptr);
    drawInto(canvas, solidSprite(Rect(10, 220, 20, 20), {255, 0, 0}));
    Scene* scene = Scene::create();
    canvas->setPosition(100, 200);
    scene->addChild(canvas);
    director->runWithScene(scene);
    // The same scene is drawn twice: first with the box recorded while drawing, then with the
    // coverage read from the pixels. The picture has to be the same both times.
    for (bool learnt : {false, true}) {
        if (learnt) {
            canvas->learnCoverage();
            std::vector<TextureCoverage::Patch> patches;
            canvas->getTexture()->getCoverage().getPatches(Rect(0, 0, 256, 256), patches);
            EXPECT_FALSE(patches.empty());
            EXPECT_LT(patches.size(), 4u) << "only the cells round the block";
        }
        director->drawScene();
        std::unique_ptr<Image> screen = director->getView()->readScreen();
        ASSERT_TRUE(screen);
        // Canvas points (10..30, 220..240) are screen points (110..130, 420..440): screen rows
        // 520..540 from the top.
        EXPECT_EQ(channels(screen->getPixel(120, 530)), (Channels{255, 0, 0, 255})) << learnt;
        EXPECT_EQ(channels(screen->getPixel(120, 545)), (Channels{0, 0, 0, 255})) << learnt;
        EXPECT_EQ(channels(screen->getPixel(200, 600)), (Channels{0, 0, 0, 255})) << learnt;
    }
}

// A canvas read back knows its opaque cells, and forgets only what later drawing may reach.
TEST_F(RenderTextureTest, LearntOpaqueCellsStayOpaqueAwayFromLaterDrawing) {
    RenderTexture* canvas = RenderTexture::create(256, 128);
    ASSERT_NE(canvas, nullptr);
    drawInto(canvas, solidSprite(Rect(0, 0, 256, 128), {0, 0, 255}));
    canvas->learnCoverage();
    // Adds up the area of the patches marked opaque, so the checks depend on how much is known to
    // be opaque and not on how the patches are divided.
    const auto opaquePixels = [&] {
        std::vector<TextureCoverage::Patch> patches;
        canvas->getTexture()->getCoverage().getPatches(Rect(0, 0, 256, 128), patches);
        float pixels = 0;
        for (const TextureCoverage::Patch& patch : patches)
            pixels += patch.opaque ? patch.texels.area() : 0.f;
        return pixels;
    };
    EXPECT_EQ(opaquePixels(), 256.f * 128.f);
    canvas->begin();
    solidSprite(Rect(94, 10, 4, 4), {255, 0, 0})->visit(director->getRenderer(), Mat4::IDENTITY);
    canvas->end();
    // The dab reaches cells 5 and 6 of the bottom row of cells.
    EXPECT_EQ(opaquePixels(), 256.f * 128.f - 2 * 16 * 64);
    director->getRenderer()->render();
}

TEST_F(RenderTextureTest, ContentScaleFactorMultipliesThePixels) {
    // The factor has to be set before the canvas is created, since it decides the size in pixels:
    // 4 points times 2 gives 8.
    director->setContentScaleFactor(2.f);
    RenderTexture* canvas = RenderTexture::create(4, 4);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(canvas->getContentSize(), Size(4, 4));
    // One point is two pixels: points (0,0)-(2,2) cover the bottom-left 4x4 pixels.
    canvas->beginWithClear(0, 0, 0, 0);
    // Only the coordinates that differ from zero are set. The other corner values and the white
    // vertex colour come from Quad's defaults.
    Quad quad;
    quad.br.x = quad.tr.x = 2.f;
    quad.tl.y = quad.tr.y = 2.f;
    director->getRenderer()->addQuads(nullptr, nullptr, BlendFunc::DISABLE, &quad, 1);
    canvas->end();
    std::unique_ptr<Image> image = canvas->newImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 8);
    ASSERT_EQ(image->getHeight(), 8);
    // Image rows 4..7 are the canvas's lower half, so (3, 4) is the upper-right pixel of the
    // square. The next two checks look one pixel to its right and one pixel above it.
    EXPECT_EQ(channels(image->getPixel(3, 4)), (Channels{255, 255, 255, 255}));
    EXPECT_EQ(channels(image->getPixel(4, 4)), (Channels{0, 0, 0, 0}));
    EXPECT_EQ(channels(image->getPixel(3, 3)), (Channels{0, 0, 0, 0}));
}

TEST_F(RenderTextureTest, InvalidSizesAreRefused) {
    const int sizes[][2] = {{0, 4}, {4, 0}, {-3, 4}};
    for (const auto& size : sizes) {
        // A new capture for each size, so a message logged for an earlier size can't satisfy the
        // check for this one.
        test::LogCapture logs;
        EXPECT_EQ(RenderTexture::create(size[0], size[1]), nullptr) << size[0] << "x" << size[1];
        EXPECT_TRUE(logs.contains("invalid size")) << logs.text();
    }
}

// A headless run that draws no frames still carries out the drawing a frame asked of its
// canvases, so a canvas that goes away after the frame leaves nothing behind for a later one.
TEST_F(RenderTextureTest, CanvasDrawingIsDoneByTheEndOfItsFrameWithoutDrawnFrames) {
    director->setDrawsFrames(false);
    m_white->retain();  // the frame drains the pool that holds it
    RenderTexture* gone = RenderTexture::create(8, 8);
    ASSERT_NE(gone, nullptr);
    // The frame drains the pool, so this reference keeps the canvas alive until the release()
    // after mainLoop(). The canvas then goes away between its own frame and the next drawing.
    gone->retain();
    drawInto(gone, solidSprite(Rect(0, 0, 8, 8), Color3B{255, 0, 0}));
    director->mainLoop(1.f / 60);
    gone->release();

    std::string logged;
    setLogHook([&](const std::string& line) { logged += line + "\n"; });
    RenderTexture* kept = RenderTexture::create(8, 8);
    ASSERT_NE(kept, nullptr);
    // Carrying out this drawing would also run anything still queued for the canvas that is gone.
    // The empty log and the green pixel together show that nothing was left.
    drawInto(kept, solidSprite(Rect(0, 0, 8, 8), Color3B{0, 255, 0}));
    std::unique_ptr<Image> image = kept->newImage();
    setLogHook({});
    director->setDrawsFrames(true);
    m_white->release();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(channels(image->getPixel(4, 4)), (Channels{0, 255, 0, 255}));
    EXPECT_EQ(logged, "");
}

TEST_F(RenderTextureTest, DepthStencilBufferIsAttachedOnRequest) {
    for (bool depthStencil : {false, true}) {
        RenderTexture* canvas = RenderTexture::create(8, 8, depthStencil);
        ASSERT_NE(canvas, nullptr) << depthStencil;
        GLint depthBits = -1, stencilBits = -1;
        canvas->beginWithClear(0, 0, 0, 0);
        // The depth and stencil sizes belong to the framebuffer bound at the time of the query,
        // and the canvas's is bound only while the queue executes. The query is therefore queued
        // between begin and end.
        director->getRenderer()->addCommand([&] {
            glGetIntegerv(GL_DEPTH_BITS, &depthBits);
            glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        });
        canvas->end();
        // Must run inside the loop body, because the queued command writes to this pass's local
        // variables.
        director->getRenderer()->render();
        EXPECT_EQ(depthBits >= 24, depthStencil) << depthBits;
        EXPECT_EQ(stencilBits >= 8, depthStencil) << stencilBits;
    }
}

TEST_F(RenderTextureTest, TintedBlendedSpritesMatchTheGolden) {
    // A 4x4 texture with a transparent corner, drawn turned, flipped, tinted and faded.
    uint8_t pixels[4 * 4 * 4];
    for (int i = 0; i < 16; ++i) {
        // Clears texels 0, 1, 4 and 5, the 2 x 2 block in the first two columns of the first two
        // rows. With one distinct corner, a wrong turn or flip changes the picture.
        const bool clear = i % 4 < 2 && i / 4 < 2;
        const uint8_t alpha = clear ? 0 : 255;
        // Red rises and green falls by 16 per texel, from (0, 255) to (240, 15), so the opaque
        // texels all differ. Clear texels have zero colour too, as premultiplied alpha requires.
        pixels[i * 4 + 0] = clear ? 0 : uint8_t(i * 16);
        pixels[i * 4 + 1] = clear ? 0 : uint8_t(255 - i * 16);
        pixels[i * 4 + 2] = clear ? 0 : 96;
        pixels[i * 4 + 3] = alpha;
    }
    Texture2D* texture = Texture2D::createWithData(pixels, 4, 4, true);
    texture->setAliasTexParameters();

    RenderTexture* canvas = RenderTexture::create(32, 24);
    ASSERT_NE(canvas, nullptr);
    canvas->beginWithClear(0.1f, 0.1f, 0.2f, 1.f);
    Renderer* renderer = director->getRenderer();
    struct Placement {
        Vec2 position;
        float rotation;
        bool flipX;
        Color3B tint;
        uint8_t opacity;
        BlendFunc blend;
    };
    // At three times its size the 4 x 4 texture covers 12 x 12 points. The rows combine a quarter
    // turn with a tint, a half turn with a flip and half opacity, and a three-quarter turn with
    // additive blending.
    const Placement placements[] = {
        {{8, 8}, 0, false, {255, 255, 255}, 255, BlendFunc::ALPHA_PREMULTIPLIED},
        {{20, 8}, 90, false, {255, 128, 0}, 255, BlendFunc::ALPHA_PREMULTIPLIED},
        {{8, 18}, 180, true, {255, 255, 255}, 128, BlendFunc::ALPHA_PREMULTIPLIED},
        {{22, 16}, 270, false, {0, 255, 255}, 255, BlendFunc::ADDITIVE},
    };
    for (const Placement& p : placements) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setScale(3.f);
        sprite->setPosition(p.position);
        sprite->setRotation(p.rotation);
        sprite->setFlippedX(p.flipX);
        sprite->setColor(p.tint);
        sprite->setOpacity(p.opacity);
        sprite->setBlendFunc(p.blend);
        sprite->visit(renderer, Mat4::IDENTITY);
    }
    canvas->end();
    std::unique_ptr<Image> image = canvas->newImage();
    ASSERT_TRUE(image);
    EXPECT_TRUE(test::matchesGolden(*image, "render_texture_sprites"));
}

}  // namespace
