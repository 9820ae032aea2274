// The tool configuration file: row and field cutting, column lookup, points and brace lists,
// and the tool rows a stage builds its tools from.

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "codebase/component/runtimetool/tool_core/CSVParse.h"
#include "codebase/component/runtimetool/tool_core/FrameWorkHelper.h"
#include "codebase/component/runtimetool/tool_core/ToolBean.h"
#include "codebase/component/runtimetool/tool_core/ToolConfig.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"
#include "support/LogCapture.h"

using Fields = std::vector<std::string>;

namespace {

// Starts capturing the log once the base class is set up, so that tests can check both the parsed
// result and the lines logged about rejected input. Tests that parse several inputs clear the
// capture in between.
class ToolConfigTest : public game_test::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        m_log.start();
    }
    eng::test::LogCapture m_log{false};
};

struct RowCase {
    const char* row;
    Fields fields;
};

// Only quotes protect a comma; braces do not, so an unquoted {0.5,0} becomes the two fields "{0.5"
// and "0}". A comma at the end of a row opens one more empty field, so "a,,c," has four, and
// blanks around a value are kept.
TEST_F(ToolConfigTest, FieldsAreCutAtCommasAndQuotesRunToTheNextQuote) {
    const RowCase cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c,", {"a", "", "c", ""}},
        {"\"{0.5,0}\",x", {"{0.5,0}", "x"}},
        {"{0.5,0},x", {"{0.5", "0}", "x"}},
        {"x,\"y\"", {"x", "y"}},
        {"\"y\",", {"y", ""}},
        // A doubled quote is no escape: the field ends at the second quote, one character is
        // skipped and the rest is read as a plain field.
        {"\"a\"\"b\",c", {"a", "b\"", "c"}},
        // An unclosed quote yields an empty value; the text after it is read as plain fields.
        {"\"abc,d", {"", "abc", "d"}},
        {" a , b", {" a ", " b"}},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(CSVParse::splitRow(c.row), c.fields) << c.row;
}

struct TextCase {
    const char* name;
    std::string text;
    int rows;
};

// The header counts as a row, so three rows mean two rows of data, and a final line end adds none.
// A lone LF does not end a row: it stays inside a cell and the whole text remains one row.
TEST_F(ToolConfigTest, RowsEndWithCrLfOrCrAndEmptyRowsAreSkipped) {
    const TextCase cases[] = {
        {"CR LF with a final CR LF", "h1,h2\r\na,b\r\nc,d\r\n", 3},
        {"CR alone", "h1,h2\ra,b\rc,d", 3},
        {"empty rows between", "h1,h2\r\n\r\n\r\na,b\r\n", 2},
        {"LF alone is one broken row", "h1,h2\na,b\nc,d\n", 1},
        {"nothing", "", 0},
    };
    for (const TextCase& c : cases) {
        CSVParse* csv = CSVParse::createWithText(c.text);
        // Empty text still gives a parser, with no rows, unlike a missing file, for which
        // CSVParse::create returns null.
        ASSERT_NE(csv, nullptr);
        EXPECT_EQ(csv->getRows(), c.rows) << c.name;
    }
    // Row 0 is the header, so data starts at row 1. If CR alone were consumed, the LF after it
    // would turn up in front of "a".
    CSVParse* crlf = CSVParse::createWithText("h1,h2\r\na,b\r\n");
    EXPECT_EQ(crlf->getDatas(1, "h1"), "a");
    EXPECT_EQ(crlf->getDatas(1, "h2"), "b") << "no CR or LF may stay in a cell";
}

