// A canvas as a bone's display: it follows the animated bone, world points map onto it through
// the captured armature transform, and a missing bone is reported.

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "codebase/component/scribble/ScribbleArmatureNode.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "game/scribble_pictures.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using namespace eng;
using namespace scribble_test;

namespace {

constexpr int kCanvas = 16;
constexpr int kScreen = 64;

// The armature drawn into a canvas of its own; pixels addressed with y up.
class ArmatureShot {
public:
    explicit ArmatureShot(Armature* armature) {
        RenderTexture* screen = RenderTexture::create(kScreen, kScreen);
        screen->beginWithClear(0, 0, 0, 0);
        armature->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY);
        screen->end();
        m_image = screen->newImage();
    }
    Color4B at(int x, int y) const { return m_image->getPixel(x, kScreen - 1 - y); }

private:
    std::unique_ptr<Image> m_image;
};

class BonePaintingTest : public game_test::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        m_log.start();
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(
            std::string(SALON_TEST_FIXTURES_DIR) + "/bone_painting/face.ExportJson"));
        m_armature = Armature::create("face");
        ASSERT_NE(m_armature, nullptr);
        m_armature->retain();
        m_armature->setPosition(10, 10);
        m_armature->onEnter();
        m_brush = writePicture("bone_brush4", 4, 4, [](int, int) { return kWhite; });
        m_quadrants = writePicture("bone_quadrants16", 16, 16, quadrants(16));
    }
    void TearDown() override {
        if (m_armature) {
            m_armature->onExit();
            m_armature->release();
        }
        GameStateTest::TearDown();
    }
    static void step(int frames) {
        for (int i = 0; i < frames; ++i)
            Director::getInstance()->getScheduler()->update(1.f / 60);
    }
    Bone* head() const { return m_armature->getBone("head"); }

    // A canvas set up on the head bone the way the painting logics do it.
    ScribbleArmatureNode* canvasOnHead() {
        ScribbleArmatureNode* canvas = ScribbleArmatureNode::create(Size(kCanvas, kCanvas));
        canvas->setBone(head());
        head()->addDisplay(canvas, 0);
        head()->changeDisplayWithIndex(0, true);
        canvas->setArmatureTransform(m_armature->getNodeToWorldTransform());
        canvas->disable();
        canvas->useTarget(m_quadrants);
        canvas->useBrush(m_brush, kBrushPaint);
        return canvas;
    }
    static Color4B canvasAt(ScribbleNode* node, int x, int y) {
        return node->getCanvas()->newImage()->getPixel(x, kCanvas - 1 - y);
    }

    Armature* m_armature = nullptr;
    std::string m_brush, m_quadrants;
    eng::test::LogCapture m_log{false};
};

TEST_F(BonePaintingTest, PositionInArmatureUsesTranslationAndDiagonalOnly) {
    ScribbleArmatureNode* canvas = ScribbleArmatureNode::create(Size(kCanvas, kCanvas));
    struct Case {
        Mat4 transform;
        Vec2 world, expected;
    };
    const std::vector<Case> cases = {
        {Mat4::IDENTITY, {3, 4}, {3, 4}},
        {Mat4::affine(2, 0, 0, 4, 100, 50), {110, 70}, {5, 5}},
        // The shear entries b and c are left out on purpose.
        {Mat4::affine(2, 7, -3, 2, 0, 0), {6, 8}, {3, 4}},
    };
    for (const Case& c : cases) {
        canvas->setArmatureTransform(c.transform);
        const Vec2 q = canvas->positionInArmature(c.world);
        EXPECT_FLOAT_EQ(q.x, c.expected.x);
        EXPECT_FLOAT_EQ(q.y, c.expected.y);
    }
}

// The head sits at armature (20, 20), the armature at world (10, 10): the canvas centre is at
// world (30, 30). A dab at world (26, 34) lands on canvas (4, 12), the red quadrant.
TEST_F(BonePaintingTest, PaintFollowsTheAnimatedBone) {
    ScribbleArmatureNode* canvas = canvasOnHead();
    step(1);
    canvas->paint(Vec2(26, 34));
    EXPECT_EQ(canvasAt(canvas, 4, 12), kRed);
    {
        const ArmatureShot shot(m_armature);
        EXPECT_EQ(shot.at(26, 34), kRed);
        EXPECT_EQ(shot.at(34, 26), kClear);
    }

    // Nodding moves the head by (10, 5): the painting moves with it...
    m_armature->getAnimation()->play("nod");
    step(15);
    {
        const ArmatureShot shot(m_armature);
        EXPECT_EQ(shot.at(36, 39), kRed);
        EXPECT_EQ(shot.at(26, 34), kClear);
    }
    // ...and a new dab at the head's new lower right lands on the same canvas spot as before.
    canvas->paint(Vec2(44, 31));
    EXPECT_EQ(canvasAt(canvas, 12, 4), kWhite);
    {
        const ArmatureShot shot(m_armature);
        EXPECT_EQ(shot.at(44, 31), kWhite);
    }

    // A quarter turn counter-clockwise carries canvas (4, 12), up left of the centre, to down
    // left of the bone's origin (the turn starts from the set-up pose at (30, 30)).
    m_armature->getAnimation()->play("turn");
    step(15);
    const ArmatureShot shot(m_armature);
    EXPECT_EQ(shot.at(26, 26), kRed);
    EXPECT_EQ(shot.at(26, 34), kClear);
}

