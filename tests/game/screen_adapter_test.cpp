// Screen adaptation: the logical screen for several device frames and placement by border.

#include "GameTestSupport.h"
#include "engine/nodes/Node.h"
#include "engine/platform/GLView.h"

using namespace eng;

namespace {

// Checks AdapterScreen against known device frames. Each test first gives the view a frame, then
// calls setUpScreenAdapter with a 640 x 960 design area, since the logical screen and the offsets
// follow from both. The table pairs a frame with the logical size and design offset it must yield,
// and two tests walk through it. The third works one row by hand.
struct FrameCase {
    Size frame;
    Size logical;
    Vec2 offset;
};

const FrameCase kFrames[] = {
    {{640, 960}, {640, 960}, {0, 0}},
    {{320, 480}, {640, 960}, {0, 0}},
    {{1080, 1920}, {640, 1137.778f}, {0, 88.889f}},
    {{1536, 2048}, {720, 960}, {40, 0}},
    {{960, 640}, {1440, 960}, {400, 0}},
};

class ScreenAdapterTest : public game_test::GameTest {
protected:
    Vec2 placed(float x, float y, BorderType xType, BorderType yType) {
        Node* node = Node::create();
        _G_SetPositon(node, x, y, xType, yType);
        return node->getPosition();
    }
};

TEST_F(ScreenAdapterTest, LogicalScreenHasTheFrameAspectAndCentresTheDesignArea) {
    AdapterScreen* adapter = AdapterScreen::getInstance();
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        view->handleFrameResize(c.frame);
        adapter->setUpScreenAdapter(640, 960);
        const Size win = director->getWinSize();
        EXPECT_NEAR(win.width, c.logical.width, 0.01);
        EXPECT_NEAR(win.height, c.logical.height, 0.01);
        EXPECT_NEAR(adapter->m_DesignOffset.x, c.offset.x, 0.01);
        EXPECT_NEAR(adapter->m_DesignOffset.y, c.offset.y, 0.01);
        EXPECT_EQ(adapter->m_DesignSize, Size(640, 960));
    }
}

TEST_F(ScreenAdapterTest, BorderTypesMeasureFromTheDesignAreaOrTheScreenEdges) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        view->handleFrameResize(c.frame);
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        // Expected positions come from the table and not from the director, so a wrong logical
        // size cannot hide a wrong placement.
        const Size& screen = c.logical;
        // Without a border the design offset is added: for 1536 x 2048, 320 + 40 = 360, half of
        // 720.
        const Vec2 centre = placed(320, 480, kBorderNone, kBorderNone);
        EXPECT_NEAR(centre.x, screen.width / 2, 0.01);
        EXPECT_NEAR(centre.y, screen.height / 2, 0.01);
        // Borders measure from the screen edge and ignore the design offset: on the 720 wide
        // screen x is 720 - 50 = 670.
        const Vec2 corner = placed(50, 60, kBorderRight, kBorderBottom);
        EXPECT_NEAR(corner.x, screen.width - 50, 0.01);
        EXPECT_NEAR(corner.y, 60, 0.01);
        const Vec2 topLeft = placed(30, 100, kBorderLeft, kBorderTop);
        EXPECT_NEAR(topLeft.x, 30, 0.01);
        EXPECT_NEAR(topLeft.y, screen.height - 100, 0.01);
        // Bottom is tested before top; a type with no known bit leaves the coordinate alone.
        const Vec2 mixed = placed(7, 60, static_cast<BorderType>(0),
                                  static_cast<BorderType>(kBorderTop | kBorderBottom));
        EXPECT_NEAR(mixed.x, 7, 0.01);
        EXPECT_NEAR(mixed.y, 60, 0.01);
    }
}

TEST_F(ScreenAdapterTest, ExactPositionSetsTheAnchorThenPlaces) {
    view->handleFrameResize(Size(1536, 2048));
    AdapterScreen* adapter = AdapterScreen::getInstance();
    adapter->setUpScreenAdapter(640, 960);
    Node* node = Node::create();
    // The design origin lands at the offset (40, 0) of this frame. The anchor (1, 0) must not
    // shift the position.
    adapter->setExactPosition(node, 0, 0, Vec2(1, 0), kBorderNone, kBorderNone);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(1, 0));
    EXPECT_NEAR(node->getPositionX(), 40, 0.01);
    EXPECT_NEAR(node->getPositionY(), 0, 0.01);
    _G_SetPositon(nullptr, 1, 1, kBorderNone, kBorderNone);  // logged, no crash
}

}  // namespace
