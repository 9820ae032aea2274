// Painting nodes: world positions onto the canvas, brush and target selection by path, canvas
// reset, picture painting, and touch painting through the event dispatcher.

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "codebase/component/scribble/ScribbleNode.h"
#include "codebase/component/scribble/ScribbleTouchNode.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/scribble_pictures.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using namespace eng;
using namespace scribble_test;

namespace {

// Side of the square canvas used by most tests. Its middle is (8, 8), and at() flips rows against
// this value, so at() is right only for canvases of this height.
constexpr int kCanvas = 16;

class PaintingNodeTest : public game_test::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        m_log.start();
        // A plain opaque white brush leaves the target's colours unchanged, so a painted pixel
        // shows directly which part of the target was under it.
        m_brush = writePicture("node_brush4", 4, 4, [](int, int) { return kWhite; });
        // Counted from the bottom left, the quarters are red at the top left, green at the top
        // right, blue at the bottom left and white at the bottom right. The colour of a pixel
        // therefore also reveals a flipped or shifted target.
        m_quadrants = writePicture("node_quadrants16", 16, 16, quadrants(16));
    }
    // Canvas pixel with y counted up from the bottom.
    static Color4B at(ScribbleNode* node, int x, int y) {
        return node->getCanvas()->newImage()->getPixel(x, kCanvas - 1 - y);
    }
    // Gives the texture the cache holds for a path, to tell a brush that uses the picture itself
    // from one that uses a scaled copy.
    static Texture2D* cached(const std::string& path) {
        return Director::getInstance()->getTextureCache()->getTextureForKey(path);
    }

    std::string m_brush, m_quadrants;
    eng::test::LogCapture m_log{false};
};

TEST_F(PaintingNodeTest, NewNodeHasACentredTransparentCanvasOfItsSize) {
    ScribbleNode* node = ScribbleNode::create(Size(16.7f, 9.2f));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getCanvasSize(), Size(16.7f, 9.2f));
    EXPECT_EQ(node->getContentSize(), Size(16.7f, 9.2f));
    // The node keeps the fractional size, but the canvas is cut down to whole pixels: 16.7 becomes
    // 16, where rounding would give 17.
    EXPECT_EQ(node->getCanvas()->getContentSize(), Size(16, 9));
    EXPECT_EQ(node->getCanvas()->getParent(), node);
    const Rect box = node->getCanvas()->getBoundingBox();
    // Minus half of 16 x 9: the canvas is centred on the node's origin.
    EXPECT_EQ(box.origin, Vec2(-8, -4.5f));
    EXPECT_EQ(node->getScribble()->getBrushType(), kBrushPaint);
    // A size with no area gives no node at all, so callers must check for null.
    EXPECT_EQ(ScribbleNode::create(Size(0, 5)), nullptr);
}

// The node's centre is the canvas centre; a world point goes through the node's transform.
TEST_F(PaintingNodeTest, WorldPointsLandThroughTheNodeTransform) {
    Node* parent = Node::create();
    parent->setPosition(50, 50);
    ScribbleNode* node = ScribbleNode::create(Size(kCanvas, kCanvas));
    // With the parent at (50, 50) the node's centre is at world (100, 200), and at scale 2 one
    // canvas pixel spans two world units.
    node->setPosition(50, 150);
    node->setScale(2);
    parent->addChild(node);
    ASSERT_TRUE(node->useBrush(m_brush, kBrushPaint));
    ASSERT_TRUE(node->useTarget(m_quadrants));

    // Canvas (4, 12) is (-4, 4) from the centre, at world (100 - 8, 200 + 8).
    node->paint(Vec2(92, 208));
    EXPECT_EQ(at(node, 4, 12), kRed);
    EXPECT_EQ(at(node, 12, 4), kClear);
    node->paint(Vec2(100, 200), Vec2(116, 184));  // canvas (8, 8) to (16, 0)
    EXPECT_EQ(at(node, 12, 4), kWhite);
    EXPECT_EQ(at(node, 14, 1), kWhite);
    // World (84, 184) is (-16, -16) from the centre, halved by the scale to (-8, -8), the canvas
    // corner. The list overload must convert points like the other two.
    node->paint(std::vector<Vec2>{{84, 184}});  // canvas (0, 0)
    EXPECT_EQ(at(node, 0, 0), kBlue);
}

