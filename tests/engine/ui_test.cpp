// Layout widgets: the layout reader, touches on buttons and check boxes, the scroll view, and
// clipping panels.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutDescription.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using namespace eng;
using namespace eng::ui;

namespace {

namespace fs = std::filesystem;
using Type = Widget::TouchEventType;
using Code = EventTouch::EventCode;

// The words become the endings of journal entries such as "b.began", and the tests compare those
// literally, so changing one means changing the expected journals.
std::string typeName(Type type) {
    switch (type) {
        case Type::BEGAN:
            return "began";
        case Type::MOVED:
            return "moved";
        case Type::ENDED:
            return "ended";
        case Type::CANCELLED:
            return "cancelled";
    }
    return "?";
}

// A "fonts/" folder holding the test font under the names layouts use. Each test gets its own,
// so that tests run in parallel processes never copy into the same folder.
std::string prepareFontFolder() {
    // Works only while a test is running, since GoogleTest has no current test otherwise; SetUp is
    // such a place.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path root = fs::path(SALON_TEST_OUTPUT_DIR) / "ui_resources" /
                          (std::string(test->test_suite_name()) + "." + test->name());
    fs::create_directories(root / "fonts");
    // Both names get a copy of the same font file, so bold and medium text measure alike in these
    // tests.
    for (const char* name : {"Quicksand-Medium.ttf", "Quicksand-Bold.ttf"}) {
        // Overwriting matters on a second run, when the copies of the previous one are still in
        // the folder and a plain copy would throw.
        fs::copy_file(SALON_FONT_FILE, root / "fonts" / name,
                      fs::copy_options::overwrite_existing);
    }
    return root.string();
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        m_savedPaths = files->getSearchPaths();
        // The saved paths are replaced, not extended, so layouts and pictures come from the
        // fixtures alone and fonts from this test's own folder.
        files->setSearchPaths({std::string(SALON_TEST_FIXTURES_DIR) + "/ui", prepareFontFolder()});
        scene = Scene::create();
        director->runWithScene(scene);
        // Capturing starts last, so that lines logged while the scene is being set up do not count
        // against tests that expect no log or exactly one line.
        logs.start();
    }

    void TearDown() override {
        logs.stop();
        // Resetting the director ends the running scene, and with it the widgets whose listeners
        // point back at this fixture.
        director->reset();
        // After a skipped SetUp both are empty, and the search paths were never changed. `scene`
        // is asked as well because the saved list may rightly have been empty.
        if (!m_savedPaths.empty() || scene)
            files->setSearchPaths(m_savedPaths);
        // Comes last, so that objects the test or the reset left in the autorelease pool are
        // released before the next test.
        AutoreleasePool::getInstance()->drain();
    }

    bool logged(const std::string& fragment) const { return logs.contains(fragment); }

    Widget* loadHome() {
        Widget* root = LayoutReader::widgetFromJsonFile("home.json");
        // A failed load is reported here but does not stop the test, so callers still have to
        // check for null before using the result.
        EXPECT_NE(root, nullptr);
        if (root)
            scene->addChild(root);
        return root;
    }

    // Writes "<name>.<type>" for every touch report of `widget`.
    void record(Widget* widget) {
        widget->addTouchEventListener([this](Ref* sender, Type type) {
            // The name is read when the report arrives, so a widget may be renamed after record()
            // was called.
            journal.push_back(static_cast<Widget*>(sender)->getName() + "." + typeName(type));
        });
    }

