// The brush painter: dab alignment with the target, blending modes, thresholds, strokes and
// per-painter uniform values, read back from the canvas pixels.

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "codebase/component/scribble/Scribble.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "game/scribble_pictures.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using namespace eng;
using namespace scribble_test;

namespace {

// Paints small generated textures into a 16 x 16 render texture with Scribble and compares the
// pixels read back with colours worked out by hand. The fixture builds one canvas and one painter;
// a typical case then fills the background, sets brush and target, paints a dab and reads the
// canvas. The painter keeps its settings from one loop pass to the next, so a case has to set
// whatever an earlier one may have changed. Positions count y up from the bottom while image rows
// count down from the top, hence the flips with kCanvas - 1 - y.
constexpr int kCanvas = 16;

// A painter set up as its owning node sets it up.
std::unique_ptr<Scribble> newPainter() {
    auto painter = std::make_unique<Scribble>(Sprite::create());
    painter->setBrushShader();
    painter->setBrushType(kBrushPaint);
    painter->setTargetSolid(true, 1.f);
    return painter;
}

class BrushPainterTest : public game_test::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // The skip leaves SetUp before the canvas and painter exist, yet TearDown still runs, so
        // TearDown must cope with a null m_painter; reset() does.
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        m_canvas = RenderTexture::create(kCanvas, kCanvas);
        ASSERT_NE(m_canvas, nullptr);
        m_painter = newPainter();
        ASSERT_NE(m_painter->getBrush()->getProgramState(), nullptr);
    }
    void TearDown() override {
        // Left to the destructor, the painter would outlive the base class's TearDown; resetting
        // it here lets go of it first.
        m_painter.reset();
        GameStateTest::TearDown();
    }

    // Fills the canvas with a premultiplied colour.
    void fill(const Color4B& c) {
        // clear() takes channels from 0 to 1, so the bytes are scaled by 255. Nothing is
        // multiplied by alpha here: a half transparent colour must be passed in premultiplied.
        m_canvas->clear(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
        // Renders at once, so that the background is in place before the caller's first dab.
        Director::getInstance()->getRenderer()->render();
    }
    // The position is the sprite's centre in canvas coordinates: a 16 x 16 texture at (8, 8)
    // covers the canvas exactly.
    Sprite* target(Texture2D* texture, const Vec2& position) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(position);
        return sprite;
    }
    // Canvas pixel with y counted up from the bottom.
    Color4B at(int x, int y) {
        // Each call reads the whole canvas back, so the result is current even after further dabs.
        // Loops over many pixels take one snapshot() instead.
        m_image = m_canvas->newImage();
        return m_image->getPixel(x, kCanvas - 1 - y);
    }
    std::unique_ptr<Image> snapshot() { return m_canvas->newImage(); }

    RenderTexture* m_canvas = nullptr;
    std::unique_ptr<Scribble> m_painter;
    std::unique_ptr<Image> m_image;
};

TEST_F(BrushPainterTest, InterpolateSpacesDabsByStepAndNeverReachesTheEnd) {
    struct Case {
        Vec2 from, to;
        int step;
        std::vector<Vec2> expected;
    };
    // Points lie at multiples of the step from the start, with the end left out. From (1, 1) to
    // (4, 5) the length is 5 and the direction (0.6, 0.8), so a step of 2 adds (1.2, 1.6) each
    // time and stops after distance 4. A move of 0.9 with step 1 gives no points, not even its
    // start.
    const std::vector<Case> cases = {
        {{0, 0}, {0.9f, 0}, 1, {}},
        {{0, 0}, {10, 0}, 2, {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}}},
        {{1, 1}, {4, 5}, 2, {{1, 1}, {2.2f, 2.6f}, {3.4f, 4.2f}}},
        // A step of 0 (brush narrower than 4) still ends.
        {{0, 0}, {0, 3}, 0, {{0, 0}, {0, 1}, {0, 2}}},
        {{5, 5}, {5, 5}, 1, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Vec2> points = Scribble::interpolate(c.from, c.to, c.step);
        // A wrong count must end the test here, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(points.size(), c.expected.size()) << "to (" << c.to.x << "," << c.to.y << ")";
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-4f);
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-4f);
        }
    }
}

