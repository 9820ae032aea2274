// The screen: design resolution over the frame, drawing a scene into the view, transitions.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Transition.h"
#include "engine/render/Image.h"
#include "support/HeadlessGL.h"

using namespace eng;

namespace {

// The transitions below last 1 s, so 30 of these steps bring them to half time.
constexpr float kStep = 1.f / 60.f;

// Tests change the frame and the design resolution on the shared director and view, so the fixture
// puts both back afterwards.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = test::headlessView();
        // A skip here prevents the test body from running, but gtest still calls TearDown, which
        // is why that checks `view` again.
        if (!view)
            GTEST_SKIP() << "no headless GL context";
    }
    void TearDown() override {
        if (!view)
            return;
        // Restores the 640x960 frame and design size that the screenshot and transition tests use
        // without setting them.
        view->handleFrameResize({640, 960});
        director->setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
        director->reset();
    }
    Scene* solidScene(const Color4B& color) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(color));
        return scene;
    }
    Director* director = Director::getInstance();
    GLView* view = nullptr;
};

// `frame` is in pixels. The other sizes and points are in design units, with y pointing up.
struct GeometryCase {
    Size frame, design;
    Size visibleSize;
    Vec2 visibleOrigin;
    Vec2 topLeftInDesign;  // where the frame's top-left pixel lands
};

// NoBorder scales by the larger of the two frame-to-design ratios and centres the surplus. For
// 1080x1920 the ratios are 1.6875 and 2, so the scale is 2, the visible width 1080 / 2 = 540 and
// the origin (640 - 540) / 2 = 50. For 1536x2048 the scale is 2.4, leaving 2048 / 2.4 = 853.33 of
// the height.
TEST_F(ScreenTest, NoBorderCoversTheFrame) {
    const GeometryCase cases[] = {
        {{640, 960}, {640, 960}, {640, 960}, {0, 0}, {0, 960}},
        // A taller frame: the design area is cut at the sides.
        {{1080, 1920}, {640, 960}, {540, 960}, {50, 0}, {50, 960}},
        // A wider frame: cut at top and bottom.
        {{1536, 2048}, {640, 960}, {640, 853.3333f}, {0, 53.3333f}, {0, 906.6667f}},
        // A design resolution with the frame's aspect shows the whole frame.
        {{1536, 2048}, {720, 960}, {720, 960}, {0, 0}, {0, 960}},
    };
    for (const GeometryCase& c : cases) {
        // Each case sets both the frame and the design resolution, so no result depends on the
        // case before it.
        view->handleFrameResize(c.frame);
        director->setDesignResolutionSize(c.design.width, c.design.height,
                                          ResolutionPolicy::NoBorder);
        const Size visible = director->getVisibleSize();
        const Vec2 origin = director->getVisibleOrigin();
        // Turns a screen point, counted down from the top, into a design point, counted up from
        // the bottom. That is why (0, 0) comes out at the top of the visible area.
        const Vec2 topLeft = director->convertToGL({0, 0});
        EXPECT_NEAR(visible.width, c.visibleSize.width, 1e-3) << c.frame.width;
        EXPECT_NEAR(visible.height, c.visibleSize.height, 1e-3) << c.frame.width;
        EXPECT_NEAR(origin.x, c.visibleOrigin.x, 1e-3) << c.frame.width;
        EXPECT_NEAR(origin.y, c.visibleOrigin.y, 1e-3) << c.frame.width;
        EXPECT_NEAR(topLeft.x, c.topLeftInDesign.x, 1e-3) << c.frame.width;
        EXPECT_NEAR(topLeft.y, c.topLeftInDesign.y, 1e-3) << c.frame.width;
    }
}

