// Platform views: the screen framebuffer read back, frame-to-design conversion, input turned
// into engine events, resizing, the application lifecycle and the desktop window.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/WindowView.h"
#include "engine/render/Image.h"
#include "support/HeadlessGL.h"

using namespace eng;

namespace {

// Exercises platform views by painting their screen framebuffer with GL, feeding them raw input
// and reading the results back. Most tests share one 640x960 headless view, which the input
// fixture extends with a touch listener that keeps a journal. The window tests create a desktop
// window each and compare its screen framebuffer with what present() puts into the window. Both
// kinds need a GL context and skip without one. This helper scales 0 to 255 channels to GL's 0 to
// 1, obeys the current scissor and leaves the view's framebuffer bound, which later checks rely
// on.
void clearScreen(GLView* view, const Color4B& color) {
    glBindFramebuffer(GL_FRAMEBUFFER, view->getScreenFramebuffer());
    glClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Borrows the shared headless view instead of creating one, so a test must leave it as it found
// it: same size, no touch down and no changed GL state.
class HeadlessViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = test::headlessView();
        if (!view)
            GTEST_SKIP() << "no headless GL context on this machine";
    }
    void TearDown() override {
        // Tests may change the design size on the Director singleton. Putting back 640x960 keeps
        // one frame pixel equal to one design point for the next test.
        Director::getInstance()->setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
        AutoreleasePool::getInstance()->drain();
    }
    GLView* view = nullptr;
};

TEST_F(HeadlessViewTest, ReadScreenReturnsTheClearColourExactly) {
    // The channels are multiples of 51, so they become 0.2, 0.4, 0.6 and 1.0 for GL and must come
    // back as the same bytes.
    const Color4B color{51, 102, 153, 255};
    clearScreen(view, color);
    auto image = view->readScreen();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 640);
    ASSERT_EQ(image->getHeight(), 960);
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            // ASSERT stops at the first wrong pixel, where EXPECT could report all 614400 of them.
            ASSERT_EQ(image->getPixel(x, y), color) << "at " << x << "," << y;
        }
    }
}

TEST_F(HeadlessViewTest, ReadScreenPutsTheBottomOfTheFrameInTheLastRows) {
    const Color4B black{0, 0, 0, 255}, red{255, 0, 0, 255};
    clearScreen(view, black);
    // glClear respects the scissor box, which is how the second clear paints a strip and leaves
    // the rest black.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 640, 10);  // GL's origin: the bottom ten rows
    clearScreen(view, red);
    // Scissoring is context state, so left on it would cut down the clears of later tests.
    glDisable(GL_SCISSOR_TEST);

    auto image = view->readScreen();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixel(0, 0), black);
    // The red strip is ten rows high, so in an image with its top row first it starts at 960 - 10
    // = 950. Row 949 is the last black one.
    EXPECT_EQ(image->getPixel(320, 949), black);
    EXPECT_EQ(image->getPixel(320, 950), red);
    EXPECT_EQ(image->getPixel(639, 959), red);
}

// Resident memory of this process in kilobytes, from the kernel's status file.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind with position 0 matches at the start of the line alone. The 6 skips the length of
        // "VmRSS:", and strtol then passes over the blanks and stops before the unit.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    // Reached where the status file is missing or has no such line. The caller's ASSERT_GT turns
    // it into a failure instead of comparing with a made-up baseline.
    return -1;
}

// Frames that are presented and never read back must not pile up in the driver.
TEST_F(HeadlessViewTest, PresentedFramesDoNotPileUp) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine, so RSS says little";
#endif
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({200, 100, 50, 128}));
    director->runWithScene(scene);
    auto frame = [&](int) { director->drawScene(); };
    // Warm-up frames, so that memory taken once for caches and buffers is already in the baseline.
    for (int i = 0; i < 100; ++i)
        frame(i);
    const long before = residentKilobytes();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 3000; ++i)
        frame(i);
    // One 640x960 frame of four bytes per pixel takes 2400 KB, so the 64 MB limit is worth about
    // 27 frames. Keeping even one frame in a hundred would go past it.
    EXPECT_LT(residentKilobytes() - before, 64 * 1024) << "kilobytes gained over 3000 frames";
    director->reset();
}

