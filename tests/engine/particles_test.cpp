// Particle systems: reading descriptions, emission over virtual time, lifetime handling,
// position types, embedded pictures and batched drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// Checks particle descriptions and the systems built from them, from parsed values to drawn
// pixels. The two config tests only parse text and need no GL. The rest share a fixture that skips
// without a headless view, seeds the random generator, captures the log and runs an empty scene.
// Tests add systems to that scene and move virtual time on through the director in fixed frames,
// then look at particle counts, positions or log lines. The drawing tests render the scene to a
// small canvas and sample single pixels.
const std::string kFixtures = std::string(SALON_TEST_FIXTURES_DIR) + "/particles/";
// An exact binary fraction, so emission counts do not depend on rounding.
constexpr float kStep = 0.125f;

// Head and tail wrap a bare list of keys into a complete document, so a test spells out just the
// entries it is about.
const char* kPlistHead = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
const char* kPlistTail = "</dict></plist>";

// Returns the parser's verdict and leaves config and error to the caller, so a test can assert on
// both.
bool parseText(const std::string& dictBody, ParticleConfig& config, std::string& error) {
    const std::string text = kPlistHead + dictBody + kPlistTail;
    return ParticleConfig::parse(text.data(), text.size(), config, error);
}

// A failed parse is recorded with EXPECT, because ASSERT needs a function that returns void. The
// test then carries on with whatever the config holds, so later failures may merely follow from
// this one.
ParticleConfig readFixture(const std::string& name) {
    ParticleConfig config;
    std::string error;
    const std::string text = FileUtils::getInstance()->getString(kFixtures + name);
    EXPECT_TRUE(ParticleConfig::parse(text.data(), text.size(), config, error)) << error;
    return config;
}

// Drives real systems through the shared Director. Since that is a singleton, what a test leaves
// running would reach the next one unless TearDown clears it.
class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here keeps the test body from running, but GoogleTest still calls TearDown, which
        // then sees a null scene and a capture that was not started.
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        // Variances draw on the random generator, so a fixed seed makes each test see the same
        // particles whatever ran before it.
        Random::seed(1);
        logs.start();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        logs.stop();
        // The director is reset before the pool is drained, so objects autoreleased by the test or
        // during the reset are gone before the next test.
        director->reset();
        AutoreleasePool::getInstance()->drain();
    }
    // Runs frames of kStep until `seconds` of virtual time have passed since the last call.
    void advance(float seconds) {
        // Rounds to the nearest whole frame: 2.875 s is 23 frames of 0.125 s. Times that are not
        // multiples of kStep would drift from the virtual clock a test keeps.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i)
            director->mainLoop(kStep);
    }
    // Hangs the system under the given parent, or under the running scene when there is none. A
    // load failure is recorded but does not stop the test, and the null comes back to the caller.
    ParticleSystem* addSystem(const std::string& name, Node* parent = nullptr) {
        ParticleSystem* system = ParticleSystem::create(kFixtures + name);
        EXPECT_NE(system, nullptr) << name;
        if (system)
            (parent ? parent : scene)->addChild(system);
        return system;
    }
    // Both texts must stand in the same line, so a problem logged for one file cannot be matched
    // with the name of another.
    bool logMentions(const std::string& a, const std::string& b) const {
        for (const std::string& line : logs.lines()) {
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos)
                return true;
        }
        return false;
    }
    // Draws the scene into a 100x100 canvas and reads it back.
    std::unique_ptr<Image> drawScene() {
        RenderTexture* canvas = RenderTexture::create(100, 100);
        // Starts from transparent black, so a pixel equal to kClear is one that nothing was drawn
        // on.
        canvas->beginWithClear(0, 0, 0, 0);
        // Visits the scene directly instead of running a frame, so drawing does not move virtual
        // time on or age the particles.
        scene->visit(director->getRenderer(), Mat4::IDENTITY);
        canvas->end();
        return canvas->newImage();
    }
    // Takes y upwards from the bottom, as nodes are positioned, while image rows count down from
    // the top. In a 100-pixel image y 48 is row 100 - 1 - 48 = 51.
    static Color4B pixelAt(const Image& image, float x, float y) {
        return image.getPixel(static_cast<int>(x), image.getHeight() - 1 - static_cast<int>(y));
    }

    Director* director = Director::getInstance();
    Scene* scene = nullptr;
    test::LogCapture logs{false};
};