// The brush's top half is opaque, its bottom half transparent. Every canvas pixel under the
// opaque half must show the target pixel lying there; all others keep the background.
TEST_F(BrushPainterTest, PaintModeRevealsTheTargetOnlyUnderOpaqueBrushPixels) {
    // Rows count from the top, so the opaque rows 0 to 3 lie above the dab's centre on the canvas,
    // from dab.y up to dab.y + 4.
    Texture2D* brush = makeTexture(8, 8, [](int, int row) { return row < 4 ? kWhite : kClear; });
    struct Case {
        Vec2 targetCentre;
        Vec2 dab;
    };
    // Whole-number centres keep brush, target and canvas pixels aligned. Each opaque half stays
    // inside both canvas and target, so the expected colour is defined for every painted pixel.
    const std::vector<Case> cases = {
        {{8, 8}, {8, 8}}, {{8, 8}, {4, 11}}, {{6, 10}, {8, 8}}, {{10, 7}, {11, 6}}};
    for (const Case& c : cases) {
        fill(kGrey);
        m_painter->setBrush(brush);
        // A new texture each time: a target on the current target's texture would be ignored.
        m_painter->setTarget(target(makeTexture(16, 16, quadrantColour), c.targetCentre));
        m_painter->paint(m_canvas, c.dab);
        const std::unique_ptr<Image> image = snapshot();
        int painted = 0;
        for (int y = 0; y < kCanvas; ++y) {
            for (int x = 0; x < kCanvas; ++x) {
                const bool underOpaqueHalf =
                    x >= c.dab.x - 4 && x < c.dab.x + 4 && y >= c.dab.y && y < c.dab.y + 4;
                // Maps the canvas pixel into the target. With the target centred at (6, 10), its
                // left edge is at -2 and its top at 18, so canvas (4, 8) shows column 6, row 9.
                const int column = x - static_cast<int>(c.targetCentre.x - 8);
                const int rowFromTop = static_cast<int>(c.targetCentre.y + 8) - 1 - y;
                const Color4B expected =
                    underOpaqueHalf ? quadrantColour(column, rowFromTop) : kGrey;
                const Color4B actual = image->getPixel(x, kCanvas - 1 - y);
                painted += underOpaqueHalf;
                EXPECT_EQ(str(actual), str(expected))
                    << "pixel " << x << "," << y << " target (" << c.targetCentre.x << ","
                    << c.targetCentre.y << ")";
            }
        }
        // The opaque half is 8 x 4 pixels. A lower count would mean that a case's dab hangs over
        // the canvas edge and tests less than intended.
        EXPECT_EQ(painted, 32);
    }
}

// Canvas opaque red; one dab of an 8 x 8 brush at the centre, read at the centre.
TEST_F(BrushPainterTest, ModesBlendTheDabIntoTheCanvas) {
    const Color4B halfGreen{0, 255, 0, 128};  // straight alpha
    const Color4B halfWhite{255, 255, 255, 128};
    struct Case {
        const char* name;
        BrushType type;
        bool solid;
        float rate;
        Color4B brush, target;
        bool softEdges;
        Color4B expected;  // premultiplied
    };
    // Half green is (0, 128, 0, 128) once premultiplied. Blend adds it to the red scaled by 1 -
    // 128/255, giving 127 red and alpha 128 + 127 = 255. Alpha blend also scales the source by its
    // own alpha, so green falls to 64 and alpha to 64 + 127 = 191. Erase takes its strength from
    // the target's alpha when solid is true and from the rate when it is false: rate 0.1 leaves
    // 0.9 * 255, about 230.
    const std::vector<Case> cases = {
        // clang-format off
        {"paint copies",              kBrushPaint,      true,  1.f,  kWhite,    halfGreen, false, {0, 128, 0, 128}},
        {"blend",                     kBrushBlend,      true,  1.f,  kWhite,    halfGreen, false, {127, 128, 0, 255}},
        {"alpha blend",               kBrushAlphaBlend, true,  1.f,  kWhite,    halfGreen, false, {127, 64, 0, 191}},
        {"erase by target alpha",     kBrushErase,      true,  1.f,  kWhite,    halfGreen, false, {128, 0, 0, 128}},
        {"erase fully",               kBrushErase,      false, 1.f,  kWhite,    kGreen,    false, kClear},
        {"erase keeps at rate 0",     kBrushErase,      false, 0.f,  kWhite,    kGreen,    false, kRed},
        {"erase keeps 90%",           kBrushErase,      false, 0.1f, kWhite,    kGreen,    false, {230, 0, 0, 230}},
        {"paint ignores brush alpha", kBrushPaint,      true,  1.f,  halfWhite, kGreen,    false, kGreen},
        {"soft edges composite",      kBrushPaint,      true,  1.f,  halfWhite, kGreen,    true,  {127, 128, 0, 255}},
        // clang-format on
    };
    for (const Case& c : cases) {
        fill(kRed);
        // Every setting is written in each pass; otherwise the soft edges or erase rate of one row
        // would carry over into the next.
        m_painter->setAntiAliasingBrush(c.softEdges);
        m_painter->setBrushType(c.type);
        m_painter->setTargetSolid(c.solid, c.rate);
        m_painter->setBrush(solidTexture(8, c.brush));
        m_painter->setTarget(target(solidTexture(16, c.target), {8, 8}));
        m_painter->paint(m_canvas, Vec2(8, 8));
        const Color4B actual = at(8, 8);
        // Blending rounds to 8 bits, so the comparison allows a small difference. The probe
        // outside the dab, which covers pixels 4 to 11, was never blended and must match exactly.
        EXPECT_TRUE(nearColour(actual, c.expected))
            << c.name << ": " << str(actual) << " expected " << str(c.expected);
        EXPECT_EQ(str(at(1, 1)), str(kRed)) << c.name << " reached outside the dab";
    }
}

