// The window program's default album folder.

#include <gtest/gtest.h>

#include "Options.h"

namespace {

// A pictures folder that is set wins; otherwise "/Pictures" is added to the home folder. An empty
// string counts as unset, and with neither given the result is empty rather than a folder at the
// root.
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
        SCOPED_TRACE(std::string(c.pictures ? c.pictures : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(defaultAlbumFolder(c.pictures, c.home), c.folder);
    }
}

}  // namespace