TEST_F(ToolConfigTest, ColumnsAreFoundByTheirFirstHeaderCellAndMissingCellsReadEmpty) {
    // The columns are 0 to 3, with "logic" twice and once more with a capital. Lookup takes the
    // first exact match, so "second" cannot be reached by name.
    CSVParse* csv = CSVParse::createWithText(
        "\xEF\xBB\xBFpage,logic,logic,Logic\r\n"
        "3,first,second,upper\r\n"
        "4\r\n");
    ASSERT_EQ(csv->getRows(), 3);
    EXPECT_EQ(csv->getDatas(1, "logic"), "first");
    EXPECT_EQ(csv->getDatas(1, "Logic"), "upper");
    // The three mark bytes are not stripped, so the header cell is not equal to "page" and the
    // lookup fails; the next check finds column 0 by the full name.
    EXPECT_EQ(csv->getDatas(1, "page"), "") << "the byte-order mark belongs to the first name";
    EXPECT_EQ(csv->findColsData(1, "\xEF\xBB\xBFpage"), 0);
    // Row 2 holds the single cell "4", so the column exists in the header but not in this row.
    EXPECT_EQ(csv->getDatas(2, "logic"), "") << "a short row";
    EXPECT_EQ(csv->getDatas(1, "missing"), "");
    // Three rows are numbered 0 to 2, which makes 3 the first index past the end.
    EXPECT_EQ(csv->findColsData(3, "logic"), -1) << "the row does not exist";
    EXPECT_EQ(csv->findColsData(-1, "logic"), -1);
    EXPECT_EQ(csv->getData(1, -1), "");
    EXPECT_EQ(csv->getData(1, 4), "");
    EXPECT_EQ(csv->getData(7, 0), "");
}

struct PointCase {
    const char* text;
    bool ok;
    eng::Vec2 point;
};

