// The renderer's queue (batching, blending, targets), shader programs and their uniform states,
// drawn into offscreen canvases and read back byte for byte.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessGL.h"
#include "support/ImageCompare.h"
#include "support/LogCapture.h"
#include "support/TestQuads.h"

using namespace eng;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;

namespace {

using eng::test::LogCapture;
using eng::test::solidQuad;

using Channels = std::array<int, 4>;

// Plain ints also let the blending tests compare single channels with EXPECT_NEAR.
Channels channels(const Color4B& c) {
    return {c.r, c.g, c.b, c.a};
}

// Ignores both the texture and the vertex colour. The pixel shows just the uniform's two values as
// red and blue, so a test can tell which state's value reached the shader.
constexpr const char* kTintFragment =
    "uniform vec2 u_redBlue;\n"
    "void main() { gl_FragColor = vec4(u_redBlue.x, 0.0, u_redBlue.y, 1.0); }\n";

// Tests queue quads into a canvas, close it and then look at two things: the pixels from
// newImage() and the counters from getStats(). The counters describe the latest render, so they
// have to be read before anything else is rendered.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        renderer = Director::getInstance()->getRenderer();
    }
    void TearDown() override { AutoreleasePool::getInstance()->drain(); }

    /// A canvas cleared to transparent black and left open for drawing.
    RenderTexture* openCanvas(int width, int height) {
        // The caller must call end() on the result, or the canvas stays the queued target for
        // whatever is drawn next. The check is an EXPECT because GoogleTest's ASSERT macros can't
        // be used in a function that returns a value.
        RenderTexture* canvas = RenderTexture::create(width, height);
        EXPECT_NE(canvas, nullptr);
        canvas->beginWithClear(0, 0, 0, 0);
        return canvas;
    }
    // Without a state the quad is drawn with the built-in program, and without a texture it shows
    // its vertex colours alone.
    void addQuad(const Quad& quad, const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED,
                 ProgramState* state = nullptr, Texture2D* texture = nullptr) {
        renderer->addQuads(texture, state, blend, &quad, 1);
    }

    Renderer* renderer = nullptr;
};

// Each of the 48 pixels is compared, so an edge that is off by one pixel fails, whether it spills
// over or falls short.
TEST_F(RendererTest, SolidQuadCoversExactlyItsPixels) {
    RenderTexture* canvas = openCanvas(8, 6);
    addQuad(solidQuad(Rect(2, 1, 4, 2), {200, 100, 50, 255}));
    canvas->end();
    std::unique_ptr<Image> image = canvas->newImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 8);
    ASSERT_EQ(image->getHeight(), 6);
    // Rows count from the top: points y 1..3 are rows 3 and 4.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            const Channels expected = inside ? Channels{200, 100, 50, 255} : Channels{0, 0, 0, 0};
            EXPECT_EQ(channels(image->getPixel(x, y)), expected) << "pixel " << x << "," << y;
        }
    }
}

TEST_F(RendererTest, BlendFunctionsCombineSourceAndDestinationAsDefined) {
    // Destination (40, 80, 120, 200) premultiplied; source (100, 50, 0, 128).
    struct Case {
        const char* name;
        BlendFunc blend;
        Channels expected;
    };
    // With source alpha 128/255, about 0.502, the red channel works out as follows. Premultiplied:
    // 100 + 40 * 0.498 = 120. Straight: 100 * 0.502 + 40 * 0.498 = 70. Additive: 100 * 0.502 + 40
    // = 90, while its alpha, 64 + 200, stops at 255. Erase keeps only 40 * 0.498 = 20.
    const Case cases[] = {
        {"premultiplied alpha", BlendFunc::ALPHA_PREMULTIPLIED, {120, 90, 60, 228}},
        {"straight alpha", BlendFunc::ALPHA_NON_PREMULTIPLIED, {70, 65, 60, 164}},
        {"additive", BlendFunc::ADDITIVE, {90, 105, 120, 255}},
        {"disabled", BlendFunc::DISABLE, {100, 50, 0, 128}},
        {"erase", {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}, {20, 40, 60, 100}},
    };
    for (const Case& c : cases) {
        RenderTexture* canvas = RenderTexture::create(2, 2);
        ASSERT_NE(canvas, nullptr);
        canvas->beginWithClear(40 / 255.f, 80 / 255.f, 120 / 255.f, 200 / 255.f);
        addQuad(solidQuad(Rect(0, 0, 2, 2), {100, 50, 0, 128}), c.blend);
        canvas->end();
        std::unique_ptr<Image> image = canvas->newImage();
        ASSERT_TRUE(image);
        const Channels actual = channels(image->getPixel(1, 1));
        for (int i = 0; i < 4; ++i) {
            // One step of tolerance allows for differences in how GL rounds the blended value to a
            // byte.
            EXPECT_NEAR(actual[i], c.expected[i], 1) << c.name << ", channel " << i;
        }
    }
}

