// Clip rectangles: the renderer's nested clips, and nodes drawn through a clipping node or a
// scroll view cut at its edge on screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/ClippingRectNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "support/TestQuads.h"

using namespace eng;

namespace {

using eng::test::solidQuad;

// Checks clip rectangles at two levels. The first test pushes and pops clips directly on the
// renderer while drawing into small canvases, then compares their pixels. The other two build
// scenes with a scroll view or clipping nodes, run one frame through the director and read the
// screen just inside and just outside the expected edge. Coordinates in the tests have y up, while
// image rows start at the top, so reads flip y. The director is shared, so scenes must be reset
// before the next one runs.
const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
// An untouched canvas pixel keeps the zero alpha of its clear, while the empty screen reads as
// opaque black, hence two background colours.
const Color4B kClear{0, 0, 0, 0};
const Color4B kBlack{0, 0, 0, 255};

class ClippingTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = test::headlessView();
        if (!view)
            GTEST_SKIP() << "no headless GL context";
        renderer = director->getRenderer();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped the test, and without a view there is
        // nothing to reset.
        if (!view)
            return;
        director->reset();
        AutoreleasePool::getInstance()->drain();
    }
    void fill(const Rect& r, const Color4B& color) {
        const Quad quad = solidQuad(r, color);
        // With blending disabled a fill replaces what is there, so the pixels can be compared
        // exactly.
        renderer->addQuads(nullptr, nullptr, BlendFunc::DISABLE, &quad, 1);
    }
    // The screen pixel at design point (x, y), y up.
    Color4B screenAt(const Image& shot, int x, int y) const {
        return shot.getPixel(x, shot.getHeight() - 1 - y);
    }

    Director* director = Director::getInstance();
    GLView* view = nullptr;
    Renderer* renderer = nullptr;
};

TEST_F(ClippingTest, NestedClipsIntersectAndAPushedTargetStartsUnclipped) {
    RenderTexture* canvas = RenderTexture::create(8, 6);
    RenderTexture* inner = RenderTexture::create(2, 2);
    ASSERT_TRUE(canvas && inner);
    canvas->beginWithClear(0, 0, 0, 0);
    // Pushed after beginWithClear, because a newly begun target starts without a clip.
    renderer->pushClipRect(Rect(1, 1, 5, 4));
    // Alone this covers x 3..8 and y 0..6; cut by the first clip's x 1..6 and y 1..5 it leaves x
    // 3..6 and y 1..5.
    renderer->pushClipRect(Rect(3, 0, 5, 6));
    fill(Rect(0, 0, 8, 6), kRed);  // only x 3..6, y 1..5
    // Another target drawn meanwhile is not clipped, and the clip is back after it.
    inner->beginWithClear(0, 1, 0, 1);
    inner->end();
    // Repeats the red fill: if ending the inner target lost the clip, red would spread over the
    // whole canvas.
    fill(Rect(0, 0, 8, 6), kRed);
    renderer->popClipRect();
    // Column 0 must stay clear, which shows that the pop went back to the first clip and not to
    // none.
    fill(Rect(0, 0, 2, 6), kGreen);  // only x 1..2, y 1..5
    renderer->popClipRect();
    // Column 7 lies outside both clips, so blue appears there only if none is left.
    fill(Rect(7, 0, 1, 6), kBlue);  // unclipped
    canvas->end();

    std::unique_ptr<Image> image = canvas->newImage();
    ASSERT_TRUE(image);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            Color4B expected = kClear;
            if (x >= 3 && x < 6 && y >= 1 && y < 5)
                expected = kRed;
            else if (x == 1 && y >= 1 && y < 5)
                expected = kGreen;
            else if (x == 7)
                expected = kBlue;
            EXPECT_EQ(image->getPixel(x, 5 - y), expected) << "pixel " << x << "," << y;
        }
    }
    std::unique_ptr<Image> innerImage = inner->newImage();
    ASSERT_TRUE(innerImage);
    for (int y = 0; y < 2; ++y) {
        // Under the canvas's clip, which starts at x 3, a 2 x 2 target would have received
        // nothing.
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(innerImage->getPixel(x, y), kGreen) << "inner pixel " << x << "," << y;
    }

    // A pop without a push is refused and changes nothing.
    test::LogCapture logs;
    // Both pushes have been popped by now, so this one finds no clip.
    renderer->popClipRect();
    EXPECT_TRUE(logs.contains("no clip pushed"));
}