TEST_F(BrushPainterTest, AlphaThresholdsDiscardWeakBrushAndTargetPixels) {
    const Color4B halfWhite{255, 255, 255, 128};
    struct Case {
        float brushThreshold, targetThreshold;
        Color4B brush, target;
        bool paints;
    };
    // An alpha of 128 is about 0.502, so it fails a threshold of 0.6 and passes 0.4. The first
    // three cases test the brush's alpha, the last two the target's.
    const std::vector<Case> cases = {
        {0.6f, 0.f, halfWhite, kGreen, false}, {0.4f, 0.f, halfWhite, kGreen, true},
        {0.f, 0.f, kClear, kGreen, false},  // equality discards: transparent never paints
        {0.f, 0.6f, kWhite, halfWhite, false}, {0.f, 0.4f, kWhite, halfWhite, true},
    };
    for (const Case& c : cases) {
        fill(kRed);
        m_painter->setBrushAlphaTestValue(c.brushThreshold);
        m_painter->setTargetAlphaTestValue(c.targetThreshold);
        m_painter->setBrush(solidTexture(8, c.brush));
        m_painter->setTarget(target(solidTexture(16, c.target), {8, 8}));
        m_painter->paint(m_canvas, Vec2(8, 8));
        // Asks only whether the red background changed, since the painted colour differs between
        // cases: green in some, premultiplied half white in another.
        EXPECT_EQ(at(8, 8) != kRed, c.paints)
            << "thresholds " << c.brushThreshold << "/" << c.targetThreshold;
    }
}

TEST_F(BrushPainterTest, ThresholdOutsideTheUnitRangeIsReportedAndStillSet) {
    eng::test::LogCapture logs;
    m_painter->setBrushAlphaTestValue(1.5f);
    logs.stop();
    // Ends the test on an empty log, where front() would be undefined.
    ASSERT_FALSE(logs.lines().empty());
    EXPECT_EQ(logs.lines().front(), "Assert failed: Apha value must in [0.0,1.0]");

    // 1.5 is kept: even an opaque brush no longer paints.
    fill(kRed);
    m_painter->setBrush(solidTexture(8, kWhite));
    m_painter->setTarget(target(solidTexture(16, kGreen), {8, 8}));
    m_painter->paint(m_canvas, Vec2(8, 8));
    EXPECT_EQ(at(8, 8), kRed);
}

// Dab centres on the edge paint, centres just outside are skipped although the brush would
// overlap the canvas.
TEST_F(BrushPainterTest, OnlyDabsCentredInsideTheCanvasPaint) {
    struct Case {
        Vec2 dab;
        Vec2 probe;
        bool paints;
    };
    // The range includes both ends, 0 and 16, on each axis. An 8 wide brush at x -0.5 would reach
    // to 3.5 and cover the probed pixel 0, so an unchanged probe shows that the whole dab was
    // skipped. In the last case y is on the edge, but x alone rules the dab out.
    const std::vector<Case> cases = {
        {{-0.5f, 8}, {0, 8}, false},  {{0, 8}, {0, 8}, true},       {{16, 8}, {15, 8}, true},
        {{8, 16.5f}, {8, 15}, false}, {{16.2f, 0}, {15, 0}, false},
    };
    m_painter->setBrush(solidTexture(8, kWhite));
    m_painter->setTarget(target(solidTexture(16, kGreen), {8, 8}));
    for (const Case& c : cases) {
        fill(kRed);
        m_painter->paint(m_canvas, c.dab);
        EXPECT_EQ(at(static_cast<int>(c.probe.x), static_cast<int>(c.probe.y)) == kGreen, c.paints)
            << "dab at " << c.dab.x << "," << c.dab.y;
    }
}