TEST_F(RendererTest, OnlyTheNormalBlendsGiveAnOpaqueSourceAsIs) {
    // Destination (40, 80, 120, 200); an opaque source (100, 50, 0, 255) drawn with the blend
    // and with blending off. The rule holds exactly where the two pictures agree.
    struct Case {
        const char* name;
        BlendFunc blend;
        bool replaces;
    };
    // At alpha 255 the two normal blends weigh the destination by 1 - 1 = 0 and leave the source.
    // Additive still adds the destination, giving red 100 + 40 = 140, and the mask keeps the
    // destination as it was.
    const Case cases[] = {
        {"premultiplied alpha", BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"straight alpha", BlendFunc::ALPHA_NON_PREMULTIPLIED, true},
        {"additive", BlendFunc::ADDITIVE, false},
        {"adds", {GL_ONE, GL_ONE}, false},
        {"erase brush", {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}, false},
        {"mask", {GL_ZERO, GL_SRC_ALPHA}, false},
        {"keeps the colour's complement", {GL_ONE, GL_ONE_MINUS_SRC_COLOR}, false},
    };
    auto drawOpaque = [&](const BlendFunc& blend) {
        RenderTexture* canvas = RenderTexture::create(2, 2);
        canvas->beginWithClear(40 / 255.f, 80 / 255.f, 120 / 255.f, 200 / 255.f);
        addQuad(solidQuad(Rect(0, 0, 2, 2), {100, 50, 0, 255}), blend);
        canvas->end();
        return channels(canvas->newImage()->getPixel(1, 1));
    };
    // Blending off writes the source as it is, which makes this pixel the reference for "replaces
    // the target".
    const Channels unblended = drawOpaque(BlendFunc::DISABLE);
    for (const Case& c : cases) {
        // The predicate is checked against the table and the table against real drawing, so
        // neither can drift from what GL does without a failure.
        EXPECT_EQ(opaqueSourceReplacesTarget(c.blend), c.replaces) << c.name;
        EXPECT_EQ(drawOpaque(c.blend) == unblended, c.replaces) << c.name;
    }
}

TEST_F(RendererTest, WhatALaterUnblendedQuadOverwritesIsLeftOut) {
    // On a 64 x 64 canvas a half-transparent red quad, then the case's queue, then an opaque
    // blue quad over (16, 16, 40, 40) drawn with blending off. Pixels inside the blue quad are
    // blue (the turned one holds the points looked at too), the red quad's other pixels red
    // over the clear canvas; the red quad is drawn only when something keeps the blue one from
    // overwriting it.
    struct Case {
        const char* name;
        Rect red;
        std::function<void(Renderer*)> between;
        float blueTurn;  // degrees
        BlendFunc blueBlend;
        bool blueReplaces;  // queued as replacing what lies under it
        unsigned drawnQuads;
    };
    const auto nothing = [](Renderer*) {};
    // "Covered" has red at 20..50 inside blue at 16..56, so only blue is drawn. "Partly covered"
    // starts at x = 4 and leaves a strip 12 wide, so a piece of red remains and the count is 2. A
    // turned blue quad isn't an upright rectangle, and red stays even where it lies wholly
    // underneath.
    const Case cases[] = {
        {"covered", Rect(20, 20, 30, 30), nothing, 0.f, BlendFunc::DISABLE, false, 1},
        {"partly covered", Rect(4, 20, 30, 30), nothing, 0.f, BlendFunc::DISABLE, false, 2},
        {"a custom command between", Rect(20, 20, 30, 30),
         [](Renderer* r) { r->addCommand([] {}); }, 0.f, BlendFunc::DISABLE, false, 2},
        {"another target between", Rect(20, 20, 30, 30),
         [](Renderer* r) {
             // Pushing the current target again changes nothing in the picture. The pair alone is
             // enough to keep the red quad from being left out.
             r->pushTarget(r->getQueuedTarget());
             r->popTarget();
         },
         0.f, BlendFunc::DISABLE, false, 2},
        {"blue blended", Rect(20, 20, 30, 30), nothing, 0.f, BlendFunc::ALPHA_PREMULTIPLIED, false,
         2},
        {"blue blended, replacing", Rect(20, 20, 30, 30), nothing, 0.f,
         BlendFunc::ALPHA_NON_PREMULTIPLIED, true, 1},
        {"blue blended, replacing, partly covered", Rect(4, 20, 30, 30), nothing, 0.f,
         BlendFunc::ALPHA_NON_PREMULTIPLIED, true, 2},
        {"blue turned", Rect(30, 30, 6, 6), nothing, 10.f, BlendFunc::DISABLE, false, 2},
        {"blue turned, replacing", Rect(30, 30, 6, 6), nothing, 10.f,
         BlendFunc::ALPHA_NON_PREMULTIPLIED, true, 2},
    };
    const Color4B red{128, 0, 0, 128}, blue{0, 0, 255, 255};
    for (const Case& c : cases) {
        RenderTexture* canvas = openCanvas(64, 64);
        addQuad(solidQuad(c.red, red));
        c.between(renderer);
        // Built round the origin so that the rotation turns it about its own centre. The
        // translation is applied second and moves the centre to (36, 36), which without a turn
        // gives the corners 16 and 56.
        Quad blueQuad = solidQuad(Rect(-20, -20, 40, 40), blue);
        const Mat4 place =
            Mat4::translation(36, 36, 0) * Mat4::rotationZ(degreesToRadians(c.blueTurn));
        for (Vertex* v : {&blueQuad.bl, &blueQuad.br, &blueQuad.tl, &blueQuad.tr}) {
            const Vec4 p = place.transform(v->x, v->y);
            v->x = p.x, v->y = p.y;
        }
        // An opaque vertex colour isn't enough for a blended quad to count as overwriting: the
        // "blue blended" case keeps both quads. This call states it for the quad, and red is then
        // left out as it is with blending off.
        if (c.blueReplaces)
            renderer->addReplacingQuad(nullptr, c.blueBlend, blueQuad, {Rect(16, 16, 40, 40)});
        else
            addQuad(blueQuad, c.blueBlend);
        canvas->end();
        renderer->render();
        EXPECT_EQ(renderer->getStats().quads, c.drawnQuads) << c.name;
        std::unique_ptr<Image> image = canvas->newImage();
        ASSERT_TRUE(image);
        // The first two points lie in the blue quad, turned or not. (8, 30) is outside blue and in
        // red only where red starts at x = 4. (60, 4) is outside both and must stay clear.
        for (const Vec2& point : {Vec2(25, 25), Vec2(36, 36), Vec2(8, 30), Vec2(60, 4)}) {
            const bool inBlue = point.x >= 16 && point.x < 56 && point.y >= 16 && point.y < 56;
            const bool inRed = c.red.containsPoint(point);
            const Color4B expected = inBlue ? blue : inRed ? red : Color4B{0, 0, 0, 0};
            // Rows of the image count from the top.
            EXPECT_EQ(channels(image->getPixel(static_cast<int>(point.x),
                                               63 - static_cast<int>(point.y))),
                      channels(expected))
                << c.name << " at " << point.x << "," << point.y;
        }
    }
}