TEST_F(PaintingNodeTest, BrushScaleOtherThanOneMakesAnUprightScaledCopy) {
    const std::string topHalf = writePicture(
        "node_brush_top_half8", 8, 8, [](int, int row) { return row < 4 ? kWhite : kClear; });
    struct Case {
        float scale;
        bool picturesOwnTexture;
        float width;
    };
    // A scale within a small tolerance of 1 uses the cached picture itself: 1.0005 does, 1.002
    // does not. The copy's width is a whole number, so 8 times 1.002 stays 8.
    const std::vector<Case> cases = {
        {1.f, true, 8}, {1.0005f, true, 8}, {1.002f, false, 8}, {2.f, false, 16}};
    for (const Case& c : cases) {
        ScribbleNode* node = ScribbleNode::create(Size(kCanvas, kCanvas));
        ASSERT_TRUE(node->useBrush(topHalf, kBrushPaint, c.scale));
        Sprite* brush = node->getScribble()->getBrush();
        EXPECT_EQ(brush->getTexture() == cached(topHalf), c.picturesOwnTexture) << c.scale;
        EXPECT_EQ(brush->getContentSize().width, c.width) << c.scale;
    }

    // At scale 2 the opaque half stays on top: one dab at the centre paints the upper half
    // (rows next to the middle may catch the picture's filtered edge).
    ScribbleNode* node = ScribbleNode::create(Size(kCanvas, kCanvas));
    // The scaled brush is 16 x 16 and covers the whole canvas when centred. Only its upper half is
    // opaque, so a copy made upside down would paint the lower rows instead.
    node->useBrush(topHalf, kBrushPaint, 2.f);
    node->useTarget(m_quadrants);
    node->paint(Vec2(0, 0));
    EXPECT_EQ(at(node, 3, 12), kRed);
    EXPECT_EQ(at(node, 12, 8), kGreen);
    EXPECT_EQ(at(node, 3, 5), kClear);
    EXPECT_EQ(at(node, 12, 1), kClear);
}

TEST_F(PaintingNodeTest, BadBrushPathsKeepTheBrushButMissingOnesStillSetTheMode) {
    ScribbleNode* node = ScribbleNode::create(Size(kCanvas, kCanvas));
    ASSERT_TRUE(node->useBrush(m_brush, kBrushPaint));
    Texture2D* before = node->getScribble()->getBrush()->getTexture();

    m_log.clear();
    // An empty path is refused before anything changes, so the mode remains paint although erase
    // was asked for.
    EXPECT_FALSE(node->useBrush("", kBrushErase));
    EXPECT_TRUE(m_log.contains("Warning: Dot use this function frequently"));
    EXPECT_EQ(node->getScribble()->getBrushType(), kBrushPaint);

    m_log.clear();
    // A missing picture is different: the call returns true, logs the assertion and keeps the old
    // brush texture, yet the erase mode takes effect.
    EXPECT_TRUE(node->useBrush("no/such/brush.png", kBrushErase));
    // The match stops before the line number, so edits to the source file do not break the test.
    EXPECT_NE(
        m_log.text().find("Assert failed: brush is null\nScribbleNode.cpp function:useBrush line:"),
        std::string::npos)
        << m_log.text();
    EXPECT_EQ(node->getScribble()->getBrush()->getTexture(), before);
    EXPECT_EQ(node->getScribble()->getBrushType(), kBrushErase);
    // With these factors the brush adds no colour, and what is on the canvas is multiplied by the
    // brush's alpha.
    EXPECT_EQ(node->getScribble()->getBrush()->getBlendFunc(), (BlendFunc{GL_ZERO, GL_SRC_ALPHA}));

    m_log.clear();
    // The scaled copy is a separate path, and it too must cope with a picture that could not be
    // loaded.
    EXPECT_TRUE(node->useBrush("no/such/brush.png", kBrushPaint, 2.f));
    EXPECT_TRUE(m_log.contains("Assert failed: brush is null"));
    EXPECT_EQ(node->getScribble()->getBrush()->getTexture(), before);
}