TEST_F(HeadlessViewTest, FrameToDesignFollowsTheResolutionPolicy) {
    struct Case {
        Size design;
        ResolutionPolicy policy;
        // frame is in pixels with y down from the top, expected in design points with y up from
        // the bottom.
        Vec2 frame, expected;
    };
    // In the half-size design, frame (10, 950) is 10 / 2 = 5 across and (960 - 950) / 2 = 5 up. In
    // the covering square, the frame's left edge lies 160 pixels into the scaled design, which is
    // 160 / 1.5 points. In the square shown whole, frame y 800 is the lower edge of the design and
    // y 160 the upper one.
    const Case cases[] = {
        // Same size: only the y axis flips.
        {{640, 960}, ResolutionPolicy::NoBorder, {0, 0}, {0, 960}},
        {{640, 960}, ResolutionPolicy::NoBorder, {640, 960}, {640, 0}},
        // Half the frame on both axes: points are two pixels.
        {{320, 480}, ResolutionPolicy::ExactFit, {320, 480}, {160, 240}},
        {{320, 480}, ResolutionPolicy::ExactFit, {10, 950}, {5, 5}},
        // A square design covering the tall frame is cut off at the sides (scale 1.5, the
        // visible area starts 160 pixels left of the frame).
        {{640, 640}, ResolutionPolicy::NoBorder, {0, 960}, {160 / 1.5f, 0}},
        // Shown whole, the square leaves 160-pixel bars above and below.
        {{640, 640}, ResolutionPolicy::ShowAll, {0, 800}, {0, 0}},
        {{640, 640}, ResolutionPolicy::ShowAll, {640, 160}, {640, 640}},
    };
    Director* director = Director::getInstance();
    for (const Case& c : cases) {
        // The view converts with the director's current resolution and policy, so these must be
        // set before the call.
        director->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        const Vec2 design = view->frameToDesign(c.frame.x, c.frame.y);
        EXPECT_NEAR(design.x, c.expected.x, 1e-3f)
            << "design " << c.design.width << "x" << c.design.height << " frame " << c.frame.x;
        EXPECT_NEAR(design.y, c.expected.y, 1e-3f)
            << "design " << c.design.width << "x" << c.design.height << " frame " << c.frame.y;
    }
}

TEST_F(HeadlessViewTest, ResizeRecreatesTheScreenAtTheNewSizeAndRefusesBadSizes) {
    // A view of its own, because resizing the shared one would break the tests that expect
    // 640x960.
    HeadlessView* other = HeadlessView::create(Size(100, 50));
    ASSERT_TRUE(other);
    other->handleFrameResize(Size(30, 20));
    EXPECT_EQ(other->getFrameSize(), Size(30, 20));
    // One zero side is enough to refuse the size, and the view must go on with the last good one.
    other->handleFrameResize(Size(0, 20));
    EXPECT_EQ(other->getFrameSize(), Size(30, 20));

    const Color4B green{0, 255, 0, 255};
    clearScreen(other, green);
    auto image = other->readScreen();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 30);
    EXPECT_EQ(image->getHeight(), 20);
    // The far corner shows that the new framebuffer really covers 30x20, not just that the image
    // reports it.
    EXPECT_EQ(image->getPixel(29, 19), green);
}

TEST(HeadlessViewCreateTest, RefusesAnEmptyFrame) {
    EXPECT_EQ(HeadlessView::create(Size(0, 0)), nullptr);
    // The height is fine here, so a single bad side must be enough to refuse the frame.
    EXPECT_EQ(HeadlessView::create(Size(-5, 10)), nullptr);
}

// Touch input, fed in frame pixels, as the listeners receive it: one line per event.
class ViewInputTest : public HeadlessViewTest {
protected:
    void SetUp() override {
        HeadlessViewTest::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function alone, so this one has to stop
        // by itself before touching the dispatcher.
        if (!view)
            return;
        listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* touch, Event*) {
            record("began", touch);
            return true;
        };
        listener->onTouchMoved = [this](Touch* touch, Event*) { record("moved", touch); };
        listener->onTouchEnded = [this](Touch* touch, Event*) { record("ended", touch); };
        listener->onTouchCancelled = [this](Touch* touch, Event*) { record("cancelled", touch); };
        dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    }
    void TearDown() override {
        // The callbacks capture this fixture while the dispatcher belongs to the director, so a
        // listener left behind would call into a destroyed object. After a skip there is no
        // listener to remove.
        if (listener)
            dispatcher()->removeEventListener(listener);
        HeadlessViewTest::TearDown();
    }
    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    // Writes whole points, cut rather than rounded, so expected lines need no tolerance. The
    // touches list keeps bare pointers without retaining them: they can be compared, but reading
    // one after its touch has ended needs a retain made earlier.
    void record(const char* what, Touch* touch) {
        const Vec2 at = touch->getLocation(), start = touch->getStartLocation();
        journal.push_back(std::string(what) + " " + std::to_string(touch->getId()) + " at " +
                          std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + " from " +
                          std::to_string(int(start.x)) + "," + std::to_string(int(start.y)));
        touches.push_back(touch);
    }

    EventListenerTouchOneByOne* listener = nullptr;
    std::vector<std::string> journal;
    std::vector<Touch*> touches;
};