TEST_F(RendererTest, AQuadUnderManyUnblendedQuadsIsDrawnOnlyAroundThem) {
    // A half-transparent red quad over a 256 x 256 canvas, then a grid of opaque blue quads
    // drawn with blending off, in rows that line up and in rows that are staggered. The red
    // quad is drawn in disjoint pieces round the blue ones (a pixel drawn twice would be
    // redder), and what the blue quads cover is left out of it. The pieces are quads of the red
    // quad's own batch: two draw calls in all.
    struct Case {
        const char* name;
        float stagger;  // how far each row of blue quads is moved right of the one below
    };
    // In the staggered case the third row moves right by 24, so its last quad spans 192..256 and
    // ends exactly at the canvas edge. Still larger offsets would push part of it off the canvas
    // and upset the pixel count.
    const Case cases[] = {{"aligned", 0.f}, {"staggered", 12.f}};
    const Color4B red{128, 0, 0, 128}, blue{0, 0, 255, 255};
    constexpr int kSide = 256, kBlue = 64, kStep = 80;
    for (const Case& c : cases) {
        RenderTexture* canvas = openCanvas(kSide, kSide);
        addQuad(solidQuad(Rect(0, 0, kSide, kSide), red));
        std::vector<Rect> blues;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Blue quads of 64 at steps of 80 leave gaps of 16 between them and a margin of 8
                // at the left and bottom, so the red quad shows on all sides of the blue ones.
                blues.emplace_back(8.f + c.stagger * static_cast<float>(row) + kStep * column,
                                   8.f + static_cast<float>(kStep * row), kBlue, kBlue);
                addQuad(solidQuad(blues.back(), blue), BlendFunc::DISABLE);
            }
        }
        canvas->end();
        renderer->render();
        // Every pixel is filled once: the red quad exactly round the blue ones.
        EXPECT_EQ(renderer->getStats().pixels, kSide * kSide) << c.name;
        EXPECT_EQ(renderer->getStats().drawCalls, 2u) << c.name;
        std::unique_ptr<Image> image = canvas->newImage();
        ASSERT_TRUE(image);
        int wrong = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // The quads' edges lie on whole numbers, so testing the pixel's centre leaves no
                // doubt about which side of an edge it is on.
                const Vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const bool inBlue = std::any_of(blues.begin(), blues.end(), [&](const Rect& r) {
                    return r.containsPoint(centre);
                });
                // Rows of the image count from the top.
                wrong +=
                    channels(image->getPixel(x, kSide - 1 - y)) != channels(inBlue ? blue : red);
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST_F(RendererTest, QuadsThatCannotChangeTheTargetAreNotDrawn) {
    // Destination (40, 80, 120, 200); the quad's vertex colour is the case's source.
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B source;
        unsigned drawnQuads;
        Channels expected;
    };
    const Channels kept{40, 80, 120, 200};
    // A quad can be dropped when the source adds nothing and the destination's factor is 1.
    // Straight alpha zero gives 90 * 0 + 40 * 1 = 40, no change. Premultiplied (90, 0, 0, 0) is
    // drawn because it adds its colour, 90 + 40 = 130. With GL_SRC_ALPHA as the destination
    // factor, alpha zero wipes the target, so that quad has to be drawn too.
    const Case cases[] = {
        // clang-format off
        {"premultiplied, clear",                  BlendFunc::ALPHA_PREMULTIPLIED,     {0, 0, 0, 0},    0, kept},
        {"additive, clear",                       BlendFunc::ADDITIVE,                {0, 0, 0, 0},    0, kept},
        {"straight, alpha zero",                  BlendFunc::ALPHA_NON_PREMULTIPLIED, {90, 90, 90, 0}, 0, kept},
        {"additive, alpha zero",                  BlendFunc::ADDITIVE,                {90, 90, 90, 0}, 0, kept},
        {"keeps the colour's complement",         {GL_ONE, GL_ONE_MINUS_SRC_COLOR},   {0, 0, 0, 0},    0, kept},
        {"premultiplied, alpha zero adds colour", BlendFunc::ALPHA_PREMULTIPLIED,     {90, 0, 0, 0},   1, {130, 80, 120, 200}},
        {"erase brush",                           {GL_ZERO, GL_SRC_ALPHA},            {0, 0, 0, 0},    1, {0, 0, 0, 0}},
        {"blending off",                          BlendFunc::DISABLE,                 {0, 0, 0, 0},    1, {0, 0, 0, 0}},
        {"destination scaled by alpha",           {GL_ONE, GL_SRC_ALPHA},             {0, 0, 0, 0},    1, {0, 0, 0, 0}},
        // clang-format on
    };
    for (const Case& c : cases) {
        RenderTexture* canvas = RenderTexture::create(2, 2);
        ASSERT_NE(canvas, nullptr);
        canvas->beginWithClear(40 / 255.f, 80 / 255.f, 120 / 255.f, 200 / 255.f);
        addQuad(solidQuad(Rect(0, 0, 2, 2), c.source), c.blend);
        canvas->end();
        renderer->render();
        EXPECT_EQ(renderer->getStats().quads, c.drawnQuads) << c.name;
        std::unique_ptr<Image> image = canvas->newImage();
        ASSERT_TRUE(image);
        const Channels actual = channels(image->getPixel(1, 1));
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(actual[i], c.expected[i], 1) << c.name << ", channel " << i;
    }
}