TEST_F(PaintingNodeTest, TargetsAreKeptByPathAtTheirFirstPosition) {
    const std::string other = writePicture("node_green16", 16, 16, [](int, int) { return kGreen; });
    ScribbleNode* node = ScribbleNode::create(Size(kCanvas, kCanvas));
    ASSERT_TRUE(node->addTarget(m_quadrants));
    // The second add succeeds but its position is ignored: the target stays at (8, 8), the canvas
    // centre it got first.
    ASSERT_TRUE(node->addTarget(m_quadrants, Vec2(3, 3)));
    ASSERT_TRUE(node->useTarget(m_quadrants));
    Sprite* target = node->getScribble()->getTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getPosition(), Vec2(8, 8));

    ASSERT_TRUE(node->useTarget(other, Vec2(1, 2)));
    EXPECT_EQ(node->getScribble()->getTarget()->getPosition(), Vec2(1, 2));
    // A position given to useTarget() does move the kept target. The pointer check shows that the
    // same sprite comes back for the path instead of a new one.
    ASSERT_TRUE(node->useTarget(m_quadrants, Vec2(10, 6)));
    EXPECT_EQ(node->getScribble()->getTarget(), target);
    EXPECT_EQ(target->getPosition(), Vec2(10, 6));

    // A missing picture stores nothing and leaves the painter's target alone.
    EXPECT_FALSE(node->useTarget("no/such/target.png", Vec2(1, 1)));
    EXPECT_TRUE(m_log.contains("target picture 'no/such/target.png' is missing"));
    EXPECT_EQ(node->getScribble()->getTarget(), target);
    EXPECT_FALSE(node->addTarget("no/such/target.png"));
}

TEST_F(PaintingNodeTest, ResetCanvasClearsPixelsAndRestoresThePicture) {
    ScribbleNode* node = ScribbleNode::create(Size(kCanvas, kCanvas));
    node->useBrush(m_brush, kBrushPaint);
    node->useTarget(m_quadrants);
    node->paint(Vec2(0, 0));
    ASSERT_EQ(at(node, 8, 8), kGreen);
    Sprite* picture = node->getCanvas()->getSprite();
    // Tint and fade the sprite that shows the canvas, as a fade-out would, so that the reset has
    // more to undo than pixels.
    picture->setOpacity(10);
    picture->setColor(Color3B::BLACK);

    EXPECT_TRUE(node->resetCanvas());
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_EQ(picture->getColor(), Color3B::WHITE);
    const std::unique_ptr<Image> image = node->getCanvas()->newImage();
    for (int y = 0; y < kCanvas; ++y)
        for (int x = 0; x < kCanvas; ++x)
            ASSERT_EQ(image->getPixel(x, y), kClear) << x << "," << y;
}

TEST_F(PaintingNodeTest, PaintingAPictureDrawsItFromTheCanvasOrigin) {
    const std::string small = writePicture("node_quadrants8", 8, 8, quadrants(8));
    ScribbleNode* node = ScribbleNode::create(Size(kCanvas, kCanvas));
    // Neither brush nor target is set; a whole picture is drawn without them. Its lower left
    // corner lies on the canvas origin, so it fills x and y from 0 to 7 and (8, 8) stays clear.
    node->paint(small);
    EXPECT_EQ(at(node, 1, 6), kRed);
    EXPECT_EQ(at(node, 6, 6), kGreen);
    EXPECT_EQ(at(node, 1, 1), kBlue);
    EXPECT_EQ(at(node, 6, 1), kWhite);
    EXPECT_EQ(at(node, 8, 8), kClear);

    node->paint(std::string("no/such/picture.png"));
    EXPECT_TRUE(m_log.contains("picture 'no/such/picture.png' not painted"));
}

