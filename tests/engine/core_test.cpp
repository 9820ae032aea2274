// Core services: the log, clocks, the random generator, file lookup and stored settings.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/UserSettings.h"
#include "support/KilledWrite.h"
#include "support/LogCapture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

using eng::test::LogCapture;

// A fresh, empty folder for one test; named after the running test so that tests run in
// parallel processes never share one.
fs::path freshFolder(const std::string& name) {
    // The suite and test name become part of the path, so this works only while a test runs, SetUp
    // and TearDown included: outside one, current_test_info() is null. The test
    // LongLinesAreWrittenWhole, for instance, would get the folder
    // LogTest.LongLinesAreWrittenWhole, with `name` below it.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(SALON_TEST_OUTPUT_DIR) / "core" /
                            (std::string(test->test_suite_name()) + "." + test->name()) / name;
    // Old content goes first, because several tests compare the full list of names in their folder
    // and would trip over files of an earlier run. A second call with the same name in one test
    // therefore wipes what the first call's folder held.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Parent folders are made on demand, so a caller can name "root/a/x.txt" in an empty folder. An
// existing file is replaced. The stream is a temporary that closes at the end of its statement, so
// the text can be read back as soon as this returns.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, just like an
// empty file, so comparing with "" does not prove that the file exists.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The iterator promises no order, so a caller that expects more than one name sorts the result
// first. Subfolders and links are listed as well, which lets a test prove that nothing unexpected
// was left behind.
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// ---- Log ----

TEST(LogTest, TaggedLinesCarryLevelLetterAndTag) {
    // The expected text is the level's letter, a slash, the tag, a colon and the filled pattern:
    // "n=%d" with 7 becomes "n=7". Debug and Info are below the default threshold, yet the capture
    // must still receive them.
    const std::pair<LogLevel, const char*> cases[] = {{LogLevel::Debug, "D/main: n=7"},
                                                      {LogLevel::Info, "I/main: n=7"},
                                                      {LogLevel::Warn, "W/main: n=7"},
                                                      {LogLevel::Error, "E/main: n=7"}};
    for (const auto& [level, expected] : cases) {
        LogCapture capture;
        logTagged(level, "main", "n=%d", 7);
        EXPECT_EQ(capture.lines(), std::vector<std::string>{expected});
    }
}

// Standard error shows the lines at or above the threshold (warnings and errors unless told
// otherwise); the file and the hook get every line at every threshold.
TEST(LogTest, ThresholdFiltersStandardErrorOnly) {
    // The default has to be checked before the loop below sets thresholds of its own. Info lies
    // below Warn, so of the two lines only "warn" may come out, without a level letter because it
    // is not a tagged line.
    testing::internal::CaptureStderr();
    logInfo("info");
    logWarn("warn");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warn\n") << "the default";
    const struct {
        LogLevel threshold;
        const char* shown;
    } cases[] = {
        {LogLevel::Debug, "debug\ninfo\nwarn\nerror\nI/main: tagged\n"},
        {LogLevel::Info, "info\nwarn\nerror\nI/main: tagged\n"},
        {LogLevel::Warn, "warn\nerror\n"},
        {LogLevel::Error, "error\n"},
    };
    // The tagged line is logged at Info, so on standard error it disappears together with "info"
    // once the threshold reaches Warn. The file and the hook are compared with this full text in
    // every round.
    const std::string every = "debug\ninfo\nwarn\nerror\nI/main: tagged\n";
    const fs::path path = freshFolder("levels") / "run.log";
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.threshold));
        setLogThreshold(c.threshold);
        // Each round starts without the file, so the comparison below sees this round's five lines
        // whether opening appends or truncates.
        fs::remove(path);
        EXPECT_TRUE(setLogFile(path.string()));
        LogCapture capture;
        // Only one capture of standard error can be active at a time, so each round must end its
        // own with GetCapturedStderr before the next one starts.
        testing::internal::CaptureStderr();
        logDebug("debug");
        logInfo("info");
        logWarn("warn");
        logError("error");
        logTagged(LogLevel::Info, "main", "tagged");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown);
        // An empty name ends logging to the file. It comes before readText so that the file is
        // complete when it is read.
        EXPECT_TRUE(setLogFile(""));
        EXPECT_EQ(readText(path), every);
        EXPECT_EQ(capture.text(), every);
    }
    // The threshold outlives the test, so the default goes back in for the tests that run later in
    // this process.
    setLogThreshold(LogLevel::Warn);
}

// A report makes two lines: the message, then the file name without its folders, the function and
// the line number. "engine/src/core/Thing.cpp" is cut to "Thing.cpp", and a name without a slash
// stays as it is. The assertion that holds adds nothing, so four lines are expected.
TEST(LogTest, ReportAssertWritesMessageThenPosition) {
    LogCapture capture;
    reportAssert("count >= 0", "engine/src/core/Thing.cpp", "update", 42);
    reportAssert("bare", "Thing.cpp", "draw", 7);
    ENG_ASSERT(1 + 1 == 2, "never reported");
    const std::vector<std::string> expected = {
        "Assert failed: count >= 0", "Thing.cpp function:update line:42", "Assert failed: bare",
        "Thing.cpp function:draw line:7"};
    EXPECT_EQ(capture.lines(), expected);
}