TEST_F(RendererTest, QuadsReachingNoPixelInsideTheirClipAreNotDrawn) {
    // An opaque quad on a 16 x 16 canvas, clipped to its lower-left 8 x 8 pixels.
    struct Case {
        const char* name;
        Rect quad;
        unsigned drawCalls;
    };
    // The clip ends at 8. The first quad starts at x = 10, inside the canvas but past the clip,
    // while the third spans 6..10 and so reaches 2 x 2 pixels of it.
    const Case cases[] = {
        {"beside the clip", Rect(10, 2, 4, 4), 0},
        {"off the canvas", Rect(20, 20, 4, 4), 0},
        {"reaching into the clip", Rect(6, 6, 4, 4), 1},
    };
    for (const Case& c : cases) {
        RenderTexture* canvas = openCanvas(16, 16);
        renderer->pushClipRect(Rect(0, 0, 8, 8));
        addQuad(solidQuad(c.quad, {255, 255, 255, 255}));
        renderer->popClipRect();
        canvas->end();
        renderer->render();
        EXPECT_EQ(renderer->getStats().drawCalls, c.drawCalls) << c.name;
        // One quad is queued per case, so the number of quads drawn equals the number of draw
        // calls, 0 or 1.
        EXPECT_EQ(renderer->getStats().quads, c.drawCalls) << c.name;
    }
}