TEST_F(ClippingTest, ScrollViewCutsAChildHalfOutsideAtTheViewEdge) {
    struct Case {
        const char* name;
        float parentScale;
        Vec2 offset;
        Vec2 inside, outside;  // screen points just inside and just outside the cut edge
    };
    // The view covers 100..300 x 100..300 on screen; the red child covers 200..400 x 150..250
    // at offset 0.
    const Case cases[] = {
        {"right edge", 1.f, {0, 0}, {298, 200}, {302, 200}},
        {"left edge after scrolling", 1.f, {-150, 0}, {102, 200}, {98, 200}},
        {"scaled parent", 0.5f, {0, 0}, {148, 100}, {152, 100}},
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        Node* parent = Node::create();
        parent->setScale(c.parentScale);
        scene->addChild(parent);
        ScrollView* scroll = ScrollView::create({200, 200});
        scroll->setPosition(100, 100);
        scroll->setDirection(ScrollView::Direction::HORIZONTAL);
        // Twice as wide as the view, which leaves 200 points to scroll; the offset of -150 stays
        // within that.
        scroll->getContainer()->setContentSize({400, 200});
        LayerColor* child = LayerColor::create(kRed, 200, 100);
        child->setPosition(100, 50);
        scroll->getContainer()->addChild(child);
        scroll->setContentOffset(c.offset);
        parent->addChild(scroll);
        // Drawn after the view: must not be clipped by it.
        LayerColor* after = LayerColor::create(kGreen, 10, 10);
        after->setPosition(500, 500);
        scene->addChild(after);

        director->runWithScene(scene);
        director->mainLoop(1.f / 60);
        std::unique_ptr<Image> shot = view->readScreen();
        // A failure here leaves the test before the reset at the end of the loop; TearDown then
        // does it.
        ASSERT_TRUE(shot) << c.name;
        const auto at = [&](const Vec2& p) {
            return screenAt(*shot, static_cast<int>(p.x), static_cast<int>(p.y));
        };
        EXPECT_EQ(at(c.inside), kRed) << c.name;
        EXPECT_EQ(at(c.outside), kBlack) << c.name;
        EXPECT_EQ(at({505, 505}), kGreen) << c.name;

        // With clipping off the child shows beyond the edge.
        scroll->setClippingEnabled(false);
        director->mainLoop(1.f / 60);
        shot = view->readScreen();
        // Also proves that the child really reaches the outside point, so the black seen before
        // came from the clip.
        EXPECT_EQ(at(c.outside), kRed) << c.name << " unclipped";
        director->reset();
    }
}

TEST_F(ClippingTest, ClippingNodesInsideEachOtherShowOnlyTheOverlap) {
    Scene* scene = Scene::create();
    ClippingRectNode* outer = ClippingRectNode::create(Rect(0, 0, 100, 100));
    outer->setPosition(200, 200);
    // With no position of its own it shares the outer node's origin, so its rect covers 250..350
    // on screen against 200..300 for the outer one.
    ClippingRectNode* inner = ClippingRectNode::create(Rect(50, 50, 100, 100));
    // Covers 200..500 on screen, more than both rects, so only the clips decide where blue ends.
    inner->addChild(LayerColor::create(kBlue, 300, 300));
    outer->addChild(inner);
    scene->addChild(outer);
    director->runWithScene(scene);
    director->mainLoop(1.f / 60);
    std::unique_ptr<Image> shot = view->readScreen();
    ASSERT_TRUE(shot);
    // Overlap on screen: 250..300 x 250..300.
    EXPECT_EQ(screenAt(*shot, 251, 251), kBlue);
    EXPECT_EQ(screenAt(*shot, 298, 298), kBlue);
    // This point is inside the outer rect only; the next two are inside the inner rect only, past
    // the outer one's right and top edges.
    EXPECT_EQ(screenAt(*shot, 248, 270), kBlack);
    EXPECT_EQ(screenAt(*shot, 302, 270), kBlack);
    EXPECT_EQ(screenAt(*shot, 270, 302), kBlack);
}

}  // namespace
