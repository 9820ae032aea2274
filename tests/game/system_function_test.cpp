// The desktop system functions: photos saved completely or not at all, and the recorded requests.

#include "codebase/core/platform/systemfunction/STSystemFunction.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "codebase/core/platform/systemfunction/PhotoAlbum.h"
#include "codebase/core/platform/systemfunction/desktop/DesktopSystemFunction.h"
#include "engine/core/Clock.h"
#include "engine/render/Image.h"
#include "support/KilledWrite.h"
#include "support/TestImages.h"

namespace fs = std::filesystem;
using eng::test::gradientImage;

namespace {

// The 250999 microseconds are cut, not rounded, to 250 milliseconds. The total of 1798761600250
// milliseconds is far beyond 32 bits, so a photo taken now has the wrapped name -829696774.jpg,
// the last case of the name table below.
constexpr eng::TimeValue kShutterTime{1798761600, 250999};

// Pixels that do not compress, so the encoded file is large.
eng::Image noiseImage(int size) {
    // The cast comes first so that the whole product is worked out as size_t. There are four bytes
    // to a pixel, so a size of 256 gives 262144 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    uint32_t state = 12345;
    for (uint8_t& value : pixels) {
        // Unsigned arithmetic wraps at 32 bits by definition, and the fixed seed gives the same
        // pixels on every run.
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a sequence repeat quickly: with an
        // odd factor and an odd increment the lowest bit merely alternates.
        value = static_cast<uint8_t>(state >> 24);
    }
    eng::Image image;
    image.initWithRawData(size, size, pixels.data());
    return image;
}

// A false `saved` also stands when no answer came at all, so tests of a failure must check `calls`
// as well.
struct SaveResult {
    int calls = 0;
    bool saved = false;
};

// The lambda writes into a local variable, so the answer has to come before saveToAlbum returns.
// Tests that expect exactly one call hold the save to that.
SaveResult save(const eng::Image& image, const std::string& album = "Primvelle") {
    SaveResult result;
    STSystemFunction::saveToAlbum(
        image,
        [&](bool saved) {
            ++result.calls;
            result.saved = saved;
        },
        album);
    return result;
}

// Gives each test a folder of its own, named after suite and test, and points the shared desktop
// instance at a storage folder inside it. The storage folder is not created here, so a test that
// saves straight away also shows that the save makes the storage and album folders itself.
class SystemFunctionTest : public game_test::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Root = fs::path(SALON_TEST_OUTPUT_DIR) / "system_function" /
                 (std::string(test->test_suite_name()) + "." + test->name());
        // Clearing at the start, not at the end, removes what an earlier run left and keeps the
        // files of the last run for inspection.
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
        m_Storage = m_Root / "storage";
        useStorage(m_Storage);
    }

    // The instance outlives a single test, so its records are emptied with each change of folder.
    // Otherwise the exact comparisons of photos, alerts and request counts would see earlier
    // entries.
    static void useStorage(const fs::path& folder) {
        DesktopSystemFunction::getInstance()->setAlbumFolder(folder.string());
        DesktopSystemFunction::getInstance()->clearRecords();
    }
    // Every path below the test's folder, to show that a failed save left nothing behind.
    std::set<std::string> everything() const {
        // Directory iteration has no fixed order; the sorted set makes two snapshots comparable.
        std::set<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(m_Root))
            paths.insert(entry.path().string());
        return paths;
    }
    static void touch(const fs::path& path) { std::ofstream(path) << "x"; }

    fs::path m_Root;
    fs::path m_Storage;
};

using PhotoFileNameTest = game_test::GameStateTest;