TEST_F(RendererTest, ClearQuadsOfAProgramStateAreDrawn) {
    // A program of its own may not multiply by the vertex colour, so its quads always draw.
    ShaderProgram* program =
        ShaderProgram::create(ShaderProgram::defaultVertexSource(), kTintFragment);
    ASSERT_NE(program, nullptr);
    ProgramState* red = ProgramState::create(program);
    red->setUniformVec2("u_redBlue", Vec2(1, 0));
    RenderTexture* canvas = openCanvas(2, 2);
    // With the built-in program this transparent premultiplied quad would be left out, as in
    // QuadsThatCannotChangeTheTargetAreNotDrawn. Here the shader writes opaque red whatever the
    // vertex colour is, so leaving it out would lose the picture.
    addQuad(solidQuad(Rect(0, 0, 2, 2), {0, 0, 0, 0}), BlendFunc::ALPHA_PREMULTIPLIED, red);
    canvas->end();
    std::unique_ptr<Image> image = canvas->newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(channels(image->getPixel(0, 0)), (Channels{255, 0, 0, 255}));
}

TEST_F(RendererTest, CustomCommandsSplitBatchesWithoutChangingThePicture) {
    // Overlapping translucent quads, so drawing order and blending show in the result.
    std::vector<Quad> quads;
    for (int i = 0; i < 200; ++i) {
        // Channels stay below 128, the alpha, which keeps the colours valid as premultiplied ones.
        const Color4B color{uint8_t(i * 37 % 128), uint8_t(i * 11 % 128), uint8_t(i * 5 % 128),
                            128};
        // Twenty quads to a row, 3 points apart and 4 points wide, so neighbours overlap by one
        // point. The last one ends at (61, 31), still inside the 64 x 32 canvas.
        quads.push_back(solidQuad(Rect(float(i % 20 * 3), float(i / 20 * 3), 4, 4), color));
    }
    // A command that leaves GL state the quads must not inherit.
    auto disturbState = [] {
        glUseProgram(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBlendFunc(GL_ONE, GL_ONE);
        glDisable(GL_BLEND);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1, 1);
    };
    // newImage() carries out the queue, so when this returns getStats() describes this drawing.
    // The next call replaces those counters, which is why the checks stand between the two calls.
    auto drawAll = [&](bool interleaveCommands) {
        RenderTexture* canvas = openCanvas(64, 32);
        for (const Quad& quad : quads) {
            addQuad(quad);
            if (interleaveCommands)
                renderer->addCommand(disturbState);
        }
        canvas->end();
        return canvas->newImage();
    };

    std::unique_ptr<Image> batched = drawAll(false);
    EXPECT_EQ(renderer->getStats().drawCalls, 1u);
    EXPECT_EQ(renderer->getStats().quads, 200u);
    std::unique_ptr<Image> interleaved = drawAll(true);
    // A command after each quad ends the batch, giving 200 draws of one quad where the first run
    // needed a single draw of 200.
    EXPECT_EQ(renderer->getStats().drawCalls, 200u);
    EXPECT_EQ(renderer->getStats().quads, 200u);
    ASSERT_TRUE(batched && interleaved);
    EXPECT_TRUE(test::imagesEqual(*batched, *interleaved));
}

TEST_F(RendererTest, RunsLongerThanOneIndexBufferAreSplitAndDrawnWhole) {
    // One pixel per quad, coloured by its index, so any misplaced quad shows.
    constexpr int kWidth = 128, kCount = 16383 + 10;
    // Stores the index in two channels, low byte in red and high byte in green: 300 becomes red
    // 44, green 1. The largest index, 16392, gives green 64, so no two quads share a colour.
    auto colorOf = [](int i) { return Color4B{uint8_t(i), uint8_t(i >> 8), 77, 255}; };
    std::vector<Quad> quads;
    for (int i = 0; i < kCount; ++i) {
        quads.push_back(solidQuad(Rect(float(i % kWidth), float(i / kWidth), 1, 1), colorOf(i)));
    }
    // 16393 / 128 is 128 whole rows and 9 quads over, so the height is 129. Adding one makes room
    // for that unfinished row.
    const int height = kCount / kWidth + 1;
    RenderTexture* canvas = openCanvas(kWidth, height);
    renderer->addQuads(nullptr, nullptr, BlendFunc::DISABLE, quads.data(), quads.size());
    canvas->end();
    std::unique_ptr<Image> image = canvas->newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(renderer->getStats().drawCalls, 2u);
    EXPECT_EQ(renderer->getStats().quads, unsigned(kCount));
    int wrongPixels = 0;
    for (int i = 0; i < kCount; ++i) {
        const Color4B pixel = image->getPixel(i % kWidth, height - 1 - i / kWidth);
        if (pixel != colorOf(i))
            ++wrongPixels;
    }
    EXPECT_EQ(wrongPixels, 0);
}

