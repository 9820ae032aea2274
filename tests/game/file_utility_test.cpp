// Directory creation under any file-creation mask, and counting packaged pictures.

#include "codebase/core/FileUtility.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameTestSupport.h"
#include "codebase/core/platform/systemfunction/desktop/DesktopSystemFunction.h"

namespace fs = std::filesystem;

namespace {

// Checks directory creation and packaged file counting against real folders on disk. Each test
// gets its own emptied folder under the test output directory and starts with the file-creation
// mask at 022. The mask belongs to the whole process, so the fixture saves it and puts it back,
// and the creation tests also check that the call leaves it unchanged.
class FileUtilityTest : public game_test::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Root = fs::path(SALON_TEST_OUTPUT_DIR) / "file_utility" /
                 (std::string(test->test_suite_name()) + "." + test->name());
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
        m_SavedMask = umask(022);
    }
    void TearDown() override {
        umask(m_SavedMask);
        GameStateTest::TearDown();
    }

    // umask() can only be read by setting it, so this sets 0 and at once restores the old value.
    static mode_t currentMask() {
        const mode_t mask = umask(0);
        umask(mask);
        return mask;
    }
    // Keeps only the permission and special bits, without the file type. A failed stat also gives
    // 0, so 0 can mean a missing path.
    static mode_t permissions(const fs::path& path) {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    static void touch(const fs::path& path) { std::ofstream(path) << "x"; }

    fs::path m_Root;
    mode_t m_SavedMask = 0;
};

TEST_F(FileUtilityTest, CreatesWithAllPermissionsAndRestoresTheMask) {
    // A plain mkdir with 0777 would end up as 0755, 0700 and 0 under these masks, so 0777 each
    // time shows that the mask was not applied.
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0777}}) {
        SCOPED_TRACE(mask);
        umask(mask);
        // to_string writes decimal, so 022 gives the folder "mask18"; the names stay distinct.
        const fs::path folder = m_Root / ("mask" + std::to_string(mask));
        EXPECT_TRUE(FileUtility::createDirectory(folder.c_str()));
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(permissions(folder), 0777u);
        EXPECT_EQ(currentMask(), mask);
    }
}

TEST_F(FileUtilityTest, AnExistingDirectoryAnswersTrueAndKeepsItsContent) {
    const fs::path folder = m_Root / "album";
    fs::create_directory(folder);
    touch(folder / "photo.jpg");
    EXPECT_TRUE(FileUtility::createDirectory(folder.c_str()));
    EXPECT_TRUE(fs::exists(folder / "photo.jpg"));
    EXPECT_EQ(currentMask(), 022u);
}

TEST_F(FileUtilityTest, FailuresAnswerFalseAndCreateNothing) {
    touch(m_Root / "file");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing parent", (m_Root / "missing" / "album").string()},
        {"a regular file of that name", (m_Root / "file").string()},
        {"below a regular file", (m_Root / "file" / "album").string()},
        {"empty path", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FileUtility::createDirectory(c.path.c_str()));
        EXPECT_EQ(currentMask(), 022u);
    }
    // Null stands apart from the table because a std::string cannot be built from it.
    EXPECT_FALSE(FileUtility::createDirectory(nullptr));
    // Only the last path component may be created, not its parents.
    EXPECT_FALSE(fs::exists(m_Root / "missing"));
    EXPECT_TRUE(fs::is_regular_file(m_Root / "file"));
}

TEST_F(FileUtilityTest, CountsOnlyTheFilesOfAPackagedFolder) {
    const fs::path icons = m_Root / "content" / "makeup" / "eye" / "icon";
    fs::create_directories(icons / "nested");
    for (const char* name : {"1.png", "2.png", "3.png"})
        touch(icons / name);
    // Counting the nested folder or the picture in it would give more than 3.
    touch(icons / "nested" / "4.png");
    fs::create_directories(m_Root / "content" / "makeup" / "empty");
    DesktopSystemFunction::getInstance()->setResourceRoot(m_Root.string());

    EXPECT_EQ(FileUtility::getImgFileCount("content/makeup/eye/icon"), 3);
    EXPECT_EQ(FileUtility::getImgFileCount("content/makeup/empty"), 0);
    EXPECT_EQ(FileUtility::getImgFileCount("content/makeup/missing"), 0);
}

}  // namespace