TEST_F(ScreenTest, TheDesignTopLeftIsTheFirstRowOfTheScreenshot) {
    Scene* scene = Scene::create();
    LayerColor* corner = LayerColor::create({255, 0, 0, 255}, 10, 10);
    // The square covers y 950 to 960 of a 960-high design, which is the top ten rows.
    corner->setPosition(0, 950);
    scene->addChild(corner);
    director->runWithScene(scene);
    director->mainLoop(kStep);
    auto shot = view->readScreen();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getWidth(), 640);
    EXPECT_EQ(shot->getHeight(), 960);
    EXPECT_EQ(shot->getPixel(0, 0), (Color4B{255, 0, 0, 255}));
    // (9, 9) is the last pixel of the square and (10, 10) the first one diagonally outside it, so
    // a shift by one pixel either way fails. The black pixel in row 959 rules out an upside-down
    // image.
    EXPECT_EQ(shot->getPixel(9, 9), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(shot->getPixel(10, 10), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(shot->getPixel(0, 959), (Color4B{0, 0, 0, 255}));
}

// A window wider than the phone it shows: the phone's screen stands centred, the bars beside it
// keep the margin colour, and nothing the scene draws beyond its screen reaches them.
TEST_F(ScreenTest, OnlyTheViewportIsDrawnIntoAndTheBarsKeepTheMarginColour) {
    // ShowAll takes the smaller ratio, min(1200 / 640, 960 / 960) = 1, so the screen stays 640
    // wide. The remaining 560 pixels split into bars of 280: columns 0 to 279 and 920 to 1199.
    view->handleFrameResize({1200, 960});
    director->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    director->setMarginColor({40, 36, 44});
    Scene* scene = solidScene({255, 0, 0, 255});
    // Without clipping it would begin at column 920 and turn the whole right bar green.
    LayerColor* beyond = LayerColor::create({0, 255, 0, 255}, 300, 960);
    beyond->setPosition(640, 0);  // right of the phone's screen
    scene->addChild(beyond);
    director->runWithScene(scene);
    director->mainLoop(kStep);
    auto shot = view->readScreen();
    ASSERT_TRUE(shot);
    const Color4B bar{40, 36, 44, 255}, red{255, 0, 0, 255};
    EXPECT_EQ(shot->getPixel(100, 480), bar);
    // Columns 279 and 280, and then 919 and 920, are the pixels on either side of the two edges.
    EXPECT_EQ(shot->getPixel(279, 480), bar);
    EXPECT_EQ(shot->getPixel(280, 480), red);
    EXPECT_EQ(shot->getPixel(919, 480), red);
    EXPECT_EQ(shot->getPixel(920, 480), bar);
    EXPECT_EQ(shot->getPixel(1100, 10), bar);
    // TearDown does not restore the margin colour, so the test does, and later tests find black
    // again.
    director->setMarginColor(Color3B::BLACK);
}

TEST_F(ScreenTest, CrossFadeBlendsTheScenesByProgress) {
    director->runWithScene(solidScene({255, 0, 0, 255}));
    // Kept so that the end of the test can check that the scene itself is running and not the
    // transition around it.
    Scene* blue = solidScene({0, 0, 255, 255});
    director->replaceScene(TransitionCrossFade::create(1.f, blue));
    director->mainLoop(kStep);  // the transition enters
    for (int i = 0; i < 30; ++i)
        director->mainLoop(kStep);
    // At progress 0.5 each scene contributes 255 / 2 = 127.5, so rounding may land on either side,
    // hence the tolerance of 1.
    const Color4B half = view->readScreen()->getPixel(320, 480);
    EXPECT_NEAR(half.r, 127, 1);
    EXPECT_NEAR(half.b, 128, 1);
    for (int i = 0; i < 30; ++i)
        director->mainLoop(kStep);
    EXPECT_EQ(director->getRunningScene(), blue);
    EXPECT_EQ(view->readScreen()->getPixel(320, 480), (Color4B{0, 0, 255, 255}));
}

// No colour is passed to the transition, and the test expects black. At half time the red scene is
// fully hidden and the blue one has not begun to appear, so both channels are near 0.
TEST_F(ScreenTest, FadeGoesThroughTheColourAtHalfTime) {
    director->runWithScene(solidScene({255, 0, 0, 255}));
    director->replaceScene(TransitionFade::create(1.f, solidScene({0, 0, 255, 255})));
    director->mainLoop(kStep);
    for (int i = 0; i < 30; ++i)
        director->mainLoop(kStep);
    const Color4B middle = view->readScreen()->getPixel(320, 480);
    EXPECT_LE(middle.r + middle.b, 2);  // fully covered by black
}

}  // namespace