TEST_F(RendererTest, CoveredPixelsCountEachQuadInsideItsViewportAndClip) {
    // The corners become (4, 0), (8, 4), (0, 4) and (4, 8), a square standing on its point. Its
    // diagonals are both 8, so its area is 8 * 8 / 2 = 32, half of its bounding box. A count taken
    // from the box would give 64.
    Quad diamond = solidQuad(Rect(), {9, 9, 9, 255});
    diamond.bl.x = 4, diamond.bl.y = 0;
    diamond.br.x = 8, diamond.br.y = 4;
    diamond.tl.x = 0, diamond.tl.y = 4;
    diamond.tr.x = 4, diamond.tr.y = 8;
    struct Case {
        const char* name;
        Quad quad;
        bool clipToLeftHalf;
        double pixels;
    };
    // Worked counts: the quad over the right edge keeps x 12..16 of 12..20, so 4 * 4 = 16. The
    // clipped one keeps x 2..8 of 2..14, so 6 * 2 = 12.
    const Case cases[] = {
        {"inside", solidQuad(Rect(2, 1, 4, 2), {9, 9, 9, 255}), false, 8},
        {"half beyond the right edge", solidQuad(Rect(12, 0, 8, 4), {9, 9, 9, 255}), false, 16},
        {"cut by a clip", solidQuad(Rect(2, 0, 12, 2), {9, 9, 9, 255}), true, 12},
        {"turned a quarter of a right angle", diamond, false, 32},
        {"wholly outside", solidQuad(Rect(20, 20, 4, 4), {9, 9, 9, 255}), false, 0},
    };
    for (const Case& c : cases) {
        // The totals go on growing from one render to the next, including those of earlier tests,
        // so only the difference over this case can be checked.
        const double before = renderer->getTotalStats().pixels;
        RenderTexture* canvas = openCanvas(16, 8);
        if (c.clipToLeftHalf)
            renderer->pushClipRect(Rect(0, 0, 8, 8));
        // Queued twice on purpose: pixels are counted for each quad, even when the second lies
        // exactly on the first, so the expected figure doubles.
        addQuad(c.quad);
        addQuad(c.quad);
        if (c.clipToLeftHalf)
            renderer->popClipRect();
        canvas->end();
        renderer->render();
        EXPECT_DOUBLE_EQ(renderer->getStats().pixels, 2 * c.pixels) << c.name;
        EXPECT_DOUBLE_EQ(renderer->getTotalStats().pixels - before, 2 * c.pixels) << c.name;
    }
}

TEST_F(RendererTest, StatesSharingAProgramKeepTheirOwnValues) {
    ShaderProgram* program =
        ShaderProgram::create(ShaderProgram::defaultVertexSource(), kTintFragment);
    ASSERT_NE(program, nullptr);
    // Both states refer to one program, where GL keeps a single value per uniform. Each state has
    // to upload its own value before its quad is drawn, or both halves would get the same colour.
    ProgramState* red = ProgramState::create(program);
    ProgramState* blue = ProgramState::create(program);
    red->setUniformVec2("u_redBlue", Vec2(1, 0));
    blue->setUniformVec2("u_redBlue", Vec2(0, 1));

    RenderTexture* canvas = openCanvas(4, 2);
    addQuad(solidQuad(Rect(0, 0, 2, 2), {}), BlendFunc::DISABLE, red);
    addQuad(solidQuad(Rect(2, 0, 2, 2), {}), BlendFunc::DISABLE, blue);
    canvas->end();
    std::unique_ptr<Image> image = canvas->newImage();
    ASSERT_TRUE(image);
    // The quads share program, texture and blending and differ only in their state, which is
    // enough to keep them out of one batch.
    EXPECT_EQ(renderer->getStats().drawCalls, 2u);
    EXPECT_EQ(channels(image->getPixel(0, 0)), (Channels{255, 0, 0, 255}));
    EXPECT_EQ(channels(image->getPixel(3, 1)), (Channels{0, 0, 255, 255}));
}

TEST_F(RendererTest, EveryUniformKindReachesTheShader) {
    // The renderer supplies u_projection itself. The test never sets it, yet the quad has to land
    // on the right pixels.
    const char* vertex =
        "attribute vec4 a_position;\n"
        "uniform mat4 u_projection;\n"
        "void main() { gl_Position = u_projection * a_position; }\n";
    const char* fragment =
        "uniform float u_red;\n"
        "uniform vec2 u_greenBlue;\n"
        "uniform int u_invert;\n"
        "void main() {\n"
        "    vec3 c = vec3(u_red, u_greenBlue);\n"
        "    gl_FragColor = vec4(u_invert == 1 ? vec3(1.0) - c : c, 1.0);\n"
        "}\n";
    ShaderProgram* program = ShaderProgram::create(vertex, fragment);
    ASSERT_NE(program, nullptr);
    ProgramState* state = ProgramState::create(program);
    // The colour before inverting is (1, 0.2, 0.6), and inverting gives (0, 0.8, 0.4), or (0, 204,
    // 102) in bytes. If the int didn't arrive, the pixel would be (255, 51, 153), so the one
    // result covers the float, vec2 and int kinds.
    state->setUniformFloat("u_red", 1.f);
    state->setUniformVec2("u_greenBlue", Vec2(0.2f, 0.6f));
    state->setUniformInt("u_invert", 1);
    state->setUniformFloat("u_notInTheProgram", 3.f);  // kept, uploads nowhere

    RenderTexture* canvas = openCanvas(4, 1);
    addQuad(solidQuad(Rect(0, 0, 2, 1), {}), BlendFunc::DISABLE, state);
    canvas->end();
    std::unique_ptr<Image> image = canvas->newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(channels(image->getPixel(1, 0)), (Channels{0, 204, 102, 255}));
    EXPECT_EQ(channels(image->getPixel(2, 0)), (Channels{0, 0, 0, 0}));
}

