// The program's options: what goes together, and the window program's default folders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"

namespace {

// Takes the arguments by value so that a program name can be put in front, where argv[0] is
// expected. The pointers are gathered after that insert, because inserting may move the strings,
// and they stay valid until parseOptions returns.
bool parse(std::vector<std::string> args, Options& options) {
    args.insert(args.begin(), "salon");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(ParseOptions, AnswersHelpAndVersionAndPlaysScriptsOnlyHeadless) {
    const struct {
        std::vector<std::string> args;
        bool ok;
        bool help;
        bool version;
    } cases[] = {
        {{"--help"}, true, true, false},
        {{"--headless", "--version"}, true, false, true},
        {{"--version", "--frame", "bad"}, true, false, true},  // answered before the rest
        {{"--script", "a.txt"}, false, false, false},          // a window never ends
        {{"--headless", "--script", "a.txt"}, true, false, false},
        {{"--monkey", "3", "--script", "a.txt"}, true, false, false},  // the monkey is headless
        {{"--helps"}, false, false, false},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& arg : c.args)
            line += arg + " ";
        SCOPED_TRACE(line);
        Options options;
        // The two flags are compared for refused arguments as well: "--helps" must fail and leave
        // showHelp false.
        EXPECT_EQ(parse(c.args, options), c.ok);
        EXPECT_EQ(options.showHelp, c.help);
        EXPECT_EQ(options.showVersion, c.version);
    }
}

// The pictures folder wins when it is set. Null and an empty string count alike as unset, and with
// neither value the answer is empty.
TEST(DefaultAlbumFolder, IsThePicturesFolderOfTheUser) {
    const struct {
        const char* pictures;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data/Bilder", "/home/kim", "/data/Bilder"},
        {nullptr, "/home/kim", "/home/kim/Pictures"},
        {"", "/home/kim", "/home/kim/Pictures"},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // The null values are replaced first, since a std::string must not be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.pictures ? c.pictures : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(defaultAlbumFolder(c.pictures, c.home), c.folder);
    }
}

// Follows the same choice of folder and adds a subfolder. With nothing set the result must stay
// empty, as a bare "salon-screenshots" would be a relative path.
TEST(DefaultScreenshotFolder, IsAFolderOfItsOwnInThePicturesFolder) {
    EXPECT_EQ(defaultScreenshotFolder("/data/Bilder", "/home/kim"),
              "/data/Bilder/salon-screenshots");
    EXPECT_EQ(defaultScreenshotFolder(nullptr, "/home/kim"),
              "/home/kim/Pictures/salon-screenshots");
    EXPECT_EQ(defaultScreenshotFolder(nullptr, nullptr), "") << "never the current folder";
}

}  // namespace