    // One finger: down at the first point, moving through the others, up at the last.
    void stroke(const std::vector<Vec2>& points, Code last = Code::ENDED, float stepTime = 0.f) {
        // A single Touch object with id 1 serves the whole stroke, as a real finger keeps its
        // identity from down to up.
        Touch* touch = Touch::create();
        touch->setTouchInfo(1, points.front().x, points.front().y);
        send(Code::BEGAN, touch);
        for (size_t i = 1; i < points.size(); ++i) {
            // Time passes before each move, which gives the stroke a speed for widgets that
            // measure one. With the default of 0 the scheduler does not run at all.
            if (stepTime > 0.f)
                director->getScheduler()->update(stepTime);
            touch->setTouchInfo(1, points[i].x, points[i].y);
            // The last point is sent as `last` and not as a move, so two points give down and up
            // with no move between. To move somewhere and then release there, the point is given
            // twice.
            send(i + 1 == points.size() ? last : Code::MOVED, touch);
        }
    }

    void send(Code code, Touch* touch) {
        // The event lives on the stack, so it must be fully handled by the time dispatchEvent
        // returns.
        EventTouch event(code, {touch});
        director->getEventDispatcher()->dispatchEvent(&event);
    }

    void advance(float seconds, float step = 1.f / 60.f) {
        // The number of steps is rounded once instead of adding up floats: 0.5 s at 1/60 s gives
        // 30 steps, where a running sum could end one short or one over.
        for (long i = std::lround(seconds / step); i > 0; --i)
            director->getScheduler()->update(step);
    }

    Button* addButton(Node* parent, const std::string& name, const Vec2& position) {
        Button* button = Button::create("button.png");
        button->setName(name);
        // The position is the button's middle: the 100 x 40 picture at (320, 480) covers x 270 to
        // 370 and y 460 to 500.
        button->setPosition(position);
        parent->addChild(button);
        record(button);
        return button;
    }

    Director* director = Director::getInstance();
    FileUtils* files = FileUtils::getInstance();
    Scene* scene = nullptr;
    // Built without capturing; SetUp starts it once the scene is running.
    test::LogCapture logs{false};
    // What happened in order, as "name.type" entries from record() plus words some tests add
    // themselves. Tests compare the whole list, so an extra report fails them just as a missing
    // one does.
    std::vector<std::string> journal;

private:
    std::vector<std::string> m_savedPaths;
};

// ---------------------------------------------------------------------------------------------
// Reader