TEST(LogTest, LongLinesAreWrittenWhole) {
    LogCapture capture;
    const std::string text(5000, 'x');
    logWarn("<%s>", text.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "<" + text + ">");
}

// The second pattern fills to 302 characters, so the result's size has to follow the filled text.
TEST(LogTest, FormatFillsThePatternWithoutALengthLimit) {
    EXPECT_EQ(eng::format("model%d_%s", 2, "hair"), "model2_hair");
    const std::string text(300, 'x');
    EXPECT_EQ(eng::format("<%s>", text.c_str()), "<" + text + ">");
}

// The hook logs a line of its own. If that line were handed to the hook again, the hook would call
// itself without end; the count of 1 shows that only the outer line reached it.
TEST(LogTest, HookThatLogsDoesNotRecurse) {
    int calls = 0;
    setLogHook([&calls](const std::string&) {
        ++calls;
        logWarn("from the hook");
    });
    logWarn("outer");
    // The hook refers to the local `calls`, so it must be taken out before this function returns;
    // a later log line would otherwise write to a variable that is gone.
    setLogHook({});
    EXPECT_EQ(calls, 1);
}

// Every thread and number pair gives a different text, so lost, doubled and mixed lines can all be
// told apart in the file afterwards.
TEST(LogTest, FileGetsWholeLinesFromSeveralThreads) {
    const fs::path path = freshFolder("log") / "run.log";
    ASSERT_TRUE(setLogFile(path.string()));
    constexpr int kThreads = 4;
    constexpr int kLinesPerThread = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop changes `t` while earlier
        // threads may still be using theirs.
        threads.emplace_back([t] {
            for (int n = 0; n < kLinesPerThread; ++n)
                logDebug("thread %d line %d", t, n);
        });
    }
    // All writers must be finished before the file is closed; otherwise some of their lines could
    // come too late to be stored and the count would fall short.
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(setLogFile(""));
    // Logged after closing, this text must not turn up in the file, where it would fail the
    // pattern below.
    logWarn("after the file was closed");

    std::ifstream in(path);
    const std::regex wholeLine("thread [0-9]+ line [0-9]+");
    std::set<std::string> seen;
    for (std::string line; std::getline(in, line);) {
        // regex_match needs the whole line to fit, so two lines run together, or one cut in half
        // at the wrong place, are reported with their text.
        EXPECT_TRUE(std::regex_match(line, wholeLine)) << line;
        seen.insert(line);
    }
    // The set drops duplicates, so 4 threads with 50 lines each must leave exactly 200 different
    // lines. A missing line or one replaced by a repeat makes it smaller.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLinesPerThread));
}

TEST(LogTest, UnopenableFileIsReported) {
    LogCapture capture;
    // freshFolder makes "log-missing" but not the folder inside it, so the open must fail.
    // setLogFile is expected to return false and say so in one line.
    const fs::path path = freshFolder("log-missing") / "no-such-folder" / "run.log";
    EXPECT_FALSE(setLogFile(path.string()));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("cannot open log file"), std::string::npos);
}

// ---- Clock ----

TEST(CoreClockTest, VirtualClockMovesOnlyWhenAdvanced) {
    {
        // The object's lifetime decides which clock is in use: Clock::now() follows it from here
        // until the block ends. The inner block exists so that the check after it sees the system
        // clock again.
        VirtualClock clock({100, 250000});
        EXPECT_EQ(Clock::now().seconds, 100);
        EXPECT_EQ(Clock::now().microseconds, 250000);
        clock.advance(0.5);
        EXPECT_EQ(Clock::now().microseconds, 750000);
        clock.advance(0.5);  // carries into the seconds
        // 750000 plus 500000 microseconds is 1250000, which becomes one more second and 250000
        // left over.
        EXPECT_EQ(Clock::now().seconds, 101);
        EXPECT_EQ(Clock::now().microseconds, 250000);
        // The two steps are 0.4 and 0.6 microseconds, either side of a half. Cutting off each
        // step's fraction would leave the time at 250000 both times, so the pair shows that a step
        // is rounded to the nearest microsecond.
        clock.advance(0.0000004);  // rounds to nothing
        EXPECT_EQ(Clock::now().microseconds, 250000);
        clock.advance(0.0000006);  // rounds to one microsecond
        EXPECT_EQ(Clock::now().microseconds, 250001);
    }
    // Gone: the system clock is back.
    EXPECT_NEAR(static_cast<double>(Clock::now().seconds), static_cast<double>(std::time(nullptr)),
                2.0);
}