// Text outside the braces is ignored, so "x{1,2}y" is a point. A closing brace before the opening
// one, a second opening brace, or an empty or third part makes the text invalid, and the result is
// then a default point.
TEST_F(ToolConfigTest, PointsNeedBracesAndExactlyTwoNonEmptyParts) {
    const PointCase cases[] = {
        {"{0.5,0}", true, {0.5f, 0.f}},
        {"{0.5,0.5}", true, {0.5f, 0.5f}},
        {"x{1,2}y", true, {1.f, 2.f}},
        {"{a,0.25}", true, {0.f, 0.25f}},  // leading numeric text, 0 when none
        {"{1.5px,2}", true, {1.5f, 2.f}},
        {"", false, {}},
        {"{0.5", false, {}},
        {"{}", false, {}},
        {"{1,2,3}", false, {}},
        {"{,1}", false, {}},
        {"{1,}", false, {}},
        {"}{1,2}", false, {}},
        {"{1,{2}", false, {}},
    };
    for (const PointCase& c : cases) {
        // Starts as the opposite of the expected answer, so a call that never sets the flag fails
        // the check.
        bool ok = !c.ok;
        eng::Vec2 p = FrameWorkHelper::pointFromString(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(p, c.point) << c.text;
    }
}

// splitWithForm accepts one pair of braces with something inside. The bad inputs cover no braces,
// nothing inside, the wrong order, a second opening brace and a missing end.
TEST_F(ToolConfigTest, BraceListsKeepEmptyItemsAndFailuresLeaveTheListAlone) {
    Fields list;
    EXPECT_TRUE(FrameWorkHelper::splitWithForm("{eye_l,eye_r,}", list));
    EXPECT_EQ(list, (Fields{"eye_l", "eye_r", ""}));
    for (const char* bad : {"eye_l", "{}", "}eye{", "{a{b}", "{open"}) {
        // The list is filled beforehand, because an empty one could not show whether a failed call
        // had cleared it.
        Fields untouched{"kept"};
        EXPECT_FALSE(FrameWorkHelper::splitWithForm(bad, untouched)) << bad;
        EXPECT_EQ(untouched, Fields{"kept"}) << bad;
    }
    // split adds to the list instead of replacing it, so "before" stays in front, and the
    // separator at the end yields a last empty item.
    Fields pieces{"before"};
    FrameWorkHelper::split("a::b::", "::", pieces);
    EXPECT_EQ(pieces, (Fields{"before", "a", "b", ""}));
    Fields whole;
    FrameWorkHelper::split("a,b", "", whole);
    EXPECT_EQ(whole, Fields{"a,b"}) << "an empty separator must not loop";
}

// Four data rows go in and three records come out: a complete row, one without defaultImg that is
// dropped, one with only five cells, and one whose point is not quoted.
TEST_F(ToolConfigTest, RowsBecomeToolRecordsAndRowsWithoutAPictureAreSkipped) {
    const std::string header =
        "defaultImg,selectImg,useImg,page,defaultEffect,beforeEffect,usingEffect,afterEffect,"
        "clickEffect,logic,particle,boneName,soundLoop,soundClick,dragPoint,responsePoint,"
        "actionPoint,targetPath,brushPath\r\n";
    CSVParse* csv = CSVParse::createWithText(
        header +
        "n.png,s.png,u.png,2x,Default_1,Before_1,Using_1,After_1,Click_1,Logic_11,p.plist,"
        "\"{eye_l,eye_r}\",loop.mp3,click.mp3,\"{0.5,0}\",\"{0.25,0.75}\",\"{1,1}\",eyes,"
        "brush.png\r\n"
        ",s.png,u.png,1\r\n"
        "short.png,,,,none\r\n"
        "bad.png,,,1,,,,,,,,,,,{0.5,0}\r\n");
    std::vector<ToolConfigRow> rows = ToolConfig::readRows(*csv, "tools.csv");
    ASSERT_EQ(rows.size(), 3u);
    // Log lines number rows as the file does, with the header as row 0. A dropped row keeps its
    // number, so rows[1] comes from file row 3.
    EXPECT_TRUE(m_log.contains("tools.csv row 2: no defaultImg")) << m_log.text();

    const ToolConfigRow& full = rows[0];
    EXPECT_EQ(full.fileRow, 1);
    // The cell is "2x"; the leading digits count and the rest is ignored.
    EXPECT_EQ(full.page, 2);
    EXPECT_EQ(full.usingEffect, "Using_1");
    EXPECT_EQ(full.clickEffect, "Click_1");
    EXPECT_EQ(full.logic, "Logic_11");
    // The list is kept as raw text with its braces; it takes a later splitWithForm call to get the
    // single names.
    EXPECT_EQ(full.boneName, "{eye_l,eye_r}");
    EXPECT_EQ(full.dragPoint, eng::Vec2(0.5f, 0.f));
    EXPECT_EQ(full.responsePoint, eng::Vec2(0.25f, 0.75f));
    EXPECT_EQ(full.actionPoint, eng::Vec2(1.f, 1.f));

    const ToolConfigRow& shortRow = rows[1];
    EXPECT_EQ(shortRow.page, 0);
    EXPECT_EQ(shortRow.defaultEffect, "none");
    EXPECT_EQ(shortRow.logic, "");
    EXPECT_EQ(shortRow.dragPoint, eng::Vec2()) << "an empty point is the bottom-left corner";

    // Unquoted, the point is cut at its comma: "{0.5" is no point, "0}" spills into the next
    // column.
    EXPECT_EQ(rows[2].dragPoint, eng::Vec2());
    EXPECT_EQ(rows[2].responsePoint, eng::Vec2());
    EXPECT_NE(m_log.text().find("dragPoint \"{0.5\" is not a point"), std::string::npos)
        << m_log.text();

    eng::Node* model = eng::Node::create();
    // The bean takes its target from the argument and the other values from the row, unchanged:
    // boneName still has its braces here.
    ToolBean* bean = full.createBean(model);
    EXPECT_EQ(bean->m_Target, model);
    EXPECT_EQ(bean->particle, "p.plist");
    EXPECT_EQ(bean->boneName, "{eye_l,eye_r}");
    EXPECT_EQ(bean->targetPath, "eyes");
    EXPECT_EQ(bean->brushPath, "brush.png");
    EXPECT_EQ(bean->soundLoop, "loop.mp3");
    EXPECT_EQ(bean->soundClick, "click.mp3");
}

// `page` is compared only when `kept` is true; the 0 in the other cases is a filler.
struct PageCase {
    const char* cell;
    bool kept;
    int page;
};

// Pages are read from their leading digits; a page beyond any shelf drops the row with a log
// line, so that the shelf's page - 1 cannot overflow.
TEST_F(ToolConfigTest, PagesBeyondAnyShelfDropTheRow) {
    // The limits of 1000 and -1000 are themselves allowed. Subtracting 1 from -2147483648 would
    // overflow an int, and the twenty-digit number does not fit even 64 bits, so it has to be
    // rejected without wrapping into the valid range.
    const PageCase cases[] = {
        {"3", true, 3},           {"", true, 0},
        {" 7 pages", true, 7},    {"-4", true, -4},
        {"1000", true, 1000},     {"-1000", true, -1000},
        {"1001", false, 0},       {"-2147483648", false, 0},
        {"2147483647", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.cell);
        // Without this, a line logged for an earlier case would break the check that a kept row
        // logs nothing.
        m_log.clear();
        CSVParse* csv = CSVParse::createWithText(std::string("defaultImg,page\r\nt.png,\"") +
                                                 c.cell + "\"\r\n");
        const std::vector<ToolConfigRow> rows = ToolConfig::readRows(*csv, "pages.csv");
        // An assertion that stops the test, because rows[0] is read next and must exist.
        ASSERT_EQ(rows.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(rows[0].page, c.page);
            EXPECT_EQ(m_log.text(), "");
        } else {
            EXPECT_NE(m_log.text().find("pages.csv row 1: page \"" + std::string(c.cell) +
                                        "\" is out of range"),
                      std::string::npos)
                << m_log.text();
        }
    }
}

TEST_F(ToolConfigTest, FilesAreReadThroughTheFileLookup) {
    const std::string dir = std::string(SALON_TEST_FIXTURES_DIR) + "/tool_config/";
    std::vector<ToolConfigRow> rows = ToolConfig::readRows(dir + "ToolConfig.csv");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].defaultImg, "content/spa/tool1.png");
    EXPECT_EQ(rows[0].dragPoint, eng::Vec2(0.5f, 0.f));
    Fields bones;
    // Takes the path a real row takes: the braced cell read from the file is cut into bone names
    // by the helper.
    EXPECT_TRUE(FrameWorkHelper::splitWithForm(rows[0].boneName, bones));
    EXPECT_EQ(bones, (Fields{"hair_1", "hair_2"}));
    EXPECT_EQ(rows[1].page, 2);
    EXPECT_EQ(rows[1].dragPoint, eng::Vec2());

    // A missing file is null at the parser but an empty list from readRows, so callers of readRows
    // need no null check.
    EXPECT_EQ(CSVParse::create(dir + "missing.csv"), nullptr);
    EXPECT_TRUE(ToolConfig::readRows(dir + "missing.csv").empty());
}

// The same file saved with LF line ends reads as one row and makes no tool: an empty shelf,
// which one log line explains. CR LF files say nothing of the kind.
TEST_F(ToolConfigTest, AFileWithLineFeedEndsMakesNoToolAndTheLogSaysWhy) {
    const std::string dir = std::string(SALON_TEST_FIXTURES_DIR) + "/tool_config/";
    // With no row end found, header and data merge into row 0, which is read as the header, so no
    // data row is left.
    EXPECT_TRUE(ToolConfig::readRows(dir + "lf_line_ends.csv").empty());
    // Exactly one line is expected for the file, however many line ends it has.
    EXPECT_EQ(m_log.count("lf_line_ends.csv\" has line ends of LF alone"), 1u) << m_log.text();
    // Cleared so that the last check sees only what the CR LF file logs.
    m_log.clear();
    EXPECT_EQ(ToolConfig::readRows(dir + "ToolConfig.csv").size(), 2u);
    EXPECT_FALSE(m_log.contains("LF alone")) << m_log.text();
}

}  // namespace