TEST_F(UiTest, ReaderBuildsTheTreeAndFindsWidgetsAtAnyDepth) {
    Widget* root = loadHome();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");

    // The cast checks the widget's class along with its presence, since a wrong type in the reader
    // would give null here too.
    auto* play = dynamic_cast<Button*>(root->seekWidgetByName("btn_play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getContentSize(), Size(100, 40)) << "size of the normal picture";
    EXPECT_EQ(play->getPosition(), Vec2(150, 80));
    EXPECT_EQ(play->getTitleText(), "Play");
    EXPECT_TRUE(play->isTouchEnabled());
    EXPECT_EQ(play->getTag(), 11);

    Widget* bar = root->seekWidgetByName("bar");
    ASSERT_NE(dynamic_cast<Layout*>(bar), nullptr);
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(bar->getOpacity(), 128);
    EXPECT_FALSE(bar->isTouchEnabled());
    EXPECT_EQ(bar->seekWidgetByName("btn_more")->getLocalZOrder(), 2);
    EXPECT_EQ(bar->seekWidgetByName("btn_more")->getScaleX(), 1.5f);

    EXPECT_EQ(root->seekWidgetByName("hint")->getContentSize(), Size(128, 32))
        << "an explicit size wins over the picture's";
    auto* music = dynamic_cast<CheckBox*>(root->seekWidgetByName("btn_music"));
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isSelected());
    auto* text = dynamic_cast<Text*>(root->seekWidgetByName("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hello");
    EXPECT_GT(text->getContentSize().width, 0.f);

    auto* list = dynamic_cast<ScrollView*>(root->seekWidgetByName("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 600));
    EXPECT_NE(dynamic_cast<Button*>(root->seekWidgetByName("btn_deep")), nullptr)
        << "found inside the scroll view's container";

    EXPECT_EQ(root->seekWidgetByName("nothing"), nullptr);
    EXPECT_EQ(root->seekWidgetByName("root"), nullptr) << "only widgets below are searched";
    // A sound layout must be read without any complaint from the reader.
    EXPECT_FALSE(logged("LayoutReader"));
}

TEST_F(UiTest, BrokenFilesAreRefusedWithTheFileAndTheProblem) {
    struct Case {
        const char* file;
        const char* problem;
    } cases[] = {
        {"truncated.json", "not valid JSON"},
        {"wrong_format.json", "\"format\" must be \"ui-layout\""},
        {"wrong_version.json", "\"version\" 2 is not supported"},
        {"bad_field.json", "\"size\" must be a pair of numbers"},
        {"bad_colour.json", "channels must be 0 to 255"},
        {"no_root.json", "no \"root\" widget"},
        {"no_such_layout.json", "file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each file, so the count of one line below belongs to this file alone.
        logs.clear();
        EXPECT_EQ(LayoutReader::widgetFromJsonFile(c.file), nullptr);
        const std::vector<std::string>& lines = logs.lines();
        // Exactly one line: a problem must not be reported again by the levels above the one that
        // found it. The ASSERT also guards the uses of lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    }
}

TEST_F(UiTest, UnknownWidgetsAndMissingPicturesLeaveTheRestStanding) {
    // Not added to the scene, since only the tree and the log are looked at.
    Widget* root = LayoutReader::widgetFromJsonFile("unknown_type.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->seekWidgetByName("slider"), nullptr);
    EXPECT_EQ(root->seekWidgetByName("inside"), nullptr) << "skipped with its children";
    // A picture that cannot be loaded costs the widget its picture only; it stays in the tree with
    // a size, so code that looks it up by name still works.
    Widget* missing = root->seekWidgetByName("missing_picture");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(50, 50));
    ASSERT_NE(root->seekWidgetByName("after"), nullptr);
    EXPECT_EQ(root->seekWidgetByName("after")->getContentSize(), Size(64, 64));
    EXPECT_TRUE(logged("unknown widget type \"Slider\""));
    EXPECT_TRUE(logged("'missing_picture' cannot load picture 'no_such_picture.png'"));
}

// A screen-filling root drawn at 640 x 960 with a child for every kind of edge, a screen-filling
// holder, and a plain box whose children stay where they are written whatever their edges.
constexpr char kEdgeLayout[] = R"({"format":"ui-layout","version":1,"designSize":[640,960],
  "root":{"type":"Panel","name":"root","position":[320,480],"size":[640,960],"fillScreen":true,
   "children":[
    {"type":"Panel","name":"top_right","position":[575,895],"size":[10,10],"edges":["right","top"]},
    {"type":"Panel","name":"bottom_left","position":[65,75],"size":[10,10],"edges":["left","bottom"]},
    {"type":"Panel","name":"centred","position":[320,480],"size":[10,10],"edges":["center","center"]},
    {"type":"Panel","name":"as_written","position":[320,480],"size":[10,10]},
    {"type":"Panel","name":"holder","position":[0,0],"size":[640,960],"fillScreen":true,
     "children":[{"type":"Panel","name":"bar","position":[320,85],"size":[10,10],
                  "edges":["center","bottom"]}]},
    {"type":"Panel","name":"box","position":[100,100],"size":[200,200],"edges":["left","top"],
     "children":[{"type":"Panel","name":"inner","position":[10,20],"size":[5,5],
                  "edges":["right","top"]}]}]}})";

TEST_F(UiTest, EdgesKeepTheirDistancesOnEveryScreenShape) {
    // Parsed once and built again for each screen, so building must not change the description.
    const std::optional<LayoutDescription> layout = parseLayout(kEdgeLayout, "edge layout");
    ASSERT_TRUE(layout);
    struct Case {
        const char* name;
        ScreenArea screen;
        // Expected positions inside the root. An edge keeps the distance it has in the design: 575
        // is 65 from the right of 640, so on a screen 720 wide it becomes 655. Centred ones keep
        // their offset from the middle, so 320 becomes 360.
        Vec2 topRight, bottomLeft, centred;
    };
    const Case cases[] = {
        {"the design's own shape", {{0, 0}, {640, 960}}, {575, 895}, {65, 75}, {320, 480}},
        {"a tall phone", {{0, 0}, {640, 1400}}, {575, 1335}, {65, 75}, {320, 700}},
        {"a tablet", {{0, 0}, {720, 960}}, {655, 895}, {65, 75}, {360, 480}},
        {"a screen whose visible part starts above the origin",
         {{0, 50}, {640, 860}},
         {575, 795},
         {65, 75},
         {320, 430}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Widget* root = LayoutReader::widgetFromLayout(*layout, c.screen);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getContentSize(), c.screen.size);
        // The root is placed by its middle and is the one that takes in the screen's origin. With
        // origin (0, 50) and size 640 x 860 that is (320, 480), while its children are placed as
        // if the origin were zero.
        EXPECT_EQ(root->getPosition(),
                  c.screen.origin + Vec2(c.screen.size.width / 2, c.screen.size.height / 2))
            << "the root covers the visible screen";
        EXPECT_EQ(root->seekWidgetByName("top_right")->getPosition(), c.topRight);
        EXPECT_EQ(root->seekWidgetByName("bottom_left")->getPosition(), c.bottomLeft);
        EXPECT_EQ(root->seekWidgetByName("centred")->getPosition(), c.centred);
        EXPECT_EQ(root->seekWidgetByName("as_written")->getPosition(), Vec2(320, 480));
        Widget* holder = root->seekWidgetByName("holder");
        EXPECT_EQ(holder->getContentSize(), c.screen.size);
        EXPECT_EQ(holder->getPosition(), Vec2(c.screen.size.width / 2, c.screen.size.height / 2))
            << "a screen-filling panel inside the root covers the same screen";
        // The two axes are independent: x follows the middle of the screen while y stays 85 from
        // the bottom.
        EXPECT_EQ(root->seekWidgetByName("bar")->getPosition(), Vec2(c.centred.x, 85));
        // Held by its top edge, the box stays 960 - 100 = 860 below the top, which puts it at y
        // 540 on a screen 1400 high.
        EXPECT_EQ(root->seekWidgetByName("box")->getPosition(),
                  Vec2(100, c.screen.size.height - 860));
        EXPECT_EQ(root->seekWidgetByName("inner")->getPosition(), Vec2(10, 20))
            << "a plain panel places its children as written";
    }
}

// Parsing needs neither GL nor a scene, so this is a plain TEST that also runs where the fixture
// would skip.
TEST(LayoutEdges, UnknownEdgesAreRefused) {
    // The x edge comes first. In the first case both words are on the wrong axis, yet a single
    // line about x is expected, so parsing ends at the first problem.
    const struct {
        const char* edges;
        const char* problem;
    } cases[] = {
        {R"(["top", "left"])", "the x edge must be left, center or right"},
        {R"(["left", "right"])", "the y edge must be bottom, center or top"},
        {R"(["left"])", "\"edges\" must be [x edge, y edge]"},
        {R"("left top")", "\"edges\" must be [x edge, y edge]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edges);
        test::LogCapture logs;
        // `edges` is pasted in as raw JSON, which lets the last case pass a string where an array
        // belongs. The name "p" is there for the check that the message says which widget is at
        // fault.
        const std::string text =
            std::string(R"({"format":"ui-layout","version":1,"root":{"type":"Panel","name":"p",)") +
            R"("edges":)" + c.edges + "}}";
        EXPECT_FALSE(parseLayout(text, "edges.json"));
        logs.stop();
        const std::vector<std::string>& lines = logs.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("root 'p'"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    }
}

// ---------------------------------------------------------------------------------------------
// Touches

TEST_F(UiTest, ButtonEndsOnlyWhenReleasedInside) {
    // The button covers x 270..370, y 460..500.
    struct Case {
        const char* label;
        // In the slides the finger goes to y 600, 100 above the button's top edge. The button
        // still reports "moved" there, and the release decides between "ended" and "cancelled".
        std::vector<Vec2> path;
        Code last;
        std::vector<std::string> journal;
    } cases[] = {
        {"tap", {{320, 480}, {320, 480}}, Code::ENDED, {"b.began", "b.ended"}},
        {"slide off and release outside",
         {{320, 480}, {320, 600}, {320, 600}},
         Code::ENDED,
         {"b.began", "b.moved", "b.cancelled"}},
        {"slide off and back in",
         {{320, 480}, {320, 600}, {330, 485}},
         Code::ENDED,
         {"b.began", "b.moved", "b.ended"}},
        {"touch cancelled by the system",
         {{320, 480}, {320, 480}},
         Code::CANCELLED,
         {"b.began", "b.cancelled"}},
        {"began outside", {{100, 100}, {320, 480}}, Code::ENDED, {}},
    };
    // One button serves all the cases, so a press state left over from one of them would show up
    // in the next.
    Button* button = addButton(scene, "b", {320, 480});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        journal.clear();
        stroke(c.path, c.last);
        EXPECT_EQ(journal, c.journal);
        // The highlight must be gone after every way a touch can end, and must never have appeared
        // for one that began outside.
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(UiTest, OnlyATouchableVisibleWidgetClaimsAndSwallowsTheTouch) {
    struct Case {
        const char* label;
        void (*setUp)(Layout* parent, Button* button);
        bool claimed;
    } cases[] = {
        {"plain button", [](Layout*, Button*) {}, true},
        {"invisible parent", [](Layout* parent, Button*) { parent->setVisible(false); }, false},
        {"invisible button", [](Layout*, Button* b) { b->setVisible(false); }, false},
        {"touch disabled", [](Layout*, Button* b) { b->setTouchEnabled(false); }, false},
        {"disabled", [](Layout*, Button* b) { b->setEnabled(false); }, false},
        {"not bright still takes touches", [](Layout*, Button* b) { b->setBright(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Takes away the previous case's button, which could otherwise claim the touch.
        scene->removeAllChildren();
        journal.clear();
        // A listener on the scene sits behind every widget.
        auto* behind = EventListenerTouchOneByOne::create();
        behind->onTouchBegan = [this](Touch*, Event*) {
            journal.push_back("behind.began");
            // Returning false notes the touch without claiming it, so a case where the button does
            // not claim it leaves exactly "behind.began".
            return false;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(behind, scene);
        Layout* parent = Layout::create();
        parent->setContentSize({640, 960});
        parent->setPosition({320, 480});
        scene->addChild(parent);
        Button* button = addButton(parent, "b", {320, 480});
        // Applied after the button is in the tree, so the state has to be looked at when the touch
        // arrives and not when the widget is added.
        c.setUp(parent, button);
        stroke({{320, 480}, {320, 480}});
        // Without this the next case would have two such listeners, and "behind.began" could be
        // recorded twice.
        director->getEventDispatcher()->removeEventListener(behind);
        // A claimed touch is swallowed, so the listener behind must stay silent; an unclaimed one
        // must reach it.
        const std::vector<std::string> expected =
            c.claimed ? std::vector<std::string>{"b.began", "b.ended"}
                      : std::vector<std::string>{"behind.began"};
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(UiTest, FrontMostWidgetTakesTheTouch) {
    Button* back = addButton(scene, "back", {320, 480});
    addButton(scene, "front", {330, 480});
    // The buttons cover x 270 to 370 and 280 to 380, so 325 lies in both. At equal z order the one
    // added later is in front.
    stroke({{325, 480}, {325, 480}});
    EXPECT_EQ(journal, (std::vector<std::string>{"front.began", "front.ended"}));
    journal.clear();
    // Raising the order of a widget already in the scene must change who gets the next touch,
    // without adding it again.
    back->setLocalZOrder(1);
    stroke({{325, 480}, {325, 480}});
    EXPECT_EQ(journal, (std::vector<std::string>{"back.began", "back.ended"}));
}

TEST_F(UiTest, CheckBoxTogglesOnReleaseInsideAndReportsTheNewState) {
    CheckBox* box = CheckBox::create("box_off.png", "box_on.png");
    box->setName("box");
    box->setPosition({100, 100});
    scene->addChild(box);
    record(box);
    box->addEventListener([this](Ref*, CheckBox::EventType type) {
        journal.push_back(type == CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });
    box->setSelected(true);
    EXPECT_TRUE(journal.empty()) << "setting the state is not reported";

    stroke({{100, 100}, {105, 95}});
    // The new state is reported before the touch's own end, so a listener for "ended" already
    // finds the box switched.
    EXPECT_EQ(journal, (std::vector<std::string>{"box.began", "unselected", "box.ended"}));
    EXPECT_FALSE(box->isSelected());
    journal.clear();
    // (300, 300) is well outside the box, so the press is cancelled and no state change is
    // reported.
    stroke({{100, 100}, {300, 300}});
    EXPECT_FALSE(box->isSelected()) << "a release outside changes nothing";
    EXPECT_EQ(journal, (std::vector<std::string>{"box.began", "box.cancelled"}));
    journal.clear();
    stroke({{100, 100}, {100, 100}});
    EXPECT_EQ(journal, (std::vector<std::string>{"box.began", "selected", "box.ended"}));
}

// ---------------------------------------------------------------------------------------------
// Scroll view

class UiScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base SetUp returns from that function only. Without this check the code
        // would go on with a null scene.
        if (IsSkipped())
            return;
        view = ScrollView::create();
        // Placed by its lower left corner, the view covers x 100 to 300 and y 100 to 400 on
        // screen.
        view->setAnchorPoint({0, 0});
        view->setPosition({100, 100});
        view->setContentSize({200, 300});
        view->setInnerContainerSize({200, 1000});
        scene->addChild(view);
    }

    // The container's lower edge measured from the view's: 0 shows the bottom of the content and
    // -700 its top, so scrolling towards the bottom raises the value.
    float offsetY() const { return view->getInnerContainerPosition().y; }

    ScrollView* view = nullptr;
    static constexpr float TOP = 300.f - 1000.f;  // the container's top at the view's top
};

TEST_F(UiScrollViewTest, JumpsAndScrollsToTheEnds) {
    EXPECT_EQ(offsetY(), TOP) << "a new view shows the top";
    view->jumpToBottom();
    EXPECT_EQ(offsetY(), 0.f);
    view->jumpToTop();
    EXPECT_EQ(offsetY(), TOP);

    view->scrollToBottom(1.f, true);
    advance(0.5f);
    const float halfway = offsetY();
    // Halfway in distance is -350. An eased scroll is fast at first, so after half the time it
    // must be above that but not yet at 0.
    EXPECT_GT(halfway, TOP / 2) << "ease-out covers more than half the way in half the time";
    EXPECT_LT(halfway, 0.f);
    advance(0.5f);
    EXPECT_EQ(offsetY(), 0.f);
    EXPECT_FALSE(view->isAutoScrolling());

    view->scrollToTop(1.f, false);
    advance(0.5f);
    // Without easing, half the time gives half the way, -350, with one point allowed for the
    // steps.
    EXPECT_NEAR(offsetY(), TOP / 2, 1.f) << "constant speed without attenuation";
    advance(0.5f);
    EXPECT_EQ(offsetY(), TOP);
}

TEST_F(UiScrollViewTest, DragPastAnEndBouncesBackOnlyWithBounce) {
    for (bool bounce : {true, false}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        view->setBounceEnabled(bounce);
        view->jumpToTop();
        // Pull the top edge down by 100 points, slowly.
        stroke({{200, 300}, {200, 280}, {200, 240}, {200, 200}, {200, 200}}, Code::ENDED, 0.2f);
        if (bounce) {
            // The finger goes down 100 points, so following it fully would give -800. With
            // resistance the offset stays between -800 and -700; without bounce it does not leave
            // -700.
            EXPECT_LT(offsetY(), TOP) << "pulled past the top";
            EXPECT_GT(offsetY(), TOP - 100) << "with resistance";
        } else {
            EXPECT_EQ(offsetY(), TOP);
        }
        advance(1.f);
        EXPECT_EQ(offsetY(), TOP);
    }
}

TEST_F(UiScrollViewTest, FlickKeepsMovingAndStopsInsideTheRange) {
    view->jumpToTop();
    // The finger goes up 100 points in three steps of 1/60 s and is still moving when it lifts, so
    // the release has a speed to carry on with.
    stroke({{200, 100}, {200, 120}, {200, 160}, {200, 200}}, Code::ENDED, 1.f / 60.f);
    const float released = offsetY();
    advance(0.2f);
    EXPECT_GT(offsetY(), released + 20) << "inertia carries the container on";
    // Long enough for the motion to die out. The range from -700 to 0 is then checked, because
    // inertia must not leave the container beyond an end.
    advance(5.f);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_GE(offsetY(), TOP);
    EXPECT_LE(offsetY(), 0.f);
}

TEST_F(UiScrollViewTest, DraggingAChildButtonCancelsItsPressAndScrolls) {
    // The button sits 50 points below the container's top, at the view's top edge area.
    Button* button = addButton(view, "item", {100, 950});
    const float start = offsetY();
    // At the top position the item's middle is at y 100 - 700 + 950 = 350, where the finger lands.
    // The first step of 5 points leaves the press alone; the longer one turns it into a scroll,
    // and the button gets "cancelled" instead of "ended".
    stroke({{200, 350}, {200, 355}, {200, 380}, {200, 400}}, Code::ENDED, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"item.began", "item.moved", "item.cancelled"}));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_GT(offsetY(), start + 20);

    journal.clear();
    // Brings the item back under (200, 350) after the drag and whatever motion it left.
    view->jumpToTop();
    stroke({{200, 350}, {202, 352}, {202, 352}});
    EXPECT_EQ(journal, (std::vector<std::string>{"item.began", "item.moved", "item.ended"}))
        << "a small wobble is still a tap";
}

TEST_F(UiScrollViewTest, ChildrenOutsideTheViewAreNotTouchable) {
    addButton(view, "hidden", {100, 100});  // container y 100: far below the view's bottom
    const Vec2 world = view->getInnerContainer()->convertToWorldSpace({100, 100});
    // Makes sure of the setup: the button's middle is at y 100 - 700 + 100 = -500, below the
    // view's lower edge at 100. The stroke then hits the button itself, so nothing but the view
    // can be keeping the touch away.
    ASSERT_LT(world.y, 100.f);
    stroke({world, world});
    EXPECT_TRUE(journal.empty());
}

// ---------------------------------------------------------------------------------------------
// Clipping

// A 200 x 200 "box" at (100, 100) on screen holding a red panel over 250..350 x 150..250, half
// of it right of the box's edge at x 300, then a green square drawn after the box. `boxFields`
// gives the box's type and its own fields.
Widget* loadClipLayout(const std::string& boxFields) {
    // `boxFields` goes in as raw JSON between two commas, so it must hold at least one field and
    // no comma at either end.
    const std::string text = R"({"format":"ui-layout","version":1,"designSize":[640,960],
      "root":{"type":"Panel","name":"root","size":[640,960],"anchor":[0,0],"children":[
        {"name":"box","position":[100,100],"size":[200,200],"anchor":[0,0],)" +
                             boxFields + R"(,
         "children":[{"type":"Panel","name":"red","position":[150,50],"size":[100,100],
                      "anchor":[0,0],"color":[255,0,0]}]},
        {"type":"Panel","name":"after","position":[500,500],"size":[10,10],"anchor":[0,0],
         "color":[0,255,0]}]}})";
    // A layout that is refused gives null here, which the caller has to check.
    const std::optional<LayoutDescription> layout = parseLayout(text, "clip layout");
    return layout ? LayoutReader::widgetFromLayout(*layout, {{0, 0}, {640, 960}}) : nullptr;
}

TEST_F(UiTest, ClippingPanelAndScrollViewCutAChildAtTheirEdge) {
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
    struct Case {
        const char* name;
        const char* boxFields;
    };
    const Case cases[] = {
        {"panel with clipping", R"("type":"Panel","clipping":true)"},
        {"scroll view (clips by default)", R"("type":"ScrollView","innerSize":[200,400])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Widget* root = loadClipLayout(c.boxFields);
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        auto* box = dynamic_cast<Layout*>(root->seekWidgetByName("box"));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isClippingEnabled());
        // A view 200 high with content 400 high starts at offset -200, which would put the red
        // panel at y -50 to 50. At the bottom the offset is 0, and the panel lands where it does
        // in the plain clipping panel.
        if (auto* view = dynamic_cast<ScrollView*>(box))
            view->jumpToBottom();  // the red panel sits in the container's lower part

        // Draws a new frame on every call, so a change such as switching clipping off is seen. y
        // counts upwards as in the scene while image rows count from the top, hence the flip. A
        // failed read gives a default colour.
        const auto pixelAt = [&](int x, int y) {
            director->mainLoop(1.f / 60);
            std::unique_ptr<Image> shot = test::headlessView()->readScreen();
            return shot ? shot->getPixel(x, shot->getHeight() - 1 - y) : Color4B{};
        };
        EXPECT_EQ(pixelAt(298, 200), red) << "inside the edge";
        // The box ends at x 300, so 298 and 302 lie on either side of its edge with a little room
        // for rounding.
        EXPECT_EQ(pixelAt(302, 200), black) << "cut beyond the edge";
        // Shows that the clip area is lifted once the box is drawn; this square lies wholly
        // outside it and would vanish otherwise.
        EXPECT_EQ(pixelAt(505, 505), green) << "what is drawn after the box is not cut";

        box->setClippingEnabled(false);
        // The same pixel that was black before, so the cut came from clipping and not from a panel
        // that was too small.
        EXPECT_EQ(pixelAt(302, 200), red) << "not cut without clipping";
        EXPECT_EQ(pixelAt(348, 200), red);
        // Leaves the scene empty, so the next case's pixels come from its own widgets.
        scene->removeChild(root);
    }
}

TEST_F(UiTest, ChildOfAClippingPanelIsTouchableOnlyInsideThePanel) {
    for (bool clipping : {true, false}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        Layout* panel = Layout::create();
        panel->setAnchorPoint({0, 0});
        panel->setPosition({100, 100});
        panel->setContentSize({200, 200});
        panel->setClippingEnabled(clipping);
        scene->addChild(panel);
        addButton(panel, "edge", {200, 100});  // 100 x 40, its right half beyond the panel
        journal.clear();
        // The button's middle is at (300, 200) on screen, so it covers x 250 to 350. The point at
        // x 340 is on the button but beyond the panel's edge at 300, and clipping alone decides
        // whether it counts.
        stroke({{340, 200}, {340, 200}});
        if (clipping)
            EXPECT_TRUE(journal.empty());
        else
            EXPECT_EQ(journal, (std::vector<std::string>{"edge.began", "edge.ended"}));
        // The first round's panel would otherwise stay in the scene during the second.
        scene->removeChild(panel);
    }
}

}  // namespace
