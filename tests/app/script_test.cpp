// The runner's script parser and the checks of `expect`.

#include <gtest/gtest.h>

#include "Expect.h"
#include "Script.h"

using nlohmann::json;

namespace {

// Parses one script that uses all the commands, then checks the kinds in order and the fields of
// chosen commands by index. Adding a line to the text shifts the indices and line numbers expected
// below.
TEST(ScriptParser, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    const std::string text =
        "# a comment\n"
        "wait 1.5\n"
        "frames 3   # trailing comment\n"
        "\n"
        "down 10 20\nmove 11 21\nup 12 22\ncancel 1 2\ntap 320 480\n"
        "drag 0 0 100 50 0.5\n"
        "tap @home_btn_play\ndrag @shelf:100:-2.5 20 30 0.3\n"
        "key back\nbackground\nforeground\n"
        "shot home_1\ndump state.v1\n"
        "expect audio.music == \"sound/bg/be happy.mp3\"\n"
        "expect node:public_btn_next.visible != false\n"
        "setting AllAudio false\n"
        "setting BgMusic true\nsetting EffectMusic false\n";
    std::vector<ScriptCommand> commands;
    ScriptError error;
    ASSERT_TRUE(parseScript(text, commands, error)) << error.line << ": " << error.message;
    std::vector<CommandKind> kinds = {
        CommandKind::Wait,       CommandKind::Frames,     CommandKind::Down,
        CommandKind::Move,       CommandKind::Up,         CommandKind::Cancel,
        CommandKind::Tap,        CommandKind::Drag,       CommandKind::KeyBack,
        CommandKind::Background, CommandKind::Foreground, CommandKind::Shot,
        CommandKind::Dump,       CommandKind::Expect,     CommandKind::Expect,
        CommandKind::Setting,    CommandKind::Setting,    CommandKind::Setting};
    const std::vector<CommandKind> nodePointKinds = {CommandKind::Tap, CommandKind::Drag};
    // The list above leaves out the tap and drag aimed at nodes. They follow the eight commands
    // from wait to the plain drag, so they go in at index 8 and bring the total to 20.
    kinds.insert(kinds.begin() + 8, nodePointKinds.begin(), nodePointKinds.end());
    // Stops the test on a mismatch, because the loop and the checks after it index into
    // `commands`.
    ASSERT_EQ(commands.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(commands[i].kind, kinds[i]) << "command " << i;
    EXPECT_EQ(commands[0].numbers, std::vector<double>{1.5});
    EXPECT_EQ(commands[1].line, 3);
    // Of the drag's five numbers the first four become two points, and just the last, the 0.5,
    // lands in `numbers`.
    EXPECT_EQ(commands[7].numbers, std::vector<double>{0.5});
    ASSERT_EQ(commands[7].points.size(), 2u);
    EXPECT_EQ(commands[7].points[1].x, 100);
    EXPECT_EQ(commands[7].points[1].y, 50);
    EXPECT_TRUE(commands[7].points[1].node.empty());
    ASSERT_EQ(commands[8].points.size(), 1u);
    // The "@" marks a node and is not part of the stored name.
    EXPECT_EQ(commands[8].points[0].node, "home_btn_play");
    ASSERT_EQ(commands[9].points.size(), 2u);
    // "@shelf:100:-2.5" splits into the node and an x and y of 100 and -2.5, while the second
    // point "20 30" stays a plain one. This shows that the two forms can be mixed in one drag.
    EXPECT_EQ(commands[9].points[0].node, "shelf");
    EXPECT_EQ(commands[9].points[0].x, 100);
    EXPECT_EQ(commands[9].points[0].y, -2.5);
    EXPECT_EQ(commands[9].points[1].x, 20);
    EXPECT_EQ(commands[9].numbers, std::vector<double>{0.3});
    EXPECT_EQ(commands[13].name, "home_1");
    EXPECT_EQ(commands[15].name, "audio.music");
    // The quotes are taken off and the space inside them is kept.
    EXPECT_EQ(commands[15].value, "sound/bg/be happy.mp3");
    EXPECT_EQ(commands[16].op, ExpectOp::NotEqual);
    EXPECT_EQ(commands[17].name, "AllAudio");
    // A setting's value stays text and is not turned into a bool.
    EXPECT_EQ(commands[17].value, "false");
    EXPECT_EQ(commands[19].name, "EffectMusic");
}

// Every kind of white space separates words, and a line holding only white space is blank.
TEST(ScriptParser, AnyWhiteSpaceSeparatesWordsAndBlankLinesAreBlank) {
    const std::string text =
        "\v\n"
        "\f\n"
        " \t\v\f\r\n"
        "\v# a comment after a vertical tab\n"
        "frames\v2\f\n"
        "expect\fscene\v==\v HomeScene \f\n";
    std::vector<ScriptCommand> commands;
    ScriptError error;
    ASSERT_TRUE(parseScript(text, commands, error)) << error.line << ": " << error.message;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 5);
    EXPECT_EQ(commands[0].numbers, std::vector<double>{2});
    EXPECT_EQ(commands[1].name, "scene");
    // White space around an unquoted value is trimmed.
    EXPECT_EQ(commands[1].value, "HomeScene");
}

TEST(ScriptParser, StopsAtTheFirstMalformedLineWithItsNumber) {
    using namespace std::string_literals;
    // `line` is a std::string, and the cases with a NUL use the s suffix, because a plain literal
    // would be cut at its first NUL. The last case puts the NUL inside a comment, which must be
    // refused too. `message` is only a part of the expected text.
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"jump 1 2", "unknown command"},
        {"wait", "usage: wait"},
        {"wait -1", "negative"},
        {"wait soon", "bad seconds"},
        {"wait nan", "bad seconds"},
        {"frames 2.5", "whole number"},
        {"tap 10", "usage: tap X Y"},
        {"tap 10 20 30", "usage: tap X Y"},
        {"move 1e9 0", "bad coordinate"},
        {"drag 0 0 1 1", "usage: drag"},
        {"drag @a 1 0.5", "usage: drag"},
        {"tap @", "a node point is"},
        {"tap @a:1", "a node point is"},
        {"tap @a:x:1", "bad coordinate"},
        {"tap @a b", "usage: tap"},
        {"key home", "only 'key back'"},
        {"background now", "usage: background"},
        {"shot ../escape", "the name may hold"},
        {"dump a/b", "the name may hold"},
        {"shot", "usage: shot"},
        {"expect scene ==", "usage: expect"},
        {"expect scene ~= Home", "unknown operator"},
        {"setting AllAudio maybe", "true or false"},
        {"setting AllAudo false",
         "unknown setting 'AllAudo' (known: AllAudio, BgMusic, EffectMusic)"},
        {"setting allaudio false", "unknown setting"},
        {"wait 1\0junk"s, "a NUL byte"},  // read as C text, the number would end at the NUL
        {"shot a\0b"s, "a NUL byte"},
        {"frames 1 # note\0"s, "a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ScriptCommand> commands;
        ScriptError error;
        // The bad line sits third, after a valid command and a comment, so the expected number
        // proves that skipped lines are counted. The valid line after it must not change the
        // reported error.
        const std::string text = "frames 1\n# note\n" + c.line + "\nframes 1\n";
        EXPECT_FALSE(parseScript(text, commands, error));
        EXPECT_EQ(error.line, 3);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

// Two nodes are called "public_btn_next": a visible one inside "layer" and a hidden one a level
// higher but later in the text. The checks below expect the visible one, so the search goes down
// into a child before moving to its sibling. The two unnamed nodes can be reached just through
// their texture paths.
const json kState = json::parse(R"({
  "frame": 120, "time": 2.0, "scene": "HomeScene", "transition": false,
  "game": {"modelId": 2, "gameArmature": true},
  "system": {"album": ["1.jpg", "2.jpg"]},
  "nodes": {"name": "", "class": "eng::Scene", "children": [
     {"name": "layer", "children": [
        {"name": "public_btn_next", "visible": true, "position": [320, 60], "children": []},
        {"name": "", "visible": false, "texture": "content/tool/comb_u.png", "children": []},
        {"name": "", "visible": true, "texture": "content/tool/comb_n.png", "children": []}]},
     {"name": "public_btn_next", "visible": false, "children": []}]}
})");

// Numbers compare by value, so "2.0" equals 2, while "two" does not hold. Booleans match the words
// true and false, not 1. Ordering operators do not hold for text, and a missing value fails even
// with NotEqual, so a mistyped path cannot pass. A number in a path indexes an array from 0, and a
// texture may be named by its last folders if they are whole.
TEST(ExpectCheck, OperatorsCompareNumbersBooleansAndText) {
    const struct {
        const char* path;
        ExpectOp op;
        const char* value;
        bool holds;
    } cases[] = {
        {"scene", ExpectOp::Equal, "HomeScene", true},
        {"scene", ExpectOp::Equal, "Home", false},
        {"scene", ExpectOp::NotEqual, "Spa", true},
        {"scene", ExpectOp::Contains, "Home", true},
        {"game.modelId", ExpectOp::Equal, "2", true},
        {"game.modelId", ExpectOp::Equal, "2.0", true},
        {"game.modelId", ExpectOp::Less, "2", false},
        {"game.modelId", ExpectOp::LessEqual, "2", true},
        {"game.modelId", ExpectOp::Greater, "1.5", true},
        {"game.modelId", ExpectOp::GreaterEqual, "3", false},
        {"game.modelId", ExpectOp::Equal, "two", false},
        {"time", ExpectOp::Equal, "2", true},
        {"game.gameArmature", ExpectOp::Equal, "true", true},
        {"game.gameArmature", ExpectOp::NotEqual, "true", false},
        {"game.gameArmature", ExpectOp::Equal, "1", false},
        {"scene", ExpectOp::Less, "Z", false},
        {"system.album", ExpectOp::Contains, "2.jpg", true},
        {"system.album", ExpectOp::Contains, "3.jpg", false},
        {"system.album.1", ExpectOp::Equal, "2.jpg", true},
        {"game", ExpectOp::Contains, "modelId", true},
        {"node:public_btn_next.visible", ExpectOp::Equal, "true", true},
        {"node:public_btn_next.position.0", ExpectOp::Equal, "320", true},
        {"node:missing.visible", ExpectOp::Equal, "true", false},
        {"node:public_btn_next", ExpectOp::Equal, "true", false},
        {"node:content/tool/comb_n.png.visible", ExpectOp::Equal, "true", true},
        {"node:content/tool/comb_u.png.visible", ExpectOp::Equal, "false", true},
        {"node:tool/comb_n.png.visible", ExpectOp::Equal, "true", true},
        {"node:ol/comb_n.png.visible", ExpectOp::Equal, "true", false},  // whole folder names
        {"node:content/tool/comb.visible", ExpectOp::Equal, "true", false},
        {"node:content/tool/comb_n.png", ExpectOp::Equal, "true", false},
        {"game.nothing", ExpectOp::NotEqual, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.path << " op " << static_cast<int>(c.op) << " " << c.value);
        std::string why;
        // The lookup result goes straight into the check, so paths that lead nowhere are exercised
        // through the same call as the others.
        EXPECT_EQ(expectHolds(findStateValue(kState, c.path), c.op, c.value, why), c.holds);
    }
}

// Names from folders and log lines may hold bytes that are not UTF-8: they compare as U+FFFD
// once written as JSON text.
TEST(ExpectCheck, BytesThatAreNotUtf8CompareAsTheReplacementCharacter) {
    // The byte 0xFF never occurs in valid UTF-8. The escape ends at the dot, which is not a hex
    // digit.
    const json album = json::array({"photo_\xFF.jpg"});
    std::string why;
    // The three bytes EF BF BD are U+FFFD in UTF-8. An array is compared as a whole with its JSON
    // text, brackets and quotes included.
    EXPECT_TRUE(expectHolds(&album, ExpectOp::Equal, "[\"photo_\xEF\xBF\xBD.jpg\"]", why));
    // The raw byte on the expected side matches as well, so a script may hold the name just as the
    // folder gives it.
    EXPECT_TRUE(expectHolds(&album, ExpectOp::Contains, "photo_\xFF.jpg", why));
}

TEST(ExpectCheck, AMissingValueOrAMismatchedTypeSaysWhy) {
    std::string why;
    EXPECT_FALSE(expectHolds(findStateValue(kState, "game.nothing"), ExpectOp::Equal, "1", why));
    EXPECT_EQ(why, "no such value");
    // "frame" is the number 120, so it is the expected text "many" that cannot be compared. The
    // message is matched in part, which leaves its wording free around "not a number".
    EXPECT_FALSE(expectHolds(findStateValue(kState, "frame"), ExpectOp::Greater, "many", why));
    EXPECT_NE(why.find("not a number"), std::string::npos);
}

}  // namespace