constexpr Color4B kRed{255, 0, 0, 255}, kClear{0, 0, 0, 0};

}  // namespace

TEST(ParticleConfigTest, ReadsTheKeysOfADescription) {
    const ParticleConfig config = readFixture("gravity.plist");
    EXPECT_EQ(config.maxParticles, 10);
    EXPECT_EQ(config.emitterMode, EmitterMode::Gravity);
    EXPECT_EQ(config.positionType, PositionType::Free);
    EXPECT_EQ(config.duration, ParticleConfig::DURATION_INFINITY);
    EXPECT_EQ(config.life.value, 2.f);
    EXPECT_EQ(config.angle.value, 90.f);
    EXPECT_EQ(config.angle.variance, 30.f);
    EXPECT_EQ(config.gravity, Vec2(0, -10));
    EXPECT_EQ(config.rotationEnd.value, 90.f);
    EXPECT_EQ(config.startColor.g.value, 0.f);
    EXPECT_EQ(config.blendFunc, (BlendFunc{0x0302, 0x0303}));
    EXPECT_EQ(config.textureFileName, "dot.png");
    // The rate is derived, not read: 10 particles over a life of 2 s give 5 per second.
    EXPECT_FLOAT_EQ(config.emissionRate(), 5.f);

    const ParticleConfig radius = readFixture("radius.plist");
    EXPECT_EQ(radius.emitterMode, EmitterMode::Radius);
    EXPECT_EQ(radius.duration, 1.f);
    EXPECT_EQ(radius.maxRadius.value, 20.f);
    EXPECT_EQ(radius.rotatePerSecond.value, 90.f);
}

TEST(ParticleConfigTest, MissingKeysTakeDefaultsAndAlternativeSpellingsAreRead) {
    ParticleConfig config;
    std::string error;
    // Asserted rather than expected, since the checks below mean nothing if the text was refused.
    ASSERT_TRUE(
        parseText("<key>maxParticles</key><integer>3</integer>"
                  "<key>duration</key><real>-7</real>"
                  "<key>radialAccelerationVariance</key><real>4</real>"
                  "<key>startColorRedVariance</key><real>0.5</real>"
                  "<key>emitterType</key><false/>",
                  config, error))
        << error;
    EXPECT_EQ(config.maxParticles, 3);
    EXPECT_EQ(config.duration, ParticleConfig::DURATION_INFINITY);  // any negative: endless
    // The default here is a marker value, not a size, so code that reads finishSize has to test
    // for it first.
    EXPECT_EQ(config.finishSize.value, ParticleConfig::START_SIZE_EQUAL_TO_END_SIZE);
    EXPECT_EQ(config.startColor.a.value, 1.f);
    // The text spells this key and the red one with a full "Variance" ending, and both must still
    // land in the variance fields.
    EXPECT_EQ(config.radialAcceleration.variance, 4.f);
    EXPECT_EQ(config.startColor.r.variance, 0.5f);
    // The text gives the type as a boolean, and false has to read as 0, the gravity mode.
    EXPECT_EQ(config.emitterMode, EmitterMode::Gravity);
    EXPECT_EQ(config.emissionRate(), 0.f);  // no lifespan: nothing to spread emission over
}