TEST(CoreClockTest, SetSourceReplacesAndEmptyRestores) {
    Clock::setSource([] { return TimeValue{7, 500000}; });
    EXPECT_EQ(Clock::now().seconds, 7);
    EXPECT_EQ(Clock::now().microseconds, 500000);
    // An empty function brings the system clock back, and without this call later tests would see
    // a frozen time. The bound below is far above the fixed source's 7 and below any present-day
    // count of seconds since 1970.
    Clock::setSource({});
    EXPECT_GT(Clock::now().seconds, 1000000000);
}

// ---- Random ----

TEST(RandomTest, MatchesTheSystemGenerator) {
    for (uint32_t seed : {0u, 1u, 20240607u, 0xFFFFFFFFu}) {
        // The system generator uses only the low 32 bits of its seed, so the cast to long gives
        // the same sequence for 0xFFFFFFFF whatever the width of long.
        srand48(static_cast<long>(seed));
        RandomStream stream(seed);
        // Doubles and integers are drawn in turn because drand48 and lrand48 step the same 48-bit
        // state. A helper that took one step too many or too few would make the following draws
        // differ, so the equality is exact and stops at the first mismatch.
        for (int i = 0; i < 200; ++i) {
            ASSERT_EQ(stream.nextDouble(), drand48()) << "seed " << seed << " draw " << i;
            ASSERT_EQ(stream.nextInt(), lrand48()) << "seed " << seed << " draw " << i;
        }
    }
}

// A stream of its own draws the shared sequence without moving the shared generator.
TEST(RandomTest, OwnStreamLeavesTheSharedSequenceAlone) {
    Random::seed(42);
    const int32_t sharedFirst = Random::nextInt();
    const float sharedSecond = Random::minus1To1();
    // Seeding again rewinds the shared generator. The own stream then draws twice before the
    // shared one is asked; if the two had a common state, the shared draws would begin with the
    // third value and not match.
    Random::seed(42);
    RandomStream own(42);
    EXPECT_EQ(own.nextInt(), sharedFirst);
    EXPECT_EQ(own.minus1To1(), sharedSecond);
    EXPECT_EQ(Random::nextInt(), sharedFirst);
    EXPECT_EQ(Random::minus1To1(), sharedSecond);
}

TEST(RandomTest, RangeIntStaysInsideInclusiveBounds) {
    struct Case {
        int low, high;
        // Set where the range is so small that 2000 draws are expected to hit every value; the
        // widest such case, 4 to 9, has six. The draws come from a fixed seed, so the outcome is
        // the same in each run.
        bool expectEveryValue;
    };
    // The rows cover a plain range, one across zero, a single value, the full width of int, and
    // bounds given the wrong way round.
    const Case cases[] = {
        {3, 5, true}, {-2, 2, true}, {7, 7, true}, {INT_MIN, INT_MAX, false}, {9, 4, true}};
    RandomStream stream(99);
    for (const Case& c : cases) {
        LogCapture capture;
        // The bounds are put in order for the checks only; rangeInt still receives them as the row
        // gives them, so 9 and 4 arrive reversed and must yield values from 4 to 9.
        const int low = std::min(c.low, c.high);
        const int high = std::max(c.low, c.high);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = stream.rangeInt(c.low, c.high);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            seen.insert(value);
        }
        // For INT_MIN to INT_MAX the expression below would overflow int, so the flag also keeps
        // it from being evaluated there.
        if (c.expectEveryValue) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(high - low + 1));
        }
        // Reversed bounds still work but are reported.
        EXPECT_EQ(capture.lines().empty(), c.low <= c.high);
    }
}

TEST(RandomTest, FloatHelpersStayInTheirRanges) {
    RandomStream stream(5);
    // Guards against a helper that never goes below zero: such values would pass both bounds
    // checks in the loop.
    bool sawNegative = false;
    for (int i = 0; i < 10000; ++i) {
        const float signedValue = stream.minus1To1();
        ASSERT_GE(signedValue, -1.f);
        // The upper bound is excluded. This matters for float, since a double just below 1 can
        // round up to exactly 1 when it is narrowed.
        ASSERT_LT(signedValue, 1.f);
        sawNegative = sawNegative || signedValue < 0.f;
        const float unitValue = stream.zeroTo1();
        ASSERT_GE(unitValue, 0.f);
        ASSERT_LT(unitValue, 1.f);
    }
    EXPECT_TRUE(sawNegative);
}

// ---- FileUtils ----