TEST_F(ViewInputTest, TouchSequencesReachListenersInDesignPoints) {
    enum class Input { Begin, Move, End, Cancel };
    struct Step {
        Input input;
        int id;
        float x, y;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // The design is as large as the frame, so x stays and y becomes 960 minus the frame's y: a
    // touch at 100,200 is reported at 100,760. The "from" part must keep the place of the first
    // begin throughout the drag.
    const Case cases[] = {
        {"a drag, y flipped into design points",
         {{Input::Begin, 7, 100, 200}, {Input::Move, 7, 110, 210}, {Input::End, 7, 120, 220}},
         {"began 7 at 100,760 from 100,760", "moved 7 at 110,750 from 100,760",
          "ended 7 at 120,740 from 100,760"}},
        {"moves and ends of ids that are not down are ignored",
         {{Input::Move, 3, 1, 1}, {Input::End, 3, 1, 1}, {Input::Cancel, 3, 1, 1}},
         {}},
        {"a second begin of a touch that is down is ignored",
         {{Input::Begin, 1, 10, 10}, {Input::Begin, 1, 50, 50}, {Input::End, 1, 20, 20}},
         {"began 1 at 10,950 from 10,950", "ended 1 at 20,940 from 10,950"}},
        {"a cancelled touch is over and its id starts afresh",
         {{Input::Begin, 2, 0, 0},
          {Input::Cancel, 2, 5, 5},
          {Input::End, 2, 5, 5},
          {Input::Begin, 2, 40, 60}},
         {"began 2 at 0,960 from 0,960", "cancelled 2 at 5,955 from 0,960",
          "began 2 at 40,900 from 40,900"}},
        {"two fingers at once keep their own tracks",
         {{Input::Begin, 0, 10, 10},
          {Input::Begin, 1, 20, 20},
          {Input::Move, 0, 30, 30},
          {Input::End, 1, 20, 20},
          {Input::End, 0, 30, 30}},
         {"began 0 at 10,950 from 10,950", "began 1 at 20,940 from 20,940",
          "moved 0 at 30,930 from 10,950", "ended 1 at 20,940 from 20,940",
          "ended 0 at 30,930 from 10,950"}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, which also drops the lines written by the clean-up cancels of the
        // case before.
        journal.clear();
        for (const Step& step : c.steps) {
            switch (step.input) {
                case Input::Begin:
                    view->handleTouchBegin(step.id, step.x, step.y);
                    break;
                case Input::Move:
                    view->handleTouchMove(step.id, step.x, step.y);
                    break;
                case Input::End:
                    view->handleTouchEnd(step.id, step.x, step.y);
                    break;
                case Input::Cancel:
                    view->handleTouchCancel(step.id, step.x, step.y);
                    break;
            }
        }
        EXPECT_EQ(journal, c.expected) << c.name;
        // Leave no touch down for the next case.
        for (int id = 0; id < 8; ++id)
            view->handleTouchCancel(id, 0, 0);
    }
}

TEST_F(ViewInputTest, OneTouchObjectFollowsAFingerAndOutlivesItsEnd) {
    view->handleTouchBegin(4, 10, 10);
    view->handleTouchMove(4, 12, 10);
    ASSERT_EQ(touches.size(), 2u);
    // The view must hand out one Touch per finger and update it, not make a new one for each
    // event.
    EXPECT_EQ(touches[0], touches[1]);
    // The previous location is where the touch began, frame 10,10 turned into design points.
    EXPECT_EQ(touches[1]->getPreviousLocation(), Vec2(10, 950));
    Touch* held = touches[0];
    held->retain();  // a listener keeping the touch past the end
    view->handleTouchEnd(4, 14, 10);
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[2], held);
    // Once the touch has ended, the retain above must be the sole reference left, so neither the
    // view nor the dispatcher may still hold the object.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    // The held touch still carries the place where the finger lifted: 14 across and 960 - 10 = 950
    // up.
    EXPECT_EQ(held->getLocation(), Vec2(14, 950));
    held->release();
}

TEST_F(ViewInputTest, BackKeyArrivesPressedThenReleased) {
    std::vector<std::string> keys;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](KeyCode key, Event*) {
        keys.push_back("pressed " + std::to_string(int(key)));
    };
    keyboard->onKeyReleased = [&](KeyCode key, Event*) {
        keys.push_back("released " + std::to_string(int(key)));
    };
    dispatcher()->addEventListenerWithFixedPriority(keyboard, 1);
    view->handleBackKey(true);
    view->handleBackKey(false);
    // Removed before the test returns, since both callbacks write to the local keys vector by
    // reference.
    dispatcher()->removeEventListener(keyboard);
    EXPECT_EQ(keys, (std::vector<std::string>{"pressed 6", "released 6"}));
}

