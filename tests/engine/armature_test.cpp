// Armatures: bone placement, animation, display changes, generic displays and file loading.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureReader.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.f / 60;
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kNone{0, 0, 0, 0};

std::string fixture(const std::string& name) {
    return std::string(SALON_TEST_FIXTURES_DIR) + "/armature/" + name;
}

// A canvas of the armature drawn at the origin; pixels addressed with y up.
class Picture {
public:
    explicit Picture(Armature* armature) {
        RenderTexture* canvas = RenderTexture::create(kSize, kSize);
        canvas->beginWithClear(0, 0, 0, 0);
        armature->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY);
        canvas->end();
        m_image = canvas->newImage();
    }
    Color4B at(int x, int y) const { return m_image->getPixel(x, kSize - 1 - y); }

private:
    static constexpr int kSize = 32;
    std::unique_ptr<Image> m_image;
};

// A generic display that records the bone transforms it is handed.
class HookRecorder : public Node {
public:
    void setAdditionalTransform(const Mat4* transform) override {
        ++calls;
        last = transform ? *transform : Mat4::IDENTITY;
        Node::setAdditionalTransform(transform);
    }
    int calls = 0;
    Mat4 last;
};

Vec2 translationOf(const Mat4& m) {
    return {m.m[12], m.m[13]};
}

class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        m_log.start();
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kRig));
        SpriteFrameCache::getInstance()
            ->getSpriteFrameByName("body.png")
            ->getTexture()
            ->setAliasTexParameters();
        m_armature = Armature::create("rig");
        ASSERT_NE(m_armature, nullptr);
        m_armature->retain();
        m_armature->onEnter();
    }
    void TearDown() override {
        if (m_armature) {
            m_armature->onExit();
            m_armature->release();
        }
        ArmatureDataManager::getInstance()->removeAll();
        m_log.stop();
        AutoreleasePool::getInstance()->drain();
    }
    static void step(int frames, float frameLength = kFrame) {
        for (int i = 0; i < frames; ++i)
            Director::getInstance()->getScheduler()->update(frameLength);
    }
    Bone* bone(const char* name) const { return m_armature->getBone(name); }

    const std::string kRig = fixture("rig.ExportJson");
    Armature* m_armature = nullptr;
    test::LogCapture m_log{false};
};

// body: a 4 x 2 red picture centred on (10, 10). arm: child of body at (6, 0), turned a quarter
// counter-clockwise; its 4 x 2 green picture sits 2 along the arm, so it stands upright as
// 2 x 4 centred on (16, 12).
TEST_F(ArmatureTest, ChildDisplayLandsWhereParentBoneAndSkinDataPlaceIt) {
    const Picture picture(m_armature);
    EXPECT_EQ(picture.at(8, 9), kRed);
    EXPECT_EQ(picture.at(11, 10), kRed);
    EXPECT_EQ(picture.at(12, 10), kNone);
    EXPECT_EQ(picture.at(15, 10), kGreen);
    EXPECT_EQ(picture.at(16, 13), kGreen);
    EXPECT_EQ(picture.at(17, 12), kNone);  // unturned it would reach x 18
    EXPECT_EQ(picture.at(16, 14), kNone);

    // The skin's world transform goes through the armature although it has no parent.
    m_armature->setPosition(100, 50);
    Node* arm = bone("arm")->getDisplayRenderNode();
    ASSERT_NE(arm, nullptr);
    const Vec2 centre = arm->convertToWorldSpace(arm->getAnchorPointInPoints());
    EXPECT_NEAR(centre.x, 116.f, 1e-3f);
    EXPECT_NEAR(centre.y, 62.f, 1e-3f);
    EXPECT_EQ(bone("arm")->getParentBone(), bone("body"));
    EXPECT_EQ(m_armature->getArmatureData()->getBoneData("arm")->x, 6.f);
}

TEST_F(ArmatureTest, AnimationStepMovesAndFadesTheChild) {
    m_armature->getAnimation()->play("raise");
    step(5);  // half way: 2 points up, opacity and red/green halved
    EXPECT_NEAR(translationOf(bone("arm")->getNodeToArmatureTransform()).y, 12.f, 1e-3f);
    const Picture picture(m_armature);
    EXPECT_EQ(picture.at(15, 10), kNone);
    const Color4B half = picture.at(16, 15);
    EXPECT_NEAR(half.a, 128, 1);
    EXPECT_NEAR(half.g, 64, 1);  // green tinted to 128, premultiplied by alpha 128
    EXPECT_EQ(picture.at(8, 9), kRed);
}