// Restores the shared lookup state after each test and builds a small content tree:
//   root/x.txt root/z.txt root/a/x.txt root/b/x.txt root/b/y.txt outside/w.txt outside/x.txt
class FileUtilsTest : public ::testing::Test {
protected:
    // FileUtils is one shared object, so its three settings are read before anything is changed;
    // TearDown could not put them back otherwise.
    void SetUp() override {
        FileUtils* files = FileUtils::getInstance();
        m_savedRoot = files->getResourceRoot();
        m_savedSearchPaths = files->getSearchPaths();
        m_savedWritablePath = files->getWritablePath();

        m_folder = freshFolder("files");
        // Each file holds its own relative path as text. Four of them are called x.txt, and the
        // text read back tells which one a lookup chose.
        for (const char* name : {"root/x.txt", "root/z.txt", "root/a/x.txt", "root/b/x.txt",
                                 "root/b/y.txt", "outside/w.txt", "outside/x.txt"}) {
            writeText(m_folder / name, name);
        }
        files->setResourceRoot((m_folder / "root").string());
        // "a" and "b" are relative to the resource root, while the last entry is absolute and lies
        // outside it. The order is the order of the search.
        files->setSearchPaths({"a", "b", (m_folder / "outside").string()});
    }
    // Runs even when the test body stopped at a failed ASSERT, so one failing test does not leave
    // its folders set for the next.
    void TearDown() override {
        FileUtils* files = FileUtils::getInstance();
        files->setResourceRoot(m_savedRoot);
        files->setSearchPaths(m_savedSearchPaths);
        files->setWritablePath(m_savedWritablePath);
    }

    fs::path m_folder;

private:
    std::string m_savedRoot;
    std::vector<std::string> m_savedSearchPaths;
    std::string m_savedWritablePath;
};

TEST_F(FileUtilsTest, LooksUpSearchPathsInOrderThenTheRoot) {
    struct Case {
        std::string name;
        std::string expectedContent;  // empty: not found
    };
    // x.txt exists in every search path and the first, "a", wins; y.txt is missing there and comes
    // from "b"; z.txt lies only in the root, which is tried last. An absolute path goes straight
    // to its file, so root/b/x.txt is found although "a" has an x.txt too.
    const Case cases[] = {
        {"x.txt", "root/a/x.txt"},
        {"y.txt", "root/b/y.txt"},
        {"w.txt", "outside/w.txt"},
        {"z.txt", "root/z.txt"},
        {(m_folder / "root/b/x.txt").string(), "root/b/x.txt"},
        {"missing.txt", ""},
        {(m_folder / "root/missing.txt").string(), ""},
        {"", ""},
    };
    FileUtils* files = FileUtils::getInstance();
    for (const Case& c : cases) {
        LogCapture capture;
        const std::string fullPath = files->fullPathForFilename(c.name);
        // A failed lookup gives an empty path and no log line, also for the empty name. Reading a
        // missing file, by contrast, is logged, as the test of getData shows.
        if (c.expectedContent.empty()) {
            EXPECT_EQ(fullPath, "") << c.name;
            EXPECT_FALSE(files->isFileExist(c.name));
        } else {
            EXPECT_EQ(readText(fullPath), c.expectedContent) << c.name;
            // A resolved path must name the same file when looked up again.
            EXPECT_EQ(files->getString(fullPath), c.expectedContent) << c.name;
            EXPECT_TRUE(files->isFileExist(c.name));
        }
        EXPECT_TRUE(capture.lines().empty()) << c.name;
    }
    // SetUp gave the folders without a slash at the end, so the slash seen here was added when
    // they were set.
    for (const std::string& folder : files->getSearchPaths())
        EXPECT_EQ(folder.back(), '/');
}

TEST_F(FileUtilsTest, RelativeRootResolvesAgainstTheWorkingDirectory) {
    FileUtils* files = FileUtils::getInstance();
    const fs::path previous = fs::current_path();
    // The root is set while the working directory is the test's folder, and the lookups run after
    // it has changed back. They can succeed only if the relative root was resolved at the moment
    // it was set.
    fs::current_path(m_folder);
    files->setResourceRoot("root");
    files->setSearchPaths({"b"});
    // The working directory belongs to the whole process, so it is restored before the first
    // check.
    fs::current_path(previous);
    EXPECT_EQ(files->getString("x.txt"), "root/b/x.txt");
    EXPECT_EQ(files->getString(files->fullPathForFilename("z.txt")), "root/z.txt");
}

TEST_F(FileUtilsTest, GetDataReportsUnreadableFiles) {
    FileUtils* files = FileUtils::getInstance();
    LogCapture capture;
    // The empty result is the same for a missing file and for an empty one; the log line makes the
    // difference. It quotes the name as the caller gave it, not a resolved path.
    EXPECT_TRUE(files->getData("missing.txt").empty());
    EXPECT_TRUE(files->getData("a").empty());  // a folder, not a file
    const std::vector<std::string> expected = {"FileUtils: cannot read missing.txt",
                                               "FileUtils: cannot read a"};
    EXPECT_EQ(capture.lines(), expected);
    // Folders are looked up by name too, and a file that is found does not count as a folder.
    EXPECT_TRUE(files->isDirectoryExist("a"));
    EXPECT_FALSE(files->isDirectoryExist("x.txt"));
}

