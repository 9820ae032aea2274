// The shaped button: the alpha test of its hit snapshot, space conversion, press tint and the
// click on release or cancel.

#include <filesystem>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Image.h"
#include "framework/widgets/ShapeButton.h"
#include "game/TouchDriver.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 20;

// The test picture, 40 x 20: the upper half is fully transparent; the lower half has four
// bands of ten columns with alpha 0, 50, 51 and 255 from left to right.
std::string writeBandPicture() {
    std::vector<uint8_t> rgba(kWidth * kHeight * 4, 0);
    const uint8_t bandAlpha[4] = {0, 50, 51, 255};
    for (int row = kHeight / 2; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            uint8_t* pixel = &rgba[(row * kWidth + column) * 4];
            pixel[0] = 200;
            pixel[1] = 100;
            pixel[2] = 50;
            pixel[3] = bandAlpha[column / 10];
        }
    }
    Image image;
    image.initWithRawData(kWidth, kHeight, rgba.data());
    const fs::path path = fs::path(SALON_TEST_OUTPUT_DIR) / "shape_button" / "bands.png";
    fs::create_directories(path.parent_path());
    image.saveToFile(path.string());
    return path.string();
}

class ShapeButtonTest : public game_test::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        m_baselineListeners = dispatcher()->listenerCount();
        scene = Scene::create();
        director->runWithScene(scene);
        // A parent away from the origin and a button drawn at twice its size, so that a touch
        // only lands on the right pixel through both conversions.
        holder = Node::create();
        holder->setPosition(100, 200);
        scene->addChild(holder);
        button = makeButton(holder, 1);
    }
    void TearDown() override {
        director->reset();
        AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(dispatcher()->listenerCount(), m_baselineListeners) << "listeners leaked";
        GameStateTest::TearDown();
    }

    ShapeButton* makeButton(Node* parent, int z) {
        ShapeButton* made = ShapeButton::create(picture);
        made->setScale(2);
        made->setPosition(kWidth, kHeight);  // the box spans (0,0)-(80,40) in the holder
        made->setClickCall([this](ShapeButton* clicked) { clicks.push_back(clicked); });
        parent->addChild(made, z);
        return made;
    }
    /// The world point over picture pixel (column, row from the top), at the pixel's centre.
    static Vec2 overPixel(int column, int rowFromTop) {
        return Vec2(100 + 2 * (column + 0.5f), 200 + 2 * (kHeight - rowFromTop - 0.5f));
    }
    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    const std::string picture = writeBandPicture();
    Director* director = Director::getInstance();
    Scene* scene = nullptr;
    Node* holder = nullptr;
    ShapeButton* button = nullptr;
    std::vector<ShapeButton*> clicks;
    salon::test::TouchDriver finger;
    size_t m_baselineListeners = 0;
};

TEST_F(ShapeButtonTest, ClaimsOnlyTouchesOnPixelsAboveTheAlphaThreshold) {
    struct Case {
        const char* name;
        Vec2 at;
        bool claimed;
        uint8_t alpha;
    };
    const Case cases[] = {
        {"alpha 0", overPixel(5, 15), false, 0},
        {"alpha 50", overPixel(15, 15), false, 50},
        {"alpha 51", overPixel(25, 15), true, 51},
        {"opaque", overPixel(35, 15), true, 255},
        // Above the opaque band: catches a snapshot read upside down.
        {"transparent top row", overPixel(35, 2), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Touch* touch = Touch::create();
        touch->setTouchInfo(0, c.at.x, c.at.y);
        EXPECT_EQ(button->onTouchBegan(touch, nullptr), c.claimed);
        EXPECT_EQ(button->getTouchColor().a, c.alpha);
        EXPECT_EQ(button->getColor() == ShapeButton::kPressedColor, c.claimed);
        button->setColor(Color3B::WHITE);
    }
}

TEST_F(ShapeButtonTest, TouchOutsideTheBoxIsNotClaimedAndKeepsTheLastColour) {
    Touch* touch = Touch::create();
    touch->setTouchInfo(0, overPixel(35, 15).x, overPixel(35, 15).y);
    ASSERT_TRUE(button->onTouchBegan(touch, nullptr));
    button->onTouchEnded(touch, nullptr);
    // Right of the box, level with the opaque band.
    touch->setTouchInfo(0, 100 + 2 * kWidth + 1, overPixel(35, 15).y);
    EXPECT_FALSE(button->onTouchBegan(touch, nullptr));
    EXPECT_EQ(button->getTouchColor().a, 255);
}

TEST_F(ShapeButtonTest, TapOnTransparentPixelReachesTheButtonBehind) {
    ShapeButton* front = makeButton(holder, 5);
    // Shifted 30 pixels right: its alpha-0 band lies over the back button's opaque band.
    front->setPosition(kWidth + 60, kHeight);
    const Vec2 at = overPixel(35, 15);
    finger.tap(at);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], button);

    clicks.clear();
    finger.tap(overPixel(25 + 30, 15));  // the front's alpha-51 band, past the back button
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], front);
}

TEST_F(ShapeButtonTest, ReleaseOutsideTheBoxRestoresTheColourWithoutAClick) {
    finger.down(overPixel(35, 15));
    EXPECT_EQ(button->getColor(), ShapeButton::kPressedColor);
    finger.move(Vec2(400, 600));
    finger.up(Vec2(400, 600));
    EXPECT_EQ(button->getColor(), Color3B::WHITE);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ShapeButtonTest, ReleaseOrCancelAnywhereInsideTheBoxClicks) {
    // The release point is a transparent pixel: the alpha test is not repeated.
    const Vec2 transparent = overPixel(2, 2);
    for (auto finish : {EventTouch::EventCode::ENDED, EventTouch::EventCode::CANCELLED}) {
        clicks.clear();
        finger.down(overPixel(35, 15));
        finger.send(finish, transparent);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0], button);
        EXPECT_EQ(button->getColor(), Color3B::WHITE);
    }
}

TEST_F(ShapeButtonTest, MissingPictureGivesAButtonThatTakesNoTaps) {
    eng::test::LogCapture logs;
    ShapeButton* empty = ShapeButton::create("no/such/picture.png");
    logs.stop();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(logs.contains("no/such/picture.png"));

    empty->setContentSize(Size(1000, 1000));
    scene->addChild(empty, 10);
    finger.tap(Vec2(300, 300));
    finger.tap(overPixel(35, 15));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], button);
}

}  // namespace