// Notes the lifecycle calls in the order they arrive. Constructing one is enough to register it as
// the application when there is none yet.
class RecordingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { journal.push_back("background"); }
    void applicationWillEnterForeground() override { journal.push_back("foreground"); }
    std::vector<std::string> journal;
};

TEST(ApplicationTest, TheFirstInstanceIsRegisteredUntilItIsDestroyed) {
    // Holds only if no earlier test has left an Application alive, so tests should keep theirs
    // local.
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        RecordingApplication first;
        EXPECT_EQ(Application::getInstance(), &first);
        {
            // A later instance must neither take over the registration when it is constructed nor
            // clear it when it is destroyed.
            RecordingApplication second;
            EXPECT_EQ(Application::getInstance(), &first);
        }
        EXPECT_EQ(Application::getInstance(), &first);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(HeadlessViewTest, LifecycleChangesReachTheApplicationIfThereIsOne) {
    view->handleEnterBackground();  // no application yet: nothing to tell
    RecordingApplication application;
    view->handleEnterBackground();
    view->handleEnterForeground();
    // A single "background" shows that the call made before the application existed was dropped,
    // not kept for later delivery.
    EXPECT_EQ(application.journal, (std::vector<std::string>{"background", "foreground"}));
}

// The desktop window, run on SDL's offscreen video driver unless the environment picks another.
class WindowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument, 0, leaves a driver already named in the environment in place. It must
        // be set before the window is created, because SDL reads it when it starts its video
        // system.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = WindowView::create("salon test", kFrame);
        if (!window)
            GTEST_SKIP() << "no SDL window with OpenGL ES here; the log says why";
        // The fixture holds its own reference, so draining the pool cannot destroy the window
        // during a test. TearDown gives it back.
        window->retain();
    }
    void TearDown() override {
        // Released before the drain, so that a reference still waiting in the pool goes as well.
        // After a skip the pointer is null here.
        safeRelease(window);
        AutoreleasePool::getInstance()->drain();
    }
    // A tall request, 2.4 times as high as wide, which may not fit the display and so may have to
    // be scaled down.
    static constexpr Size kFrame{640, 1536};
    WindowView* window = nullptr;
};

TEST_F(WindowViewTest, FrameKeepsTheAspectAndFitsTheRequest) {
    const Size frame = window->getFrameSize();
    EXPECT_GT(frame.width, 0);
    EXPECT_LE(frame.width, kFrame.width);
    EXPECT_LE(frame.height, kFrame.height);
    // Whole-pixel sizes cannot always keep the exact ratio, hence the small tolerance.
    EXPECT_NEAR(frame.height / frame.width, kFrame.height / kFrame.width, 0.01f);
}

TEST_F(WindowViewTest, PresentLeavesTheScreenAndTheEngineGLStateAlone) {
    const Color4B color{0, 255, 0, 255};
    clearScreen(window, color);
    // Blending, scissoring and an odd viewport are set on purpose: present() may need other values
    // for its own work and has to put these back.
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glViewport(1, 2, 3, 4);
    window->present();

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint framebuffer = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // clearScreen left this framebuffer bound, and it must still be bound after presenting.
    EXPECT_EQ(GLuint(framebuffer), window->getScreenFramebuffer());
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{1, 2, 3, 4}));
    // Both are switched off before the readback, so the settings made for this test do not go
    // further.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);

    auto image = window->readScreen();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixel(0, 0), color);
    EXPECT_TRUE(window->pollEvents());
}