TEST_F(FileUtilsTest, ListFilesNamesRegularFilesSorted) {
    // The names are created out of order, and a subfolder is added below, so the expected list
    // proves both the sorting and the leaving out of folders. "list" lies in root/b and is reached
    // through the search path "b".
    for (const char* name : {"c.png", "a.png", "b.txt"})
        writeText(m_folder / "root/b/list" / name, "");
    fs::create_directories(m_folder / "root/b/list/sub");
    FileUtils* files = FileUtils::getInstance();
    EXPECT_EQ(files->listFiles("list"), (std::vector<std::string>{"a.png", "b.txt", "c.png"}));
    // A folder that does not exist and a name that belongs to a file both give an empty list.
    EXPECT_TRUE(files->listFiles("no-such-folder").empty());
    EXPECT_TRUE(files->listFiles("x.txt").empty());
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlash) {
    FileUtils* files = FileUtils::getInstance();
    // The slash is added when it is missing and not doubled when it is there, so "saves" and
    // "saves/" come out alike and a file name can be appended directly.
    files->setWritablePath("saves");
    EXPECT_EQ(files->getWritablePath(), "saves/");
    files->setWritablePath("saves/");
    EXPECT_EQ(files->getWritablePath(), "saves/");
}

TEST_F(FileUtilsTest, WriteFileAtomicallyReplacesAndLeavesNoTemporaryFile) {
    const fs::path folder = freshFolder("atomic");
    const std::string path = (folder / "out.bin").string();
    // The length is passed separately and leaves out the terminating null. The second write is
    // longer than the first and has to replace the whole content.
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "first", 5));
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "second", 6));
    EXPECT_EQ(readText(path), "second");
    // Null data is allowed together with length 0 and makes an empty file.
    ASSERT_TRUE(FileUtils::writeFileAtomically((folder / "empty.bin").string(), nullptr, 0));
    EXPECT_EQ(fs::file_size(folder / "empty.bin"), 0u);
    // A temporary file left in the folder would show up here as a third name.
    auto names = entriesOf(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"empty.bin", "out.bin"}));
}

TEST_F(FileUtilsTest, WriteFileAtomicallyFailsCleanly) {
    const fs::path folder = freshFolder("atomic-fail");
    // The rename fails onto a folder that has content; the temporary file must go.
    writeText(folder / "taken/inside.txt", "keep");
    // The first target lies in a folder that does not exist and must not be created by the call;
    // the second is a folder that holds a file. Both are refused with a single log line.
    const std::string targets[] = {(folder / "missing-folder/out.bin").string(),
                                   (folder / "taken").string()};
    for (const std::string& target : targets) {
        LogCapture capture;
        EXPECT_FALSE(FileUtils::writeFileAtomically(target, "data", 4)) << target;
        ASSERT_EQ(capture.lines().size(), 1u) << target;
        EXPECT_NE(capture.lines()[0].find("FileUtils: cannot write"), std::string::npos);
    }
    // The list has one name, so neither a temporary file nor "missing-folder" appeared beside
    // "taken".
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"taken"});
    EXPECT_EQ(readText(folder / "taken/inside.txt"), "keep");
}

// A link, a chain of links and a link to a file not made yet: the file at the end is written
// and every link stays as it was.
TEST_F(FileUtilsTest, WriteFileAtomicallyWritesWhatALinkNames) {
    const fs::path folder = freshFolder("links");
    writeText(folder / "real/settings.json", "old");
    fs::create_directories(folder / "elsewhere");
    // `links` are created in the order listed, and `written` is the file, relative to the folder,
    // that must hold the new text. Relative links are resolved from the folder they lie in, so
    // "real/settings.json" works without a full path.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // (link, what it names)
        const char* written;
    } cases[] = {
        {"absolute link",
         {{"a.json", (folder / "real/settings.json").string()}},
         "real/settings.json"},
        {"relative link", {{"b.json", "real/settings.json"}}, "real/settings.json"},
        {"link to a link",
         {{"c2.json", "real/settings.json"}, {"c.json", "c2.json"}},
         "real/settings.json"},
        {"link to a file not made yet", {{"d.json", "elsewhere/new.json"}}, "elsewhere/new.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is reset for each case; otherwise "new" from the case before would let this one
        // pass without any write.
        writeText(folder / "real/settings.json", "old");
        for (const auto& [link, named] : c.links)
            fs::create_symlink(named, folder / link);
        // The last link listed is the one written through. In the chain that is c.json, which
        // names c2.json, which names the real file.
        const fs::path written = folder / c.links.back().first;
        ASSERT_TRUE(FileUtils::writeFileAtomically(written.string(), "new", 3));
        EXPECT_EQ(readText(folder / c.written), "new");
        // Renaming a temporary onto the link itself would turn it into a regular file. Its target
        // text is compared as well, so a relative link must stay relative.
        for (const auto& [link, named] : c.links) {
            ASSERT_TRUE(fs::is_symlink(folder / link)) << link;
            EXPECT_EQ(fs::read_symlink(folder / link).string(), named);
        }
        // The folder of the real file is checked too, since a temporary made beside it would stay
        // behind there.
        EXPECT_EQ(entriesOf(folder / "real"), std::vector<std::string>{"settings.json"});
    }
    // Links that name each other lead to no file: refused, both stay.
    fs::create_symlink("loop2", folder / "loop1");
    fs::create_symlink("loop1", folder / "loop2");
    LogCapture capture;
    // Following loop1 leads to loop2 and back again, so the search for the real file has to give
    // up instead of going round for ever.
    EXPECT_FALSE(FileUtils::writeFileAtomically((folder / "loop1").string(), "new", 3));
    EXPECT_TRUE(capture.contains("cannot write")) << capture.text();
    EXPECT_TRUE(fs::is_symlink(folder / "loop1"));
    EXPECT_TRUE(fs::is_symlink(folder / "loop2"));
}