TEST_F(RendererTest, ExtraTexturesBindToTheirUnitsAndLeaveUnitZeroToTheQuad) {
    const uint8_t redPixel[4] = {255, 0, 0, 255};
    const uint8_t greenPixel[4] = {0, 255, 0, 255};
    Texture2D* red = Texture2D::createWithData(redPixel, 1, 1, true);
    Texture2D* green = Texture2D::createWithData(greenPixel, 1, 1, true);
    ShaderProgram* program =
        ShaderProgram::create(ShaderProgram::defaultVertexSource(),
                              "uniform sampler2D u_extra;\n"
                              "varying vec2 v_texCoord;\n"
                              "void main() { gl_FragColor = texture2D(u_extra, v_texCoord); }\n");
    ASSERT_NE(program, nullptr);
    ProgramState* state = ProgramState::create(program);
    {
        LogCapture logs;
        // Unit 0 carries the quad's own texture, so a state asking for it is refused with a
        // message.
        state->setUniformTexture("u_extra", red, 0);
        EXPECT_THAT(logs.text(), HasSubstr("unit >= 1"));
    }
    state->setUniformTexture("u_extra", green, 1);

    RenderTexture* canvas = openCanvas(2, 1);
    // The quad's own texture is red and the shader samples only the extra one, so green shows that
    // the sampler reads unit 1.
    addQuad(solidQuad(Rect(0, 0, 1, 1), {255, 255, 255, 255}), BlendFunc::DISABLE, state, red);
    // Drawn after the extra texture was bound, with the built-in program. Red here shows that unit
    // 0 still holds the quad's own texture.
    addQuad(solidQuad(Rect(1, 0, 1, 1), {255, 255, 255, 255}), BlendFunc::DISABLE, nullptr, red);
    canvas->end();
    std::unique_ptr<Image> image = canvas->newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(channels(image->getPixel(0, 0)), (Channels{0, 255, 0, 255}));
    EXPECT_EQ(channels(image->getPixel(1, 0)), (Channels{255, 0, 0, 255}));
}

TEST_F(RendererTest, BrokenShadersAreLoggedWithTheCompilerMessage) {
    const std::string vertex = ShaderProgram::defaultVertexSource();
    struct Case {
        const char* name;
        std::string vertex, fragment;
        const char* expectedLog;
    };
    // The first two cases fail while compiling a shader. In the third both shaders compile, and
    // the failure comes at linking because the default vertex shader writes no v_missing.
    const Case cases[] = {
        {"vertex syntax", "void main() { gl_Position = ; }\n", kTintFragment,
         "vertex shader failed to compile: "},
        {"fragment syntax", vertex, "void main() { gl_FragColor = vec4(1.0) }\n",
         "fragment shader failed to compile: "},
        {"unwritten varying", vertex,
         "varying vec3 v_missing;\nvoid main() { gl_FragColor = vec4(v_missing, 1.0); }\n",
         "program failed to link: "},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        EXPECT_EQ(ShaderProgram::create(c.vertex, c.fragment), nullptr) << c.name;
        // GL's own diagnosis follows the prefix.
        EXPECT_THAT(logs.text(), ContainsRegex(std::string(c.expectedLog) + "\\S")) << c.name;
    }
}

