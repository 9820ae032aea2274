/*
 * Turns script text into a list of commands, or into the first error with its line number.
 * readScriptFile() loads the text for parseScript(), which cuts it into lines, drops comments and
 * blank lines, and gives an expect line to parseExpect() and other lines to a LineParser of their
 * own. Word counts, number ranges and names are checked here, so that the code playing the
 * commands can use their numbers and points without looking again. Parsing functions return false
 * on failure and give the reason in `why`, which starts empty for each line.
 */
#include "Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "codebase/core/AudioUtil.h"
#include "engine/core/FileUtils.h"

namespace {

// The limits bound the size of a number, and the sign is checked apart. They also keep frame
// counts small enough for a long: 3600 s is 216000 frames.
constexpr double kMaxSeconds = 3600;
constexpr double kMaxFrames = 1000000;
// Touch coordinates far outside any frame are typing mistakes, not wild touches.
constexpr double kMaxCoordinate = 100000;

struct OpName {
    const char* text;
    ExpectOp op;
};
// An operator is compared as a whole word, so the order of this table does not matter: "<" cannot
// match "<=".
constexpr OpName kOps[] = {{"==", ExpectOp::Equal},         {"!=", ExpectOp::NotEqual},
                           {"<=", ExpectOp::LessEqual},     {">=", ExpectOp::GreaterEqual},
                           {"<", ExpectOp::Less},           {">", ExpectOp::Greater},
                           {"contains", ExpectOp::Contains}};

// What the stream extraction that cuts words skips, so that trimming and cutting agree.
constexpr const char* kWhitespace = " \t\n\v\f\r";

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(kWhitespace);
    // Text of nothing but whitespace gives an empty string, which parseScript() takes as a line to
    // skip.
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(kWhitespace);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    // Extraction skips runs of whitespace, so no word is empty and blank text gives no words.
    // Callers read word[0] on the strength of this.
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

std::vector<std::string> split(const std::string& text, char separator) {
    // Unlike words(), this keeps empty parts: "a::5" gives "a", "" and "5". There is at least one
    // part even for empty text, so parts[0] can be read.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Only the game's stored switches: a misspelt key would be stored and read by nothing.
bool isSettingKey(const std::string& key, std::string& known) {
    bool found = false;
    // Runs on after a match because it also builds `known`, the full list for the error message.
    for (const char* switchKey : AudioUtil::kSwitchKeys) {
        found = found || key == switchKey;
        known += (known.empty() ? "" : ", ") + std::string(switchKey);
    }
    return found;
}

bool parseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" leaves `end` at the 'p' and is
    // refused. Empty text would leave `end` at the terminator and pass as 0, hence the check of
    // its own. The last test refuses "nan", "inf" and overflow such as "1e999".
    return !text.empty() && *end == '\0' && std::isfinite(value);
}

// A file name inside the output folder: no folders, nothing hidden.
bool isPlainName(const std::string& name) {
    if (name.empty() || name[0] == '.')
        return false;
    for (char c : name) {
        // isalnum is undefined for negative values, and a char of non-ASCII text may be negative,
        // hence the cast.
        const bool ok =
            std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

// Parses one line into one command and is then done with. command() is complete only after parse()
// has returned true, since a failed parse may leave it half filled.
class LineParser {
public:
    LineParser(const std::string& text, int line) : m_words(words(text)) {
        m_command.line = line;
        m_command.source = text;
    }

    bool parse(std::string& why) {
        // Needs at least one word, which parseScript() ensures by skipping blank lines.
        const std::string& verb = m_words[0];
        if (verb == "wait")
            return seconds(CommandKind::Wait, why);
        if (verb == "frames")
            return frameCount(why);
        if (verb == "down")
            return point(CommandKind::Down, why);
        if (verb == "move")
            return point(CommandKind::Move, why);
        if (verb == "up")
            return point(CommandKind::Up, why);
        if (verb == "cancel")
            return point(CommandKind::Cancel, why);
        if (verb == "tap")
            return point(CommandKind::Tap, why);
        if (verb == "drag")
            return drag(why);
        if (verb == "key")
            return key(why);
        if (verb == "background")
            return bare(CommandKind::Background, why);
        if (verb == "foreground")
            return bare(CommandKind::Foreground, why);
        if (verb == "shot")
            return fileName(CommandKind::Shot, why);
        if (verb == "dump")
            return fileName(CommandKind::Dump, why);
        if (verb == "setting")
            return setting(why);
        why = "unknown command '" + verb + "'";
        return false;
    }

    const ScriptCommand& command() const { return m_command; }

private:
    bool arity(size_t count, const char* usage, std::string& why) {
        // `count` leaves out the verb: "wait 2" is two words for a count of 1.
        if (m_words.size() == count + 1)
            return true;
        why = std::string("usage: ") + usage;
        return false;
    }

    // Reads m_words without a bounds check, so callers check the number of words first. The limit
    // applies to the absolute value, and a negative number within it passes here.
    bool numbers(size_t from, size_t count, double limit, const char* what, std::string& why) {
        for (size_t i = from; i < from + count; ++i) {
            double value = 0;
            if (!parseNumber(m_words[i], value) || std::fabs(value) > limit) {
                why = "bad " + std::string(what) + " '" + m_words[i] + "'";
                return false;
            }
            m_command.numbers.push_back(value);
        }
        return true;
    }

    bool nonNegativeSeconds(size_t index, std::string& why) {
        if (!numbers(index, 1, kMaxSeconds, "seconds", why))
            return false;
        if (m_command.numbers.back() < 0) {
            why = "seconds must not be negative";
            return false;
        }
        return true;
    }

    bool seconds(CommandKind kind, std::string& why) {
        m_command.kind = kind;
        return arity(1, "wait SECONDS", why) && nonNegativeSeconds(1, why);
    }

    bool frameCount(std::string& why) {
        m_command.kind = CommandKind::Frames;
        if (!arity(1, "frames N", why) || !numbers(1, 1, kMaxFrames, "frame count", why))
            return false;
        const double count = m_command.numbers.back();
        // Tests the value and not its spelling: "1e3" is taken as 1000, while "2.5" and "-1" are
        // refused.
        if (count < 0 || count != std::floor(count)) {
            why = "the frame count must be a whole number >= 0";
            return false;
        }
        return true;
    }

    // One point from the words at `index`: "X Y", "@NODE" or "@NODE:DX:DY". Moves `index` on.
    // False with `why` empty when words are missing.
    bool touchPoint(size_t& index, std::string& why) {
        if (index >= m_words.size())
            return false;
        const std::string& word = m_words[index];
        if (word[0] != '@') {
            // Too few words leave `why` empty, which tells the caller to give its own usage text.
            if (index + 1 >= m_words.size())
                return false;
            ScriptPoint point;
            if (!coordinate(m_words[index], point.x, why) ||
                !coordinate(m_words[index + 1], point.y, why))
                return false;
            m_command.points.push_back(point);
            index += 2;
            return true;
        }
        ScriptPoint point;
        // "@panel:10:-5" gives the node "panel" with the offset 10, -5. As ':' separates the
        // parts, a node whose name holds one cannot be written this way.
        const std::vector<std::string> parts = split(word.substr(1), ':');
        point.node = parts[0];
        if (point.node.empty() || (parts.size() != 1 && parts.size() != 3)) {
            why = "a node point is @NODE or @NODE:DX:DY";
            return false;
        }
        if (parts.size() == 3 &&
            (!coordinate(parts[1], point.x, why) || !coordinate(parts[2], point.y, why)))
            return false;
        m_command.points.push_back(point);
        ++index;
        return true;
    }

    bool coordinate(const std::string& word, double& value, std::string& why) {
        if (parseNumber(word, value) && std::fabs(value) <= kMaxCoordinate)
            return true;
        why = "bad coordinate '" + word + "'";
        return false;
    }

    bool point(CommandKind kind, std::string& why) {
        m_command.kind = kind;
        size_t index = 1;
        // Words left over fail as well: "tap 10 20 30" stops at index 3 of 4 and gets the usage
        // text, since `why` is still empty.
        if (touchPoint(index, why) && index == m_words.size())
            return true;
        if (why.empty())
            why = "usage: " + m_words[0] + " X Y (or @NODE)";
        return false;
    }

    bool drag(std::string& why) {
        m_command.kind = CommandKind::Drag;
        size_t index = 1;
        // The first call moves `index` to where the second point starts. For "drag @panel 300 200
        // 0.5" it goes from 1 to 2 to 4, which leaves one word for the seconds. A reason set by a
        // point goes before the usage text.
        const bool pointsRead = touchPoint(index, why) && touchPoint(index, why);
        if (!why.empty())
            return false;
        if (!pointsRead || index + 1 != m_words.size()) {
            why = "usage: drag X1 Y1 X2 Y2 SECONDS (a point may be @NODE)";
            return false;
        }
        return nonNegativeSeconds(index, why);
    }

    bool key(std::string& why) {
        m_command.kind = CommandKind::KeyBack;
        // The word count is tested first because m_words[1] may not exist. The message below
        // replaces the usage text in both cases.
        if (arity(1, "key back", why) && m_words[1] == "back")
            return true;
        why = "only 'key back' is known";
        return false;
    }

    bool bare(CommandKind kind, std::string& why) {
        m_command.kind = kind;
        return arity(0, m_words[0].c_str(), why);
    }

    bool fileName(CommandKind kind, std::string& why) {
        m_command.kind = kind;
        // Kept in a variable because arity() takes a plain pointer, which has to stay valid during
        // the call.
        const std::string usage = m_words[0] + " NAME";
        if (!arity(1, usage.c_str(), why))
            return false;
        if (!isPlainName(m_words[1])) {
            why = "the name may hold letters, digits, '_', '-' and '.' only";
            return false;
        }
        m_command.name = m_words[1];
        return true;
    }

    bool setting(std::string& why) {
        m_command.kind = CommandKind::Setting;
        if (!arity(2, "setting KEY true|false", why))
            return false;
        std::string known;
        if (!isSettingKey(m_words[1], known)) {
            why = "unknown setting '" + m_words[1] + "' (known: " + known + ")";
            return false;
        }
        if (m_words[2] != "true" && m_words[2] != "false") {
            why = "a setting is true or false";
            return false;
        }
        m_command.name = m_words[1];
        m_command.value = m_words[2];
        return true;
    }

    std::vector<std::string> m_words;
    ScriptCommand m_command;
};

// expect PATH OP VALUE, where VALUE is the rest of the line (quotes around it are dropped).
bool parseExpect(const std::string& text, int line, ScriptCommand& command, std::string& why) {
    command = ScriptCommand{};
    command.kind = CommandKind::Expect;
    command.line = line;
    command.source = text;
    std::istringstream in(text);
    std::string verb, op;
    in >> verb >> command.name >> op;
    std::string value;
    // Takes the rest of the line and not one word, so a value may hold spaces.
    std::getline(in, value);
    value = trim(value);
    // Tested before the quotes are dropped, so that == "" is a valid comparison with empty text
    // while a missing value is an error.
    if (command.name.empty() || op.empty() || value.empty()) {
        why = "usage: expect PATH OP VALUE";
        return false;
    }
    // Trimming came first, so spaces inside the quotes are kept. The size test stops a lone '"'
    // from counting as both the opening and the closing quote.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    command.value = value;
    for (const OpName& known : kOps) {
        if (op == known.text) {
            command.op = known.op;
            return true;
        }
    }
    why = "unknown operator '" + op + "'";
    return false;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands,
                 ScriptError& error) {
    // Parsing stops at the first bad line; `commands` then holds the lines before it, so callers
    // must look at the result before playing them.
    commands.clear();
    std::istringstream in(text);
    std::string raw;
    // Blank lines and comments are counted too, so the numbers in messages match the file.
    for (int line = 1; std::getline(in, raw); ++line) {
        // The words are read as C strings further on: a NUL would cut them short unseen.
        if (raw.find('\0') != std::string::npos) {
            error = {line, "a NUL byte in the line"};
            return false;
        }
        // The cut comes before any parsing, so a '#' starts a comment even inside a quoted value.
        const std::string content = trim(raw.substr(0, raw.find('#')));
        if (content.empty())
            continue;
        std::string why;
        // An expect needs the raw text of its value; cutting the line into words would lose the
        // spacing.
        if (words(content)[0] == "expect") {
            ScriptCommand command;
            if (!parseExpect(content, line, command, why)) {
                error = {line, why};
                return false;
            }
            commands.push_back(command);
            continue;
        }
        LineParser parser(content, line);
        if (!parser.parse(why)) {
            error = {line, why};
            return false;
        }
        commands.push_back(parser.command());
    }
    return true;
}

bool readScriptFile(const std::string& path, std::vector<ScriptCommand>& commands,
                    std::string& problem) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // Checked first, so that a wrong path is reported as such and not taken for an empty script,
    // which is valid and has no commands.
    if (!files->isFileExist(path)) {
        problem = "the script " + path + " is not a readable file";
        return false;
    }
    ScriptError error;
    if (parseScript(files->getString(path), commands, error))
        return true;
    // Reads like "tour.txt:7: bad seconds 'x'", with the path, the line and the reason.
    problem = path + ":" + std::to_string(error.line) + ": " + error.message;
    return false;
}