// What stands at the path and is not a regular file is kept exactly as it was.
void expectWriteRefusedAndKept(const fs::path& folder, const fs::path& path, fs::file_type type,
                               const std::string& kind) {
    // A failed ASSERT in here leaves only this helper; the calling test goes on after it.
    LogCapture capture;
    EXPECT_FALSE(FileUtils::writeFileAtomically(path.string(), "data", 4));
    ASSERT_EQ(capture.lines().size(), 1u) << capture.text();
    EXPECT_NE(capture.lines()[0].find("cannot write " + path.string() + ": it is " + kind),
              std::string::npos)
        << capture.text();
    // symlink_status looks at the entry itself and does not follow a link, so it would notice if
    // the node had been replaced.
    EXPECT_EQ(fs::symlink_status(path).type(), type);
    // The caller must pass a folder that holds nothing but `path`; any other name counts as a
    // leftover.
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{path.filename().string()});
}

TEST_F(FileUtilsTest, WriteFileAtomicallyRefusesAFifoAndAFolder) {
    const fs::path fifoFolder = freshFolder("fifo");
    // Opening a FIFO for writing normally waits until somebody reads from it, so the kind of file
    // has to be found out before any such open.
    ASSERT_EQ(mkfifo((fifoFolder / "settings.json").c_str(), 0600), 0);
    expectWriteRefusedAndKept(fifoFolder, fifoFolder / "settings.json", fs::file_type::fifo,
                              "a FIFO");
    const fs::path folder = freshFolder("folder");
    // Here the folder in the file's place is empty, unlike the filled one in the failure test; it
    // is refused as well.
    fs::create_directories(folder / "settings.json");
    expectWriteRefusedAndKept(folder, folder / "settings.json", fs::file_type::directory,
                              "a folder");
}

// A device node like the system's null device, made in the test's own folder.
TEST_F(FileUtilsTest, WriteFileAtomicallyRefusesADeviceNode) {
    const fs::path folder = freshFolder("device");
    const fs::path node = folder / "null";
    // Making device nodes usually needs special rights. Where they are missing the test is skipped
    // and shows the system's reason, rather than failing.
    if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here: " << std::strerror(errno);
    expectWriteRefusedAndKept(folder, node, fs::file_type::character, "a device");
    // Reached through a link, the device is refused all the same.
    fs::create_symlink("null", folder / "link");
    EXPECT_FALSE(FileUtils::writeFileAtomically((folder / "link").string(), "data", 4));
    // status follows the link, so it reports the type of the node behind it: still a character
    // device, not a regular file.
    EXPECT_EQ(fs::status(folder / "link").type(), fs::file_type::character);
}

TEST_F(FileUtilsTest, WriteFileAtomicallySavesANameOfTheLongestLegalLength) {
    const fs::path folder = freshFolder("long-name");
    // 251 letters and the four characters of ".jpg" make 255, the longest name common file systems
    // accept. A temporary named by adding something to this name would be too long to create.
    const std::string name = std::string(251, 'n') + ".jpg";
    ASSERT_EQ(name.size(), 255u);
    ASSERT_TRUE(FileUtils::writeFileAtomically((folder / name).string(), "first", 5));
    ASSERT_TRUE(FileUtils::writeFileAtomically((folder / name).string(), "second", 6));
    EXPECT_EQ(readText(folder / name), "second");
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{name});
}

