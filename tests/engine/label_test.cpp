// Labels: line breaking, sizing, malformed text and missing fonts, and the pixels they draw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

constexpr float FONT_SIZE = 24.f;

// Leaving out the dimensions gives a label without a fixed box, whose content size is that of its
// text. Tests that want wrapping or alignment pass a box; a zero in it leaves that direction free.
Label* makeLabel(const std::string& text, const Size& dimensions = Size(),
                 TextHAlignment h = TextHAlignment::LEFT, TextVAlignment v = TextVAlignment::TOP) {
    return Label::createWithTTF(text, SALON_FONT_FILE, FONT_SIZE, dimensions, h, v);
}

// Works as a ruler: expected sizes are measured with the same font instead of being written as
// numbers, so the tests do not depend on the exact widths of its glyphs.
float fitWidth(const std::string& text) {
    return makeLabel(text)->getContentSize().width;
}

class LabelTest : public ::testing::Test {
protected:
    // The tests never release the labels they create, so draining the pool here is what lets them
    // go. The pixel tests inherit this, and it runs even after their SetUp has skipped a test.
    void TearDown() override { AutoreleasePool::getInstance()->drain(); }
};

TEST_F(LabelTest, BreaksLinesAtWordsInsideTheWidth) {
    // The box is exactly as wide as this text, so the first case fails if the wrapping treats an
    // equal width as too wide.
    const float threeWords = fitWidth("one two three");
    // If each line took eight letters, the 26-letter word would split as 8 + 8 + 8 + 2, hence the
    // four lines expected below. Real counts per line vary with the letters.
    const float eightLetters = fitWidth("abcdefgh");
    struct Case {
        const char* label;
        std::string text;
        float width;
        size_t lines;
    } cases[] = {
        {"exactly as wide as the box", "one two three", threeWords, 1},
        {"the next word goes to a new line", "one two three four", threeWords, 2},
        {"spaces at a break make no extra line", "one two three        four", threeWords, 2},
        {"no width, no wrapping", "one two three four five six", 0.f, 1},
        {"explicit newlines, an empty line included", "a\nb\n\nc", 0.f, 4},
        {"a word wider than the box breaks between letters", "abcdefghijklmnopqrstuvwxyz",
         eightLetters, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Height 0 lets the label grow with its lines, which the height check below relies on.
        Label* label = makeLabel(c.text, Size(c.width, 0));
        EXPECT_EQ(label->getLineCount(), c.lines);
        const Size size = label->getContentSize();
        EXPECT_NEAR(size.height, label->getLineHeight() * c.lines, 1.f);
        // With width 0 the content is as wide as the text. Only a fixed width is reported back
        // unchanged, even when the lines are shorter.
        if (c.width > 0.f) {
            EXPECT_EQ(size.width, c.width);
        }
    }
}

TEST_F(LabelTest, SizeFollowsTextFontSizeAndDimensions) {
    Label* label = makeLabel("Hello");
    const Size small = label->getContentSize();
    EXPECT_GT(small.width, 0.f);
    label->setFontSize(FONT_SIZE * 2);
    // The tolerance is a tenth of the original width, so the ratio may lie between 1.9 and 2.1.
    EXPECT_NEAR(label->getContentSize().width, small.width * 2, small.width * 0.1f);
    label->setString("Hello Hello");
    // At the doubled font size each word is about twice the first width, and the space between
    // them lifts the total above four times.
    EXPECT_GT(label->getContentSize().width, small.width * 4);
    // A fixed box replaces the measured size in both directions.
    label->setDimensions(Size(300, 200));
    EXPECT_EQ(label->getContentSize(), Size(300, 200));
}

TEST_F(LabelTest, MalformedUtf8BecomesReplacementCharacters) {
    // Stray continuation, truncated sequence, overlong form: one replacement character each.
    EXPECT_EQ(fitWidth("a\x80"
                       "b"),
              fitWidth("a\xEF\xBF\xBD"
                       "b"));
    // E2 announces three bytes but the string ends after two. The expected text has a replacement
    // for each of those bytes, not one for the sequence.
    EXPECT_EQ(fitWidth("a\xE2\x82"), fitWidth("a\xEF\xBF\xBD\xEF\xBF\xBD"));
    // C0 AF would decode to a slash if overlong forms were accepted. Both bytes are replaced
    // instead.
    EXPECT_EQ(fitWidth("\xC0\xAF"), fitWidth("\xEF\xBF\xBD\xEF\xBF\xBD"));
    // A valid two-byte letter must still add width, so the decoder cannot pass by dropping
    // everything outside ASCII.
    EXPECT_GT(fitWidth("caf\xC3\xA9"), fitWidth("caf"));
}

TEST_F(LabelTest, MissingFontIsLoggedOnceAndShowsNothing) {
    // The font registry remembers a failed file for the whole process: a name of its own for
    // every run of this test (a repeated run in the same process included).
    static int run = 0;
    const std::string font = "fonts/no_such_font_" + std::to_string(++run) + ".ttf";
    // Has to exist before the first label is created, since that is when the missing font is
    // reported.
    test::LogCapture logs;
    Label* first = Label::createWithTTF("text", font, 20);
    Label* second = Label::createWithTTF("more", font, 20, Size(50, 10));
    // A missing font still yields a label. The assertion stops the test before a null pointer
    // would be used.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContentSize(), Size());
    EXPECT_EQ(first->getLineCount(), 0u);
    // An explicit box keeps its size even though there are no glyphs to put in it.
    EXPECT_EQ(second->getContentSize(), Size(50, 10));
    EXPECT_EQ(logs.count(font), 1u);
}

// Pixels drawn by labels in a headless GL canvas.
class LabelPixelsTest : public LabelTest {
protected:
    void SetUp() override {
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
    }

    // The bounding box of the drawn pixels (columns and rows from the top), or empty.
    struct Ink {
        // The limits start inverted, so the first pixel found sets all four of them, and a maxX
        // still at -1 means that nothing was drawn.
        int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
        // Holds the last counted pixel of the scan, the rightmost one in the lowest inked row.
        Color4B sample;
        bool any() const { return maxX >= 0; }
    };

    // Draws the label alone, without a scene, and scans the result. The label keeps the anchor set
    // here, which puts its lower left corner on the canvas origin so that box and canvas coincide.
    Ink draw(Label* label, int width, int height) {
        RenderTexture* canvas = RenderTexture::create(width, height);
        label->setAnchorPoint({0, 0});
        // A fully transparent start means that any alpha found later comes from the label, also
        // when the same label is drawn twice.
        canvas->beginWithClear(0, 0, 0, 0);
        label->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY);
        canvas->end();
        auto image = canvas->newImage();
        Ink ink;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Color4B pixel = image->getPixel(x, y);
                // Faint edge pixels are left out, so the box encloses only what is at least about
                // half opaque.
                if (pixel.a < 128)
                    continue;
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
                ink.sample = pixel;
            }
        }
        return ink;
    }
};