TEST_F(ParticlesTest, MalformedFilesAreRefusedWithTheFileAndProblemLogged) {
    // Each row pairs a broken file with a fragment of the message it must produce, so rewording a
    // message in the parser means changing it here too.
    const struct {
        const char* file;
        const char* problem;
    } cases[] = {
        {"bad_truncated.plist", "not well-formed XML"},
        {"bad_not_plist.plist", "no <plist><dict>"},
        {"bad_no_max.plist", "maxParticles is missing"},
        {"bad_number.plist", "key speed holds <string>"},
        {"bad_real.plist", "key angle holds \"nan\""},
        {"bad_emitter_type.plist", "key emitterType must be a whole number from 0 to 1"},
        {"bad_blend.plist", "key blendFuncSource is not a GL blend factor"},
        {"bad_too_many.plist", "key maxParticles must be a whole number from 0 to 100000"},
        {"bad_dangling_key.plist", "key angle has no value"},
        {"no_such_file.plist", "file not found"},
    };
    for (const auto& c : cases) {
        // Without this, a line logged for an earlier row could satisfy the check for the current
        // one.
        logs.clear();
        EXPECT_EQ(ParticleSystem::create(kFixtures + c.file), nullptr) << c.file;
        EXPECT_TRUE(logMentions(c.file, c.problem)) << c.file << ": " << c.problem;
    }
}

TEST_F(ParticlesTest, EmitsMaxParticlesOverLifespanPerSecondUpToTheMaximum) {
    ParticleSystem* endless = addSystem("gravity.plist");
    ParticleSystem* finite = addSystem("gravity.plist");
    // Overrides the endless duration from the description, so the two systems differ in nothing
    // else.
    finite->setDuration(1.f);
    // 10 particles living 2 s: one every 0.2 s. The finite one emits for 1 s, and its last
    // particle (emitted at 1.0 s) dies at 3.0 s.
    const struct {
        // Emissions fall at 0.2, 0.4 and so on, so 0.25 s shows one and 1.0 s shows five. At 2.25
        // s the finite system has lost the particle born at 0.2 s, and at 2.875 s just the one
        // born at 1.0 s is left. The endless one replaces its dead and stays at 10.
        float time;
        size_t endlessCount, finiteCount;
        bool finiteActive;
    } expected[] = {{0.125f, 0, 0, true}, {0.25f, 1, 1, true},   {1.f, 5, 5, false},
                    {2.f, 10, 5, false},  {2.25f, 10, 4, false}, {2.875f, 10, 1, false},
                    {3.f, 10, 0, false},  {10.f, 10, 0, false}};
    float now = 0;
    for (const auto& e : expected) {
        // Times in the table are absolute, so each row advances by the difference from the one
        // before.
        advance(e.time - now);
        now = e.time;
        EXPECT_EQ(endless->getParticleCount(), e.endlessCount) << "at " << now;
        EXPECT_EQ(finite->getParticleCount(), e.finiteCount) << "at " << now;
        EXPECT_EQ(finite->isActive(), e.finiteActive) << "at " << now;
        EXPECT_TRUE(endless->isActive());
    }
    EXPECT_EQ(endless->getTotalParticles(), 10);
}

TEST_F(ParticlesTest, ALongFrameOrAnAbsurdRateFillsUpToTheMaximumOnly) {
    ParticleConfig config = readFixture("gravity.plist");
    // The first row makes 5 x 1000 = 5000 emissions due in one frame. In the second, 10 / 1e-38 is
    // 1e39, beyond the largest float, so the rate becomes infinite. In the third, the rate of 1e31
    // overflows once multiplied by the frame time.
    const struct {
        float life;
        float frame;
    } cases[] = {{2.f, 1000.f}, {1e-38f, 1.f / 60}, {1e-30f, 1e30f}};
    for (const auto& c : cases) {
        config.life = {c.life, 0.f};
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        // Called directly, with no scene or director, so the frame can have any length. Even where
        // life is shorter than the frame, the count must be 10, so new particles must survive the
        // update that emits them.
        system->update(c.frame);
        EXPECT_EQ(system->getParticleCount(), 10u) << c.life << " " << c.frame;
    }
}