TEST_F(BonePaintingTest, TheCapturedArmatureTransformMapsTouchesUntilCapturedAgain) {
    m_armature->setScale(2);
    ScribbleArmatureNode* canvas = canvasOnHead();
    step(1);
    // World (10, 10) + 2 * ((20, 20) + (-4, 4)).
    canvas->paint(Vec2(42, 58));
    EXPECT_EQ(canvasAt(canvas, 4, 12), kRed);

    // Moved without a new capture, the same world point still maps as before.
    m_armature->setPosition(20, 10);
    canvas->paint(Vec2(68, 42));  // canvas (12, 4) with the new transform, outside with the old
    EXPECT_EQ(canvasAt(canvas, 12, 4), kClear);
    canvas->setArmatureTransform(m_armature->getNodeToWorldTransform());
    canvas->paint(Vec2(68, 42));
    EXPECT_EQ(canvasAt(canvas, 12, 4), kWhite);
}

// Before the armature has given the canvas its bone transform, a dab at the armature's own
// position lands on the canvas centre: a brush as large as the canvas fills it.
TEST_F(BonePaintingTest, FillingANewCanvasAtTheArmaturePositionCoversIt) {
    ScribbleArmatureNode* canvas = ScribbleArmatureNode::create(Size(kCanvas, kCanvas));
    canvas->disable();
    canvas->useTarget(m_quadrants);
    canvas->useBrush(m_quadrants, kBrushPaint);
    canvas->setArmatureTransform(m_armature->getNodeToWorldTransform());
    head()->addDisplay(canvas, 0);
    head()->changeDisplayWithIndex(0, true);
    canvas->paint(m_armature->getPosition());
    canvas->setBone(head());
    const std::unique_ptr<Image> image = canvas->getCanvas()->newImage();
    for (int row = 0; row < kCanvas; ++row)
        for (int column = 0; column < kCanvas; ++column)
            ASSERT_EQ(str(image->getPixel(column, row)), str(quadrantColour(column, row)));
}

TEST_F(BonePaintingTest, SkinDataPlacesTheCanvasWithinTheBone) {
    ScribbleArmatureNode* canvas = canvasOnHead();
    TransformData skin;
    skin.x = 3;
    skin.y = -2;
    skin.scaleX = 2;
    canvas->setSkinData(skin);
    EXPECT_EQ(canvas->getSkinData().x, 3);
    step(1);
    // Canvas centre at armature (23, 18) = world (33, 28); canvas (4, 12) is 2 * -4 to the left.
    canvas->paint(Vec2(25, 32));
    EXPECT_EQ(canvasAt(canvas, 4, 12), kRed);
    const ArmatureShot shot(m_armature);
    EXPECT_EQ(shot.at(25, 32), kRed);
    // The dab covers canvas columns 2 to 5, twice as wide on screen: x 21 to 28.
    EXPECT_EQ(shot.at(21, 32), kRed);
    EXPECT_EQ(shot.at(28, 32), kRed);
    EXPECT_EQ(shot.at(20, 32), kClear);
    EXPECT_EQ(shot.at(29, 32), kClear);
}

TEST_F(BonePaintingTest, MissingBoneIsReportedAndTheTransformKept) {
    ScribbleArmatureNode* canvas = ScribbleArmatureNode::create(Size(kCanvas, kCanvas));
    const Mat4 before = canvas->getNodeToParentTransform();
    const Mat4 shifted = Mat4::translation(5, 5);
    struct Case {
        const char* function;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"setBone", [&] { canvas->setBone(nullptr); }},
        {"updateArmatureTransform", [&] { canvas->updateArmatureTransform(); }},
        {"setAdditionalTransform", [&] { canvas->setAdditionalTransform(&shifted); }},
    };
    for (const Case& c : cases) {
        m_log.clear();
        c.call();
        EXPECT_NE(m_log.text().find(std::string("Assert failed: bone can not be null\n"
                                                "ScribbleArmatureNode.cpp function:") +
                                    c.function + " line:"),
                  std::string::npos)
            << m_log.text();
        EXPECT_EQ(canvas->getBone(), nullptr);
        EXPECT_EQ(canvas->getNodeToParentTransform(), before) << c.function;
    }
}

// Enabled, the canvas paints with the touch and still lets a later listener have it.
TEST_F(BonePaintingTest, EnabledCanvasPaintsWithTouchesWithoutTakingThem) {
    ScribbleArmatureNode* canvas = ScribbleArmatureNode::create(Size(kCanvas, kCanvas));
    canvas->setBone(head());
    head()->addDisplay(canvas, 0);
    head()->changeDisplayWithIndex(0, true);
    canvas->setArmatureTransform(m_armature->getNodeToWorldTransform());
    canvas->useTarget(m_quadrants);
    canvas->useBrush(m_brush, kBrushPaint);
    step(1);

    int laterBegins = 0;
    EventListenerTouchOneByOne* later = EventListenerTouchOneByOne::create();
    later->onTouchBegan = [&](Touch*, Event*) {
        ++laterBegins;
        return true;
    };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(later, 2);
    Touch* touch = Touch::create();
    touch->setTouchInfo(3, 26, 34);
    EventTouch began(EventTouch::EventCode::BEGAN, {touch});
    dispatcher->dispatchEvent(&began);
    dispatcher->removeEventListener(later);

    EXPECT_EQ(laterBegins, 1);
    EXPECT_EQ(canvasAt(canvas, 4, 12), kRed);
}

}  // namespace