TEST_F(ArmatureTest, NonLoopingAnimationEndsOnItsLastFrameAndLoopingWraps) {
    ArmatureAnimation* animation = m_armature->getAnimation();
    animation->play("raise");
    EXPECT_TRUE(animation->isPlaying());
    step(30);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->isComplete());
    EXPECT_EQ(animation->getCurrentFrame(), 10.f);
    EXPECT_NEAR(bone("arm")->getTween().y, 4.f, 1e-4f);

    animation->playWithIndex(1);  // "blink": body hidden from frame 2, loops every 4
    EXPECT_EQ(animation->getCurrentMovementID(), "blink");
    EXPECT_NEAR(bone("arm")->getTween().y, 0.f, 1e-4f);  // a new animation resets old tweens
    struct Expect {
        int frames;
        int bodyIndex;
    };
    step(1, kFrame / 2);  // sample between frames, away from the key frames
    for (const Expect& e : {Expect{1, 0}, Expect{2, -1}, Expect{2, 0}, Expect{1, -1}}) {
        step(e.frames);
        EXPECT_EQ(bone("body")->getCurrentDisplayIndex(), e.bodyIndex)
            << "at frame " << animation->getCurrentFrame();
    }
    EXPECT_TRUE(animation->isPlaying());

    animation->play("no_such");
    EXPECT_EQ(animation->getCurrentMovementID(), "blink");
    EXPECT_TRUE(m_log.contains("no_such"));
    animation->playWithIndex(7);
    EXPECT_EQ(animation->getCurrentMovementID(), "blink");
}

TEST_F(ArmatureTest, ChangingTheDisplayIndex) {
    Bone* slot = bone("slot");
    EXPECT_EQ(slot->getCurrentDisplayIndex(), -1);
    EXPECT_EQ(slot->getDisplayRenderNode(), nullptr);

    slot->changeDisplayWithIndex(1, false);
    auto* hand = dynamic_cast<Skin*>(slot->getDisplayRenderNode());
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getBone(), slot);

    // Without force the same index changes nothing, with force it is shown again.
    hand->setVisible(false);
    slot->changeDisplayWithIndex(1, false);
    EXPECT_FALSE(hand->isVisible());
    slot->changeDisplayWithIndex(1, true);
    EXPECT_TRUE(hand->isVisible());

    slot->changeDisplayWithIndex(0, false);  // the empty display
    EXPECT_EQ(slot->getCurrentDisplayIndex(), 0);
    EXPECT_EQ(slot->getDisplayRenderNode(), nullptr);
    slot->changeDisplayWithIndex(5, false);
    EXPECT_EQ(slot->getCurrentDisplayIndex(), 0);
    EXPECT_TRUE(m_log.contains("no display 5"));

    bone("body")->changeDisplayWithIndex(-1, false);
    const Picture picture(m_armature);
    EXPECT_EQ(picture.at(8, 9), kNone);
    EXPECT_EQ(picture.at(15, 10), kGreen);
}

TEST_F(ArmatureTest, MissingPictureLeavesAnEmptyDisplayAndTheRestLoads) {
    EXPECT_TRUE(m_log.contains("lost.json"));
    EXPECT_TRUE(m_log.contains("lost_picture.png"));
    EXPECT_EQ(bone("ghost")->getCurrentDisplayIndex(), 0);
    EXPECT_EQ(bone("ghost")->getDisplayRenderNode(), nullptr);
    EXPECT_NE(bone("body")->getDisplayRenderNode(), nullptr);
}

TEST_F(ArmatureTest, NodeDisplayGetsTheBoneTransformEveryUpdateAndIsNotAChild) {
    auto* recorder = createWithInit<HookRecorder>();
    recorder->setPosition(1, 0);
    Bone* slot = bone("slot");
    slot->addDisplay(recorder, 0);  // replaces the empty display
    slot->changeDisplayWithIndex(0, false);
    EXPECT_EQ(slot->getDisplayRenderNode(), recorder);
    EXPECT_EQ(recorder->getParent(), nullptr);
    EXPECT_FALSE(recorder->isRunning());

    m_armature->getAnimation()->play("raise");
    step(3);
    EXPECT_EQ(recorder->calls, 3);
    EXPECT_EQ(recorder->last, slot->getNodeToArmatureTransform());
    // The slot follows the arm: origin (16, 10) plus 3 frames of the raise.
    EXPECT_NEAR(translationOf(recorder->last).y, 11.2f, 1e-3f);
    // The node's own placement comes after the bone's: 1 along the turned arm is 1 up.
    const Vec2 origin = translationOf(recorder->getNodeToParentTransform());
    EXPECT_NEAR(origin.x, 16.f, 1e-3f);
    EXPECT_NEAR(origin.y, 12.2f, 1e-3f);

    // A replaced display is let go: the bone holds no reference any more.
    recorder->retain();
    const uint32_t held = recorder->getReferenceCount();
    slot->addDisplay(Skin::createWithSpriteFrameName("hand.png"), 0);
    EXPECT_EQ(recorder->getReferenceCount(), held - 1);
    step(1);
    EXPECT_EQ(recorder->calls, 3);
    recorder->release();
}