TEST_F(LabelPixelsTest, TextLandsWhereTheAlignmentPutsIt) {
    constexpr int BOX = 200;
    struct Case {
        const char* label;
        TextHAlignment h;
        TextVAlignment v;
        // The lambdas capture nothing, so they convert to plain function pointers; BOX is a
        // constant and needs no capture. Rows count from the top: "left top" wants the ink to end
        // above row 50, "right bottom" wants it to start below row 150.
        bool (*placed)(const Ink&);
    } cases[] = {
        {"left top", TextHAlignment::LEFT, TextVAlignment::TOP,
         [](const Ink& i) { return i.minX < 10 && i.maxY < BOX / 4; }},
        {"right bottom", TextHAlignment::RIGHT, TextVAlignment::BOTTOM,
         [](const Ink& i) { return i.maxX > BOX - 10 && i.minY > BOX * 3 / 4; }},
        {"centred", TextHAlignment::CENTER, TextVAlignment::CENTER,
         [](const Ink& i) {
             // Compares the middle of the ink with 100, the middle of the box. The vertical
             // tolerance is wider than the horizontal one.
             return std::abs((i.minX + i.maxX) / 2 - BOX / 2) < 10 &&
                    std::abs((i.minY + i.maxY) / 2 - BOX / 2) < 15;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Ink ink = draw(makeLabel("Hi", Size(BOX, BOX), c.h, c.v), BOX, BOX);
        ASSERT_TRUE(ink.any());
        EXPECT_TRUE(c.placed(ink))
            << ink.minX << ".." << ink.maxX << " x " << ink.minY << ".." << ink.maxY;
    }
}

TEST_F(LabelPixelsTest, ColourAndOpacityTintTheText) {
    Label* label = makeLabel("Salon");
    label->setColor({255, 0, 0});
    const Size size = label->getContentSize();
    Ink ink = draw(label, static_cast<int>(size.width), static_cast<int>(size.height));
    ASSERT_TRUE(ink.any());
    EXPECT_GT(ink.sample.r, 128);
    EXPECT_EQ(ink.sample.g, 0);
    // The canvas has the same size as before, so an empty result can only come from the opacity.
    label->setOpacity(0);
    EXPECT_FALSE(draw(label, static_cast<int>(size.width), static_cast<int>(size.height)).any());
}

TEST_F(LabelPixelsTest, ChangedTextIsDrawnAgain) {
    // The fixed box keeps the content size the same for both texts, so only freshly laid out
    // glyphs can make the second drawing wider.
    Label* label = makeLabel("i", Size(200, 40));
    const Ink narrow = draw(label, 200, 40);
    label->setString("iiiiiiiiii");
    const Ink wide = draw(label, 200, 40);
    ASSERT_TRUE(narrow.any() && wide.any());
    // Ten letters against one: a factor of four leaves room for side bearings and spacing.
    EXPECT_GT(wide.maxX - wide.minX, (narrow.maxX - narrow.minX) * 4);
}

}  // namespace