// The cases sit on both sides of the limits: 2147483 s and 647 ms give 2147483647, the largest
// signed value, one millisecond more gives the smallest, and 4294967296 ms is exactly 2 to the
// 32nd, so it starts again at 0. The second case shows that 999999 microseconds count as 999 ms.
TEST_F(PhotoFileNameTest, MillisecondsWrapToSigned32Bits) {
    const struct {
        eng::TimeValue time;
        const char* name;
    } cases[] = {
        {{0, 0}, "0.jpg"},
        {{1, 999999}, "1999.jpg"},
        {{2147483, 647000}, "2147483647.jpg"},
        {{2147483, 648000}, "-2147483648.jpg"},
        {{4294967, 296000}, "0.jpg"},
        {{1798761600, 250999}, "-829696774.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(photoFileName(c.time), c.name);
    }
}

TEST_F(SystemFunctionTest, SavesACompleteJpegIntoTheAlbumFolder) {
    // The clock is not handed to the save; while it exists it fixes the time the save reads, so
    // the test can work out the file name.
    eng::VirtualClock clock(kShutterTime);
    const SaveResult result = save(gradientImage(40, 30));
    EXPECT_EQ(result.calls, 1);
    EXPECT_TRUE(result.saved);

    const fs::path photo = m_Storage / "Primvelle" / photoFileName(kShutterTime);
    ASSERT_TRUE(fs::is_regular_file(photo));
    EXPECT_EQ(std::distance(fs::directory_iterator(photo.parent_path()), {}), 1)
        << "a temporary file was left beside the photo";
    EXPECT_EQ(DesktopSystemFunction::getInstance()->getIndexedPhotos(),
              std::vector<std::string>{photo.string()});

    eng::Image decoded;
    ASSERT_TRUE(decoded.initWithFile(photo.string()));
    EXPECT_EQ(decoded.getWidth(), 40);
    EXPECT_EQ(decoded.getHeight(), 30);
    // The gradient's red grows from left to right and its green with y, while blue stays at 128.
    // Checking all four corners would show a flipped picture or swapped channels; the tolerance of
    // 24 allows for the loss in JPEG coding.
    const struct {
        int x, y, r, g;
    } corners[] = {{0, 0, 0, 0}, {39, 0, 255, 0}, {0, 29, 0, 255}, {39, 29, 255, 255}};
    for (const auto& corner : corners) {
        const eng::Color4B pixel = decoded.getPixel(corner.x, corner.y);
        EXPECT_NEAR(pixel.r, corner.r, 24) << corner.x << "," << corner.y;
        EXPECT_NEAR(pixel.g, corner.g, 24) << corner.x << "," << corner.y;
        EXPECT_NEAR(pixel.b, 128, 24) << corner.x << "," << corner.y;
    }
}

// The clock stands still, so both saves ask for the same name. The pictures differ in size so that
// overwriting the first would show in its file size.
TEST_F(SystemFunctionTest, ASecondPhotoInTheSameMillisecondKeepsTheFirst) {
    eng::VirtualClock clock(kShutterTime);
    ASSERT_TRUE(save(gradientImage(8, 8)).saved);
    const fs::path first = m_Storage / "Primvelle" / photoFileName(kShutterTime);
    const auto firstSize = fs::file_size(first);
    ASSERT_TRUE(save(gradientImage(64, 64)).saved);

    EXPECT_EQ(fs::file_size(first), firstSize);
    const auto& indexed = DesktopSystemFunction::getInstance()->getIndexedPhotos();
    ASSERT_EQ(indexed.size(), 2u);
    EXPECT_NE(indexed[0], indexed[1]);
    EXPECT_TRUE(fs::is_regular_file(indexed[1]));
}

TEST_F(SystemFunctionTest, AFailedSaveSaysFalseOnceAndLeavesNoFile) {
    touch(m_Root / "file");
    // An output stream creates no folders, so the storage must exist before the file "taken" can
    // be put into it.
    fs::create_directories(m_Storage);
    touch(m_Storage / "taken");
    const struct {
        const char* name;
        fs::path storage;
        std::string album;
        eng::Image image;
    } cases[] = {
        {"storage below a regular file", m_Root / "file" / "storage", "Primvelle",
         gradientImage(8, 8)},
        {"storage parent missing", m_Root / "missing" / "storage", "Primvelle",
         gradientImage(8, 8)},
        {"album name taken by a file", m_Storage, "taken", gradientImage(8, 8)},
        {"empty image", m_Storage, "Primvelle", eng::Image()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useStorage(c.storage);
        // Taken after the case's setup and just before the save, so that any difference comes from
        // the save alone.
        const std::set<std::string> before = everything();
        const SaveResult result = save(c.image, c.album);
        EXPECT_EQ(result.calls, 1);
        EXPECT_FALSE(result.saved);
        EXPECT_TRUE(DesktopSystemFunction::getInstance()->getIndexedPhotos().empty());
        std::set<std::string> after = everything();
        // Only the folder's own path is dropped. A file left inside it has its own entry in the
        // set and would still fail the comparison; erasing a path that is absent does nothing.
        after.erase((m_Storage / "Primvelle").string());  // an empty album folder may stay
        EXPECT_EQ(after, before);
    }
}

TEST_F(SystemFunctionTest, AnUnwritableAlbumFolderLeavesNoFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const fs::path album = m_Storage / "Primvelle";
    fs::create_directories(album);
    // The folder can still be entered and listed, but no file can be created in it.
    fs::permissions(album, fs::perms::owner_read | fs::perms::owner_exec);
    const SaveResult result = save(gradientImage(8, 8));
    // Restored before the checks, so that a failing one cannot leave a folder that the next run is
    // unable to clear.
    fs::permissions(album, fs::perms::owner_all);
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(fs::is_empty(album));
}

// A file size limit makes the write fail part-way, like a full disk.
TEST_F(SystemFunctionTest, ADiskFullDuringTheWriteLeavesNoPartialFile) {
    const fs::path album = m_Storage / "Primvelle";
    fs::create_directories(album);
    const eng::Image photo = noiseImage(256);
    // The encoded photo must be well above the 4096 byte limit set below, or the write would
    // succeed and the test would prove nothing.
    ASSERT_GT(photo.encodeJpeg(90).size(), 16384u);

    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, since an unprivileged process could
    // not raise it again afterwards.
    small.rlim_cur = 4096;
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write return an error that the save can report.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult result = save(photo);
    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // itself go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(fs::is_empty(album));
    EXPECT_TRUE(DesktopSystemFunction::getInstance()->getIndexedPhotos().empty());
}

// A save killed part-way leaves a hidden temporary in the album; the next save removes it.
TEST_F(SystemFunctionTest, ASaveRemovesWhatAKilledSaveLeftInTheAlbum) {
    const fs::path album = m_Storage / "Primvelle";
    fs::create_directories(album);
    const std::string leftover = eng::test::killDuringWrite((album / "1.jpg").string());
    ASSERT_FALSE(leftover.empty()) << "the child was not caught part-way";

    eng::VirtualClock clock(kShutterTime);
    ASSERT_TRUE(save(gradientImage(8, 8)).saved);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(album))
        names.push_back(entry.path().filename().string());
    // The exact list shows two things: the leftover is gone, and the interrupted 1.jpg never
    // appeared under its final name.
    EXPECT_EQ(names, std::vector<std::string>{photoFileName(kShutterTime)});
}

// The counts are exact because SetUp emptied the records; alerts are kept in the order they were
// raised.
TEST_F(SystemFunctionTest, RecordsAlertsAndRequestsForTheWindowAndTheStateDump) {
    STSystemFunction::popAlertDialog("Save Successfully!");
    STSystemFunction::popAlertDialog("Save Failed!");
    STSystemFunction::showMoreGame();
    STSystemFunction::showMoreGame();
    STSystemFunction::showNewsBlast(0);
    const DesktopSystemFunction* system = DesktopSystemFunction::getInstance();
    EXPECT_EQ(system->getAlerts(),
              (std::vector<std::string>{"Save Successfully!", "Save Failed!"}));
    EXPECT_EQ(system->getMoreGameRequests(), 2);
    EXPECT_EQ(system->getNewsBlastRequests(), 1);
}

}  // namespace