// Touches go through the director's dispatcher; a listener after the node records what it sees.
class PaintingTouchTest : public PaintingNodeTest {
protected:
    void SetUp() override {
        PaintingNodeTest::SetUp();
        // A skip in the base SetUp returns only from there, so this check keeps the node from
        // being built without a GL context.
        if (IsSkipped())
            return;
        m_node = ScribbleTouchNode::create(Size(kCanvas, kCanvas));
        // The node has no parent in these tests, so this reference is what keeps it alive, and
        // touches reach it through the dispatcher alone.
        m_node->retain();
        m_node->setPosition(8, 8);  // world = canvas coordinates
        m_node->useBrush(writePicture("node_brush2", 2, 2, [](int, int) { return kWhite; }),
                         kBrushPaint);
        m_node->useTarget(m_quadrants);
        m_after = EventListenerTouchOneByOne::create();
        // Counts the touches that get past the node. Returning false means it claims none, so it
        // hears of begins but not of the moves that follow.
        m_after->onTouchBegan = [this](Touch*, Event*) {
            ++m_laterBegins;
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(m_after, 2);
        m_touch = Touch::create();
        m_touch->retain();
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to leave the dispatcher before the fixture
        // goes away. It is null if SetUp was skipped.
        if (m_after)
            dispatcher()->removeEventListener(m_after);
        safeRelease(m_node);
        safeRelease(m_touch);
        PaintingNodeTest::TearDown();
    }
    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    // Moves the one shared touch and dispatches at once, so the painting can be checked as soon as
    // this returns.
    void send(EventTouch::EventCode code, float x, float y) {
        m_touch->setTouchInfo(1, x, y);
        EventTouch event(code, {m_touch});
        dispatcher()->dispatchEvent(&event);
    }

    ScribbleTouchNode* m_node = nullptr;
    EventListenerTouchOneByOne* m_after = nullptr;
    Touch* m_touch = nullptr;
    int m_laterBegins = 0;
};

TEST_F(PaintingTouchTest, TouchPaintsWhereTheFingerGoesAndSwallowsTheTouch) {
    send(EventTouch::EventCode::BEGAN, 3, 3);
    // Zero begins here means the node claimed the touch and stopped it before the later listener.
    EXPECT_EQ(m_laterBegins, 0);
    EXPECT_EQ(at(m_node, 3, 3), kBlue);
    EXPECT_EQ(at(m_node, 6, 3), kClear);

    const std::unique_ptr<Image> before = m_node->getCanvas()->newImage();
    send(EventTouch::EventCode::MOVED, 3.6f, 3);  // under one unit: nothing
    // The whole images are compared, since a dab shifted by only 0.6 could be missed by looking at
    // a few pixels.
    EXPECT_TRUE(test::imagesEqual(*before, *m_node->getCanvas()->newImage()));

    send(EventTouch::EventCode::MOVED, 13, 3);  // from 13 back towards 3.6, 13 included
    EXPECT_EQ(at(m_node, 13, 3), kWhite);
    EXPECT_EQ(at(m_node, 8, 3), kWhite);
    EXPECT_EQ(at(m_node, 14, 3), kClear);

    // Lifting the finger paints as well: the stroke reaches (13, 12), in the green quarter, though
    // no move was sent there.
    send(EventTouch::EventCode::ENDED, 13, 12);
    EXPECT_EQ(at(m_node, 13, 12), kGreen);
}

TEST_F(PaintingTouchTest, DisabledNodeLetsTouchesReachOtherListeners) {
    m_node->disable();
    EXPECT_FALSE(m_node->isEnabled());
    send(EventTouch::EventCode::BEGAN, 3, 3);
    // The move is sent too, as a disabled node must not start painting halfway through a touch.
    // The count stays at 1 because only begins are counted.
    send(EventTouch::EventCode::MOVED, 10, 3);
    EXPECT_EQ(m_laterBegins, 1);
    EXPECT_EQ(at(m_node, 3, 3), kClear);
    EXPECT_EQ(at(m_node, 8, 3), kClear);
}

TEST_F(PaintingTouchTest, DestroyedNodeLeavesTheDispatcher) {
    const size_t listeners = dispatcher()->listenerCount();
    // Drops the fixture's reference. The one from create() is still held by the pool, so the node
    // is destroyed only when the pool is drained on the next line.
    safeRelease(m_node);
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(dispatcher()->listenerCount(), listeners - 1);
    send(EventTouch::EventCode::BEGAN, 3, 3);  // must not reach the dead node
    EXPECT_EQ(m_laterBegins, 1);
}

}  // namespace