TEST_F(ArmatureTest, SkinKeepsItsPlaceWhenItsFrameIsReplaced) {
    auto* arm = dynamic_cast<Skin*>(bone("arm")->getDisplayRenderNode());
    ASSERT_NE(arm, nullptr);
    arm->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("hand.png"));
    EXPECT_EQ(arm->getSkinData().x, 2.f);
    EXPECT_EQ(arm->getContentSize(), Size(2, 2));
    const Picture picture(m_armature);
    // The 2 x 2 hand picture is centred where the arm picture was.
    EXPECT_EQ(picture.at(15, 11).b, 255);
    EXPECT_EQ(picture.at(16, 12).b, 255);
    EXPECT_EQ(picture.at(15, 13), kNone);
}

TEST_F(ArmatureTest, RegistrationsAreCountedAndBuiltArmaturesOutliveTheirFile) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    ASSERT_TRUE(manager->addArmatureFileInfo(kRig));
    manager->removeArmatureFileInfo(kRig);
    EXPECT_NE(manager->getArmatureData("rig"), nullptr);
    manager->removeArmatureFileInfo(kRig);
    EXPECT_EQ(manager->getArmatureData("rig"), nullptr);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("body.png"));
    EXPECT_EQ(Armature::create("rig"), nullptr);

    // The armature built before still animates and draws, and a bone kept longer than its
    // armature stays safe to ask.
    m_armature->getAnimation()->play("raise");
    step(10);
    EXPECT_EQ(Picture(m_armature).at(8, 9), kRed);
    Bone* kept = bone("arm");
    kept->retain();
    m_armature->onExit();
    m_armature->release();
    m_armature = nullptr;
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(kept->getArmature(), nullptr);
    EXPECT_EQ(kept->getName(), "arm");
    auto* skin = dynamic_cast<Skin*>(kept->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    // Its lower-left corner in the raised pose, now without the armature's own transform.
    EXPECT_NEAR(skin->convertToWorldSpace(Vec2()).y, 14.f, 1e-3f);
    kept->release();
}

// Broken exports register nothing, and the log names the file and the problem.
TEST(ArmatureFileTest, BrokenExportsAreRefused) {
    struct Case {
        const char* file;
        const char* problem;
    };
    const Case cases[] = {
        {"truncated.ExportJson", "not valid JSON"},
        {"parent_after_child.ExportJson", "not listed before it"},
        {"frame_past_end.ExportJson", "\"frame\" is out of range"},
        {"display_out_of_range.ExportJson", "\"displayIndex\" is out of range"},
        {"absent.ExportJson", "cannot read"},
    };
    test::LogCapture logs;
    for (const Case& c : cases) {
        logs.clear();
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(fixture(c.file)));
        EXPECT_TRUE(logs.contains(c.file)) << logs.text();
        EXPECT_TRUE(logs.contains(c.problem)) << logs.text();
        EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("rig"), nullptr);
    }
}

TEST(ArmatureFileTest, KeyFramesFillMissingFieldsWithDefaults) {
    const std::string text = R"({"format": "armature", "version": 1, "armatures": [{
        "name": "a", "bones": [{"name": "b", "displays": [{"name": "p.png"}, {"name": "q.png"}]}],
        "animations": [{"name": "m", "duration": 4,
                        "bones": {"b": [{"frame": 0}, {"frame": 4, "displayIndex": 1}]}}]}]})";
    ArmatureFileData file;
    std::string error;
    ASSERT_TRUE(ArmatureReader::parse(text, file, error)) << error;
    EXPECT_EQ(file.frameRate, 60.f);
    const ArmatureData& armature = file.armatures.at(0);
    const BoneData& bone = armature.bones.at(0);
    EXPECT_EQ(bone.displayIndex, 0);
    EXPECT_EQ(bone.scaleX, 1.f);
    EXPECT_EQ(bone.displays.at(1).type, DisplayType::Image);
    const AnimationData& animation = armature.animations.at(0);
    EXPECT_TRUE(animation.loop);
    const FrameData& first = animation.boneFrames.at("b").at(0);
    EXPECT_FALSE(first.hasDisplayIndex);
    EXPECT_EQ(first.opacity, 255);
    EXPECT_EQ(first.color, Color3B::WHITE);
    EXPECT_EQ(first.scaleY, 1.f);
    EXPECT_TRUE(animation.boneFrames.at("b").at(1).hasDisplayIndex);
}

}  // namespace