TEST_F(RendererTest, ProgramCacheBuildsBuiltinsOnceAndHoldsAddedPrograms) {
    ProgramCache* cache = ProgramCache::getInstance();
    for (const char* key : {ProgramCache::POSITION_TEXTURE_COLOR, ProgramCache::POSITION_COLOR}) {
        ShaderProgram* program = cache->getProgram(key);
        ASSERT_NE(program, nullptr) << key;
        // The same pointer on a second request shows that the program was kept and not built
        // again.
        EXPECT_EQ(cache->getProgram(key), program) << key;
        EXPECT_GE(program->getUniformLocation("u_projection"), 0) << key;
        EXPECT_EQ(program->getUniformLocation("u_absent"), -1) << key;
    }
    {
        LogCapture logs;
        EXPECT_EQ(cache->getProgram("NoSuchProgram"), nullptr);
        EXPECT_THAT(logs.text(), HasSubstr("NoSuchProgram"));
    }
    ShaderProgram* tint =
        ShaderProgram::create(ShaderProgram::defaultVertexSource(), kTintFragment);
    ASSERT_NE(tint, nullptr);
    // The count is measured rather than assumed, so the checks only require that the cache takes
    // one reference when the program is added and gives it back on reset().
    const uint32_t references = tint->getReferenceCount();
    cache->addProgram("Tint", tint);
    EXPECT_EQ(cache->getProgram("Tint"), tint);
    EXPECT_EQ(tint->getReferenceCount(), references + 1);
    // reset() drops added programs as well, so the name is unknown again afterwards. `tint` itself
    // stays usable because the cache's reference wasn't its only one.
    cache->reset();
    EXPECT_EQ(tint->getReferenceCount(), references);
    EXPECT_EQ(cache->getProgram("Tint"), nullptr);
}

TEST_F(RendererTest, NestedTargetsReturnToTheEnclosingCanvas) {
    RenderTexture* outer = openCanvas(8, 8);
    // The queued target changes as soon as begin or end is called, long before GL binds anything.
    // It tells what the next quad will be drawn into, not what is bound now.
    EXPECT_EQ(renderer->getQueuedTarget().viewportWidth, 8);
    addQuad(solidQuad(Rect(0, 0, 4, 8), {255, 0, 0, 255}));
    RenderTexture* inner = RenderTexture::create(4, 4);
    ASSERT_NE(inner, nullptr);
    inner->beginWithClear(0, 0, 1, 1);
    EXPECT_EQ(renderer->getQueuedTarget().viewportWidth, 4);
    inner->end();
    // Back in the outer canvas: its framebuffer, viewport and projection again.
    addQuad(solidQuad(Rect(4, 0, 4, 8), {0, 255, 0, 255}));
    outer->end();
    // The last end() leads back to the target that was there before the first canvas was opened.
    EXPECT_EQ(renderer->getQueuedTarget().framebuffer, renderer->getBaseTarget().framebuffer);

    std::unique_ptr<Image> outerImage = outer->newImage();
    std::unique_ptr<Image> innerImage = inner->newImage();
    ASSERT_TRUE(outerImage && innerImage);
    EXPECT_EQ(channels(outerImage->getPixel(0, 0)), (Channels{255, 0, 0, 255}));
    EXPECT_EQ(channels(outerImage->getPixel(7, 7)), (Channels{0, 255, 0, 255}));
    EXPECT_EQ(channels(innerImage->getPixel(3, 3)), (Channels{0, 0, 255, 255}));
}

TEST_F(RendererTest, UnmatchedPopIsLoggedAndIgnored) {
    // The count is compared with its earlier value, not with zero, to show that the refused pop
    // queued nothing.
    const size_t pending = renderer->pendingCommands();
    LogCapture logs;
    renderer->popTarget();
    EXPECT_THAT(logs.text(), HasSubstr("popTarget"));
    EXPECT_EQ(renderer->pendingCommands(), pending);
}

TEST_F(RendererTest, CommandsQueuedDuringExecutionWaitForTheNextRender) {
    int laterRuns = 0;
    // While this runs, the queue is being executed. A command added now has to wait, and the
    // nested render() must refuse with a message instead of starting on a queue that is in use.
    renderer->addCommand([&] {
        renderer->addCommand([&] { ++laterRuns; });
        renderer->render();  // refused: the queue is executing
    });
    LogCapture logs;
    renderer->render();
    EXPECT_THAT(logs.text(), HasSubstr("render: called while the queue executes"));
    // Still 0 after the first render: the command added meanwhile wasn't taken into the run in
    // progress. The second render picks it up and runs it once.
    EXPECT_EQ(laterRuns, 0);
    renderer->render();
    EXPECT_EQ(laterRuns, 1);
}

TEST_F(RendererTest, GLErrorsAreReportedWithTheirPosition) {
    LogCapture logs;
    glBindTexture(0x1234, 0);  // not a texture target: GL_INVALID_ENUM
    // Names the line of the check that follows, so the two must stay next to each other: anything
    // put between them makes the expected number wrong.
    const int line = __LINE__ + 1;
    ENG_CHECK_GL();
    // 0x0500 is GL_INVALID_ENUM, the error raised by the bad target. TestBody is the function that
    // GoogleTest's TEST_F macro puts the test's code in.
    EXPECT_THAT(logs.text(), HasSubstr("OpenGL error 0x0500 in renderer_test.cpp TestBody " +
                                       std::to_string(line)));
}

}  // namespace