TEST_F(FileUtilsTest, WriteFileAtomicallyKeepsThePermissionsOfTheFileItReplaces) {
    const fs::path path = freshFolder("mode") / "settings.json";
    writeText(path, "old");
    // Reading and writing for the owner only is usually narrower than what a new file gets, so a
    // replacement that kept its default mode would be noticed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(FileUtils::writeFileAtomically(path.string(), "new", 3));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// The child is killed while its temporary is open: the old file is whole, and the temporary,
// hidden and not named like a picture, is removed by the sweep, which keeps everything else.
TEST_F(FileUtilsTest, AWriteKilledPartWayKeepsTheOldFileAndItsTemporaryIsSwept) {
    const fs::path folder = freshFolder("killed");
    const fs::path path = folder / "photo.jpg";
    writeText(path, "old");
    // The helper gives the path of the temporary that the killed child left, or an empty string if
    // the child was not caught in time.
    const std::string leftover = test::killDuringWrite(path.string());
    ASSERT_FALSE(leftover.empty()) << "the child was not caught part-way";
    EXPECT_EQ(readText(path), "old");
    const std::string name = fs::path(leftover).filename().string();
    EXPECT_EQ(name.front(), '.');
    EXPECT_NE(fs::path(name).extension(), ".jpg");

    // The same name made by a process that runs (this one), and names that only look alike.
    const std::string pid = std::to_string(getpid());
    // Keeps the leftover's name up to and including its first dash. The look-alikes below are
    // built from it by adding a process number and a counter in that form, or something that
    // breaks the form.
    const std::string dead = name.substr(0, name.find('-') + 1);
    // In order: a temporary of this running process, one without a number for the process, one
    // without the second dash, and the leftover's own name with something added. The last two are
    // ordinary files, one of them the target.
    const std::vector<std::string> kept = {
        dead + pid + "-1", dead + "x-1", dead + "12", name + ".jpg", "notes.txt", "photo.jpg",
    };
    // photo.jpg exists already and must keep its "old" text, which is checked at the end.
    for (const std::string& other : kept) {
        if (other != "photo.jpg")
            writeText(folder / other, "keep");
    }
    LogCapture capture;
    // The target's path is passed, and the folder around it is swept. One temporary belongs to a
    // dead process, so one log line is expected.
    FileUtils::removeStaleTemporaries(path.string());
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(capture.lines().size(), 1u) << capture.text();
    auto names = entriesOf(folder);
    std::sort(names.begin(), names.end());
    auto expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(readText(path), "old");
}

// ---- UserSettings ----

class UserSettingsTest : public ::testing::Test {
protected:
    // The settings are one shared object, so the path in use is remembered first. The new folder
    // is empty, so m_path names a file that does not exist until a test writes it.
    void SetUp() override {
        m_savedPath = UserSettings::getInstance()->getPath();
        m_path = freshFolder("settings") / "UserSettings.json";
    }
    // Loading the earlier path drops the test's values and points later writes away from its
    // folder.
    void TearDown() override { UserSettings::getInstance()->load(m_savedPath); }

    fs::path m_path;

private:
    std::string m_savedPath;
};

TEST_F(UserSettingsTest, ValuesSurviveAReload) {
    UserSettings* settings = UserSettings::getInstance();
    {
        // The block limits the capture to the load, which must stay silent because a missing file
        // is a normal first start.
        LogCapture capture;
        settings->load(m_path.string());  // missing: silent
        EXPECT_TRUE(capture.lines().empty());
    }
    EXPECT_TRUE(settings->getBool("AllAudio", true));
    // Each setter stores at once: the file is parsed below without a call to flush. False is the
    // opposite of the default used in the reads, so a lost value cannot pass for a stored one.
    settings->setBool("AllAudio", false);
    settings->setInt("Level", -3);
    settings->setString("Name", "Ana");

    const nlohmann::json written = nlohmann::json::parse(readText(m_path));
    EXPECT_EQ(written["format"], "salon-settings");
    EXPECT_EQ(written["version"], 1);
    EXPECT_EQ(written["values"],
              (nlohmann::json{{"AllAudio", false}, {"Level", -3}, {"Name", "Ana"}}));

    // Loading again takes the values from the file, which shows that they do not merely survive in
    // memory.
    settings->load(m_path.string());
    EXPECT_FALSE(settings->getBool("AllAudio", true));
    EXPECT_EQ(settings->getInt("Level", 0), -3);
    EXPECT_EQ(settings->getString("Name", ""), "Ana");
}

TEST_F(UserSettingsTest, UnreadableFilesReadAsDefaults) {
    // The rows are an empty file, broken JSON, an array at the top, a foreign format name, version
    // 2, no version, and values that are not an object.
    const char* contents[] = {
        "",
        "{not json",
        "[]",
        R"({"format":"other","version":1,"values":{"A":true}})",
        R"({"format":"salon-settings","version":2,"values":{"A":true}})",
        R"({"format":"salon-settings","values":{"A":true}})",
        R"({"format":"salon-settings","version":1,"values":[true]})",
    };
    UserSettings* settings = UserSettings::getInstance();
    for (const char* content : contents) {
        writeText(m_path, content);
        LogCapture capture;
        settings->load(m_path.string());
        // Several rows hold A as true, so a loader that went on after a wrong header would return
        // true here.
        EXPECT_FALSE(settings->getBool("A", false)) << content;
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"UserSettings: " + m_path.string() +
                                                            " unreadable, using defaults"})
            << content;
    }
}