// A 2 x 2 brush (step 1) along y = 8 from x 2 to x 10: dabs at 2 ... 9 cover pixels 1 to 9.
// Each dab shows the target where it lies, so every dab was drawn with its own position.
TEST_F(BrushPainterTest, StrokeDrawsEveryDabAtItsOwnPlaceAndStopsBeforeTheEnd) {
    fill(kGrey);
    m_painter->setBrush(solidTexture(2, kWhite));
    m_painter->setTarget(target(makeTexture(16, 16, quadrantColour), {8, 8}));
    m_painter->paint(m_canvas, Vec2(2, 8), Vec2(10, 8));
    const std::unique_ptr<Image> image = snapshot();
    for (int x = 0; x < kCanvas; ++x) {
        // A dab at x covers pixels x - 1 and x: the first, at 2, starts at pixel 1, and the last,
        // at 9, ends at pixel 9. A dab at the end point 10 would also have painted pixel 10.
        const bool painted = x >= 1 && x <= 9;
        // The stroke's two pixel rows, y 8 and y 7, are image rows 7 and 8, on either side of the
        // target's middle. Together with x 1 to 9 they touch all four quadrants, so a dab drawn
        // with another dab's position shows a wrong colour.
        const Color4B above = image->getPixel(x, kCanvas - 1 - 8);
        const Color4B below = image->getPixel(x, kCanvas - 1 - 7);
        EXPECT_EQ(str(above), str(painted ? quadrantColour(x, 7) : kGrey)) << "x " << x;
        EXPECT_EQ(str(below), str(painted ? quadrantColour(x, 8) : kGrey)) << "x " << x;
    }
}

TEST_F(BrushPainterTest, PaintersKeepTheirOwnTargetsInOneCanvas) {
    std::unique_ptr<Scribble> other = newPainter();
    m_painter->setBrush(solidTexture(4, kWhite));
    other->setBrush(solidTexture(4, kWhite));
    m_painter->setTarget(target(solidTexture(16, kRed), {8, 8}));
    other->setTarget(target(solidTexture(16, kBlue), {8, 8}));
    fill(kClear);
    m_painter->paint(m_canvas, Vec2(4, 8));
    other->paint(m_canvas, Vec2(12, 8));
    // Painting again with the first painter after the second shows that its own target is put back
    // in use. The three 4 x 4 dabs do not overlap, so each probe sees just one of them.
    m_painter->paint(m_canvas, Vec2(8, 3));
    EXPECT_EQ(at(4, 8), kRed);
    EXPECT_EQ(at(12, 8), kBlue);
    EXPECT_EQ(at(8, 3), kRed);
}

// One program serves every painter: soft edges turned on for one must not reach another.
TEST_F(BrushPainterTest, SoftEdgesOfOnePainterLeaveAnothersPixelsAlone) {
    const Color4B halfWhite{255, 255, 255, 128};
    std::unique_ptr<Scribble> soft = newPainter();
    soft->setAntiAliasingBrush(true);
    for (Scribble* painter : {soft.get(), m_painter.get()}) {
        painter->setBrush(solidTexture(8, halfWhite));
        painter->setTarget(target(solidTexture(16, kGreen), {8, 8}));
    }
    fill(kRed);
    // The reference is taken with the other painter's soft edges already switched on but before it
    // has painted. The half transparent brush tells the modes apart: hard edges copy pure green,
    // soft edges mix it with the red.
    m_painter->paint(m_canvas, Vec2(8, 8));
    const std::unique_ptr<Image> alone = snapshot();
    EXPECT_EQ(str(at(8, 8)), str(kGreen)) << "hard edges copy the target";

    fill(kRed);
    soft->paint(m_canvas, Vec2(8, 8));
    EXPECT_TRUE(nearColour(at(8, 8), {127, 128, 0, 255})) << "soft edges composite";

    fill(kRed);
    m_painter->paint(m_canvas, Vec2(8, 8));
    const std::unique_ptr<Image> after = snapshot();
    // Both images have the same row order, so they are compared directly without flipping y.
    for (int y = 0; y < kCanvas; ++y) {
        for (int x = 0; x < kCanvas; ++x)
            ASSERT_EQ(str(after->getPixel(x, y)), str(alone->getPixel(x, y))) << x << "," << y;
    }
}

TEST_F(BrushPainterTest, TargetOnTheSameTextureIsNotTakenOver) {
    Texture2D* texture = makeTexture(16, 16, quadrantColour);
    Sprite* first = target(texture, {8, 8});
    // Same texture, different place: centred at (0, 0) this sprite would reach only to x 8 and y
    // 8, leaving the pixel probed below uncovered.
    Sprite* moved = target(texture, {0, 0});
    m_painter->setTarget(first);
    m_painter->setTarget(moved);
    EXPECT_EQ(m_painter->getTarget(), first);

    // The dab still aligns with the first sprite's position.
    fill(kGrey);
    m_painter->setBrush(solidTexture(2, kWhite));
    m_painter->paint(m_canvas, Vec2(12, 4));
    // With the first sprite at (8, 8), canvas (12, 4) shows column 12, row 11 of the texture, in
    // the white lower right quadrant.
    EXPECT_EQ(at(12, 4), kWhite);
}

}  // namespace