// The window's own framebuffer, as the last present left it, top row first.
std::unique_ptr<Image> readWindow(const Size& size) {
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    // Widened to size_t before multiplying, so the byte count is not computed in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // Framebuffer 0 is the window itself, not the view's screen. It stays bound on return, so a
    // caller that draws next has to bind its own target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows of four-byte pixels already end on a multiple of four, so GL adds no padding and the
    // buffer size above is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    auto image = std::make_unique<Image>();
    if (!image->initWithRawData(width, height, pixels.data()))
        return nullptr;
    // glReadPixels delivers the bottom row first, while Image keeps the top row first.
    image->flipVertical();
    return image;
}

TEST_F(WindowViewTest, AFrameThatFillsTheWindowIsDrawnIntoItAndShownWithNoCopy) {
    ASSERT_TRUE(window->drawsIntoWindow()) << "the window's framebuffer has no stencil here";
    EXPECT_EQ(window->getScreenFramebuffer(), 0u);
    const Color4B color{0, 0, 255, 255};
    clearScreen(window, color);
    window->present();
    // Presented twice, to show that repeated presents do not fall back to copying either.
    window->present();
    EXPECT_EQ(window->getFramesCopied(), 0u);
}

TEST_F(WindowViewTest, AKeptFrameIsReadAfterItWasShown) {
    const Color4B shown{255, 0, 0, 255}, next{0, 255, 0, 255};
    clearScreen(window, shown);
    // Has to come before present(), because the contents of a window's back buffer are not
    // guaranteed once it has been shown.
    window->keepNextFrame();
    window->present();
    clearScreen(window, next);  // the next frame, not shown yet
    // Must return the red frame that was shown, although green has already been painted over the
    // screen.
    auto kept = window->readScreen();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->getWidth(), static_cast<int>(window->getFrameSize().width));
    EXPECT_EQ(kept->getPixel(0, 0), shown);
    EXPECT_EQ(kept->getPixel(kept->getWidth() - 1, kept->getHeight() - 1), shown);

    window->present();  // the copy is of one frame only
    auto current = window->readScreen();
    ASSERT_TRUE(current);
    // No keepNextFrame() came before the second present, so the readback must no longer give the
    // old red copy.
    EXPECT_EQ(current->getPixel(0, 0), next);
}

TEST_F(WindowViewTest, AFrameThatDoesNotFillTheWindowIsLetterboxed) {
    const Size windowSize = window->getFrameSize();
    // A frame half as wide as the window and as tall: it fits by its height, centred.
    const Size frame(std::floor(windowSize.width / 2), windowSize.height);
    window->handleFrameResize(frame);
    ASSERT_EQ(window->getFrameSize(), frame);
    // A frame smaller than the window needs a framebuffer of its own, and present() then has to
    // copy it across, which the counter below shows.
    EXPECT_FALSE(window->drawsIntoWindow());
    const Color4B color{0, 255, 0, 255};
    clearScreen(window, color);
    window->present();
    EXPECT_EQ(window->getFramesCopied(), 1u);

    auto shown = readWindow(windowSize);
    ASSERT_TRUE(shown);
    const int width = shown->getWidth(), height = shown->getHeight();
    // With a window 640 wide the frame is 320, so it covers columns 160 to 479: left is 160, and
    // right, at 480, is the first column past it.
    const int left = (width - static_cast<int>(frame.width)) / 2;
    const int right = left + static_cast<int>(frame.width);
    EXPECT_EQ(shown->getPixel(width / 2, height / 2), color);
    EXPECT_EQ(shown->getPixel(left, 0), color);
    EXPECT_EQ(shown->getPixel(right - 1, height - 1), color);
    // Samples the window's outer columns and the ones touching the frame, so a picture shifted or
    // widened by one pixel is caught.
    for (int x : {0, left - 1, right, width - 1}) {
        const Color4B margin = shown->getPixel(x, height / 2);
        EXPECT_NE(margin, color) << "at " << x;
        EXPECT_EQ(margin.r, margin.g) << "a plain grey at " << x;
        EXPECT_LT(margin.r, 64) << "dark at " << x;
    }
    // The frame read back is the frame, not the window.
    auto image = window->readScreen();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), static_cast<int>(frame.width));

    // Back to the window's size, it is drawn into the window again.
    window->handleFrameResize(windowSize);
    EXPECT_TRUE(window->drawsIntoWindow());
    window->present();
    // Still 1, the copy from the letterboxed frame: this last present must show the frame without
    // another.
    EXPECT_EQ(window->getFramesCopied(), 1u);
}

}  // namespace