TEST_F(ParticlesTest, AutoRemoveTakesTheSystemOutAfterItsLastParticleDies) {
    for (bool autoRemove : {true, false}) {
        Node* parent = Node::create();
        // A parent of its own makes the child count speak for this system alone.
        scene->addChild(parent);
        ParticleSystem* system = addSystem("gravity.plist", parent);
        system->setDuration(1.f);
        system->setAutoRemoveOnFinish(autoRemove);
        // One frame short of 3.0 s, when the particle emitted at 1.0 s has lived its 2 s. The next
        // step reaches that moment.
        advance(2.875f);
        EXPECT_EQ(parent->getChildrenCount(), 1u) << "a particle is still alive";
        advance(kStep);
        EXPECT_EQ(parent->getChildrenCount(), autoRemove ? 0u : 1u) << autoRemove;
        advance(1.f);  // the scheduler must not touch a removed system
        scene->removeChild(parent);
    }
}

TEST_F(ParticlesTest, StopLetsParticlesDieAndThenTheSystemAutoRemoves) {
    Node* parent = Node::create();
    scene->addChild(parent);
    ParticleSystem* system = addSystem("gravity.plist", parent);
    system->setAutoRemoveOnFinish(true);
    advance(1.f);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // Now at 2.0 s the oldest particle, born at 0.2 s, is 1.8 s old, so all five must still be
    // there.
    advance(1.f);
    EXPECT_EQ(system->getParticleCount(), 5u) << "stopped: nothing new, nothing lost yet";

    // An endless system that is stopped finishes too, and auto-removes.
    advance(2.f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ParticlesTest, RadiusModeCirclesFromMaxToMinRadius) {
    ParticleSystem* system = addSystem("radius.plist");
    // Set before the first emission, because a free particle takes its origin from where the
    // emitter stands when it is born.
    system->setPosition(30, 40);
    advance(0.25f);  // the first particle: angle 0, radius 20
    ASSERT_EQ(system->getParticleCount(), 1u);
    const Particle& first = system->getParticles()[0];
    EXPECT_NEAR(first.position.x - first.origin.x, 20.f, 1e-3f);
    EXPECT_NEAR(first.position.y - first.origin.y, 0.f, 1e-3f);
    EXPECT_EQ(first.origin, Vec2(30, 40)) << "free particles live in world space";
    advance(1.f);  // a quarter turn at 90 degrees per second, half way to radius 0
    // Fetched again rather than reusing the earlier reference, since the particle storage may have
    // changed during the frames between. The expected offset is 10 x (cos 90, sin 90) = (0, 10).
    const Particle& later = system->getParticles()[0];
    EXPECT_NEAR(later.position.x - later.origin.x, 0.f, 1e-3f);
    EXPECT_NEAR(later.position.y - later.origin.y, 10.f, 1e-3f);
}

TEST_F(ParticlesTest, SeededRunsRepeat) {
    ParticleConfig config = readFixture("gravity.plist");
    // A speed variance makes the x positions depend on the random draws. Without spread, different
    // seeds could give the same run.
    config.speed = {100.f, 50.f};
    const auto run = [&](uint32_t seed) {
        // Seeded before the system is created, so draws made during creation or emission start
        // from the same point in each run.
        Random::seed(seed);
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        scene->addChild(system);
        advance(1.f);
        std::vector<float> xs;
        for (const Particle& p : system->getParticles())
            xs.push_back(p.position.x);
        // Taken out so that the next run does not share the random sequence with a system still
        // emitting.
        scene->removeChild(system);
        return xs;
    };
    const std::vector<float> first = run(7);
    // Guards the comparisons below, as two empty runs would also be equal.
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticlesTest, DrawsOneBatchWhereTheParticlesAre) {
    ParticleSystem* system = addSystem("gravity.plist");
    system->setPosition(50, 50);
    advance(1.f);
    ASSERT_EQ(system->getParticleCount(), 5u);
    // Gravity pulled the older particles down; all overlap the emitter's 16-point square.
    const auto image = drawScene();
    // The oldest particle is about 0.8 s old, and gravity of 10 has pulled it some 3 points down.
    // A 16-point square around it still covers this pixel.
    EXPECT_EQ(pixelAt(*image, 50, 48), kRed);
    EXPECT_EQ(pixelAt(*image, 50, 80), kClear);
    EXPECT_EQ(pixelAt(*image, 10, 10), kClear);
    // Five particles must go out as five quads in a single draw call.
    EXPECT_EQ(director->getRenderer()->getStats().drawCalls, 1u);
    EXPECT_EQ(director->getRenderer()->getStats().quads, 5u);
}

TEST_F(ParticlesTest, PositionTypeDecidesWhatParticlesFollow) {
    ParticleConfig config = readFixture("gravity.plist");
    // Without gravity a particle is not pulled away from y 50, the row sampled below.
    config.gravity = Vec2();
    config.maxParticles = 1;
    config.life = {1.f, 0.f};  // one particle, emitted after 1 s
    const struct {
        PositionType type;
        float expectedX;
    } cases[] = {
        // Emitted at world x 30; then the parent moves by 20 and the emitter by 40 more.
        {PositionType::Free, 30.f},
        {PositionType::Relative, 50.f},
        {PositionType::Grouped, 90.f},
    };
    for (const auto& c : cases) {
        Node* parent = Node::create();
        parent->setPosition(20, 50);
        scene->addChild(parent);
        config.positionType = c.type;
        // The description names its picture by file name alone, so the folder to look in is passed
        // along.
        ParticleSystem* system = ParticleSystem::createWithConfig(config, kFixtures);
        parent->addChild(system);
        system->setPosition(10, 0);
        advance(1.f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        // Both nodes move after the emission with no frame in between, so the position type alone
        // decides where the particle is drawn. Relative adds the parent's 20 to 30, and grouped
        // adds the emitter's 40 as well.
        parent->setPosition(40, 50);
        system->setPosition(50, 0);
        const auto image = drawScene();
        // All three places are sampled for each type, so a particle that shows up at a wrong spot
        // fails as surely as one missing from the right spot.
        for (float x : {30.f, 50.f, 90.f})
            EXPECT_EQ(pixelAt(*image, x, 50), x == c.expectedX ? kRed : kClear)
                << "type " << static_cast<int>(c.type) << " x " << x;
        scene->removeChild(parent);
    }
}

TEST_F(ParticlesTest, EmbeddedPicturesAreDecoded) {
    for (const char* file : {"embedded_gzip.plist", "embedded_zlib.plist"}) {
        ParticleSystem* system = addSystem(file);
        ASSERT_NE(system->getTexture(), nullptr) << file;
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 4) << file;
        // Show the decoded picture itself: it is solid blue.
        Sprite* sprite = Sprite::createWithTexture(system->getTexture());
        sprite->setPosition(50, 50);
        scene->addChild(sprite);
        const auto image = drawScene();
        EXPECT_EQ(pixelAt(*image, 50, 50), (Color4B{0, 0, 255, 255})) << file;
        // Removes the system and the sprite together, so the second file is not judged by the
        // first one's picture.
        scene->removeAllChildren();
    }
}

TEST_F(ParticlesTest, AMissingPictureIsLoggedAndDrawsNothing) {
    const struct {
        const char* file;
        const char* problem;
    } cases[] = {
        {"missing_texture.plist", "\"not_shipped.png\" not found and no textureImageData"},
        {"embedded_truncated.plist", "not a complete gzip or zlib stream"},
    };
    for (const auto& c : cases) {
        logs.clear();
        ParticleSystem* system = addSystem(c.file);
        // A missing picture does not refuse the description as a malformed file does: the system
        // exists but has no texture.
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getTexture(), nullptr);
        // Both descriptions must be reported under the picture's name, including the one whose
        // embedded data is cut short.
        EXPECT_TRUE(logMentions("not_shipped.png", c.problem)) << c.file;
        system->setPosition(50, 50);
        advance(1.f);
        EXPECT_EQ(system->getParticleCount(), 5u) << "it still simulates";
        const auto image = drawScene();
        EXPECT_EQ(pixelAt(*image, 50, 50), kClear);
        // With no texture the five live particles must not reach the renderer at all, not even as
        // an empty batch.
        EXPECT_EQ(director->getRenderer()->getStats().drawCalls, 0u);
        scene->removeChild(system);
    }
}