TEST_F(UserSettingsTest, OtherTypesReadAsTheDefault) {
    // The two literals are joined into one JSON text. The stored number 5 must read neither as
    // true nor as a string; a getter gives its caller's default unless the stored type fits.
    writeText(m_path, R"({"format":"salon-settings","version":1,"values":)"
                      R"({"Count":5,"Name":"x","On":true,"Ratio":1.5,"Huge":3000000000}})");
    UserSettings* settings = UserSettings::getInstance();
    LogCapture capture;
    settings->load(m_path.string());
    EXPECT_EQ(settings->getInt("Count", 0), 5);
    EXPECT_TRUE(settings->getBool("Count", true));
    EXPECT_EQ(settings->getString("Count", "d"), "d");
    EXPECT_EQ(settings->getInt("Name", -1), -1);
    EXPECT_EQ(settings->getInt("On", 9), 9);
    EXPECT_EQ(settings->getInt("Ratio", 7), 7);
    // 3000000000 is above the largest 32-bit int, 2147483647, so it counts as unusable and is not
    // cut down to fit.
    EXPECT_EQ(settings->getInt("Huge", 7), 7);
    EXPECT_EQ(capture.lines().size(), 2u);  // Ratio and Huge are ignored with a note
}

TEST_F(UserSettingsTest, FailedFlushIsReportedCountedAndKeepsValues) {
    UserSettings* settings = UserSettings::getInstance();
    // A missing file counts as loaded even if its folder is missing too. The trouble shows only
    // when something is written.
    EXPECT_TRUE(
        settings->load((m_path.parent_path() / "missing-folder/UserSettings.json").string()));
    // The count may already hold failures from before this test, so only the difference is
    // checked.
    const int failedBefore = settings->getFailedWrites();
    LogCapture capture;
    // The setter tries to write and fails once, and flush below fails a second time, which makes
    // the 2. The value itself stays readable from memory.
    settings->setBool("AllAudio", false);
    EXPECT_FALSE(settings->getBool("AllAudio", true));
    EXPECT_FALSE(settings->flush());
    EXPECT_FALSE(capture.lines().empty());
    EXPECT_EQ(settings->getFailedWrites(), failedBefore + 2);
}

// The observer hears of the writes that reached the file, and of nothing else.
TEST_F(UserSettingsTest, TheWriteObserverHearsOnlyStoredWrites) {
    UserSettings* settings = UserSettings::getInstance();
    int heard = 0;
    settings->setWriteObserver([&heard] { ++heard; });
    ASSERT_TRUE(settings->load(m_path.string()));
    settings->setBool("AllAudio", false);
    settings->setInt("Level", 2);
    // Two setters give two calls; the load before them, which writes nothing, adds none.
    EXPECT_EQ(heard, 2);

    LogCapture capture;
    ASSERT_TRUE(settings->load((m_path.parent_path() / "missing/UserSettings.json").string()));
    settings->setBool("AllAudio", true);
    // From here on values are kept without being written, so the next setter succeeds for the
    // reader but is not announced.
    settings->keepInMemory();
    settings->setBool("AllAudio", false);
    EXPECT_EQ(heard, 2) << "neither a failed write nor an in-memory one is stored";
    // The observer refers to the local `heard` and must be removed before this function returns.
    settings->setWriteObserver(nullptr);
}

// A kill while the settings were written leaves the old file and a temporary; the next start
// reads the old values and removes the temporary.
TEST_F(UserSettingsTest, LoadRemovesWhatAKilledWriteLeftBesideTheFile) {
    writeText(m_path, R"({"format":"salon-settings","version":1,"values":{"AllAudio":false}})");
    const std::string leftover = test::killDuringWrite(m_path.string());
    ASSERT_FALSE(leftover.empty()) << "the child was not caught part-way";

    UserSettings* settings = UserSettings::getInstance();
    // One call does both jobs: it reads the old file and removes the dead process's temporary
    // beside it. The stored false differs from the default true, so the read is proved as well.
    ASSERT_TRUE(settings->load(m_path.string()));
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_FALSE(settings->getBool("AllAudio", true));
    EXPECT_EQ(entriesOf(m_path.parent_path()), std::vector<std::string>{"UserSettings.json"});
}

// A folder where the file should be can neither be read nor replaced: load says so instead of
// throwing out of the read.
TEST_F(UserSettingsTest, AFolderInPlaceOfTheFileCannotBeLoaded) {
    UserSettings* settings = UserSettings::getInstance();
    writeText(m_path, R"({"format":"salon-settings","version":1,"values":{"A":true}})");
    // A valid file is loaded first, so that A is known to be true. The false after the failed load
    // then shows that old values are dropped and not kept beside the new path.
    ASSERT_TRUE(settings->load(m_path.string()));
    ASSERT_TRUE(settings->getBool("A", false));

    LogCapture capture;
    EXPECT_FALSE(settings->load(m_path.parent_path().string()));
    EXPECT_FALSE(settings->getBool("A", false)) << "the earlier values are gone";
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{"UserSettings: " + m_path.parent_path().string() +
                                       " is not a file, using defaults"});
}

}  // namespace
