// The audio service: file lookup, effect ids, the silent, recording and sound-device backends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

using eng::test::LogCapture;

// A relative name. It is found because SetUp points the resource root at the audio fixtures.
constexpr const char* kTone = "tone.mp3";

// Sets SDL's audio driver for the lifetime of the object.
struct AudioDriverOverride {
    std::string previous;
    // Tells a variable that was unset from one set to an empty string, so that each is restored as
    // it was.
    bool hadPrevious;
    // The object must exist before the audio engine opens its device, because the variable is read
    // at that point.
    explicit AudioDriverOverride(const char* driver) {
        const char* current = std::getenv("SDL_AUDIODRIVER");
        hadPrevious = current != nullptr;
        // Copied into a string, because the pointer from getenv may no longer be valid once setenv
        // changes the variable.
        previous = current ? current : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverOverride() {
        if (hadPrevious)
            setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
};

// Resolves sounds in the audio fixtures folder and leaves no backend behind.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file lookup is shared by the whole process, so root and search paths are saved here
        // and put back in TearDown. Clearing the search paths leaves the fixtures folder as the
        // only configured place to look.
        m_savedRoot = FileUtils::getInstance()->getResourceRoot();
        m_savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setResourceRoot(SALON_TEST_FIXTURES_DIR "/audio");
        FileUtils::getInstance()->setSearchPaths({});
    }
    void TearDown() override {
        audio()->end();
        FileUtils::getInstance()->setResourceRoot(m_savedRoot);
        FileUtils::getInstance()->setSearchPaths(m_savedSearchPaths);
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    // The engine takes ownership of the backend. The returned pointer only observes it and is
    // valid until another backend is installed or the engine is ended.
    RecordingAudioBackend* installRecording() {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // Taken before the move, which leaves the unique_ptr empty.
        RecordingAudioBackend* recording = backend.get();
        audio()->setBackend(std::move(backend));
        return recording;
    }
    // A file with an .mp3 name that no decoder accepts.
    static std::string writeUndecodableSound() {
        // Written to the output folder, so the fixtures stay unchanged.
        const fs::path folder = fs::path(SALON_TEST_OUTPUT_DIR) / "audio";
        fs::create_directories(folder);
        const fs::path path = folder / "not_a_sound.mp3";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(path, std::ios::binary) << "this is text, not audio";
        return path.string();
    }

private:
    std::string m_savedRoot;
    std::vector<std::string> m_savedSearchPaths;
};

// The calls go through the engine, and the backend's log is then compared as a whole, so a
// missing, extra or reordered call fails the test. The isBackgroundMusicPlaying queries leave no
// line in it.
TEST_F(AudioTest, RecordingBackendLogsEveryCallWithPathsAndIds) {
    RecordingAudioBackend* recording = installRecording();
    audio()->preloadBackgroundMusic(kTone);
    audio()->playBackgroundMusic(kTone, true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    audio()->preloadEffect(kTone);
    // The ids are chosen at run time, so the expected lines are built from the returned values.
    // The first call leaves out the optional arguments and thereby pins their defaults: loop 0,
    // pitch 1, pan 0 and gain 1.
    const uint32_t first = audio()->playEffect(kTone);
    const uint32_t second = audio()->playEffect(kTone, true, 1.5f, -0.5f, 0.25f);
    audio()->stopEffect(second);
    audio()->stopAllEffects();

    const std::string id1 = std::to_string(first), id2 = std::to_string(second);
    const std::vector<std::string> expected = {
        "preloadBackgroundMusic tone.mp3",
        "playBackgroundMusic tone.mp3 loop=1",
        "pauseBackgroundMusic",
        "resumeBackgroundMusic",
        "stopBackgroundMusic",
        "preloadEffect tone.mp3",
        "playEffect tone.mp3 id=" + id1 + " loop=0 pitch=1 pan=0 gain=1",
        "playEffect tone.mp3 id=" + id2 + " loop=1 pitch=1.5 pan=-0.5 gain=0.25",
        "stopEffect id=" + id2,
        "stopAllEffects",
    };
    EXPECT_EQ(recording->getCallLines(), expected);
    // The path is still reported although the music has been stopped by now.
    EXPECT_EQ(recording->getBackgroundMusicPath(), kTone);
}

TEST_F(AudioTest, MissingOrEmptySoundIsLoggedAndNeverReachesTheBackend) {
    for (const std::string path : {"sound/none.mp3", ""}) {
        SCOPED_TRACE("path \"" + path + "\"");
        // A new backend for each path, so the check for no calls covers this path alone.
        RecordingAudioBackend* recording = installRecording();
        // Started after the backend is installed, so the line count below covers the sound calls
        // alone.
        LogCapture capture;
        audio()->preloadBackgroundMusic(path);
        audio()->playBackgroundMusic(path, true);
        audio()->preloadEffect(path);
        EXPECT_EQ(audio()->playEffect(path), 0u);
        // 0 is what a failed play returned; stopping it must not reach the backend either.
        audio()->stopEffect(0);
        EXPECT_TRUE(recording->getCalls().empty());
        EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
        // One line for each of the four failed requests: two for music and two for effects.
        // stopEffect(0) adds none.
        EXPECT_EQ(capture.lines().size(), 4u);
        EXPECT_TRUE(capture.contains("\"" + path + "\" not found"));
    }
}

TEST_F(AudioTest, EffectIdsAreNonZeroUniqueAndNeverTheAllOnesValue) {
    installRecording();
    std::set<uint32_t> ids;
    for (int i = 0; i < 200; ++i) {
        // Looping and single plays alternate, so both kinds draw from the same run of ids.
        const uint32_t id = audio()->playEffect(kTone, i % 2 == 0);
        EXPECT_NE(id, 0u);
        EXPECT_NE(id, 0xFFFFFFFFu);
        ids.insert(id);
    }
    // A set drops duplicates, so 200 entries after 200 plays prove that no id was handed out
    // twice.
    EXPECT_EQ(ids.size(), 200u);
}

TEST_F(AudioTest, SilentBackendKeepsDeviceLikeStateAndNeverFails) {
    audio()->setBackend(std::make_unique<SilentAudioBackend>());
    AudioBackend* silent = audio()->getBackend();

    // With no device there is no playing time: a single play counts as finished at once, while a
    // looping one counts as playing until it is stopped. Both still return a usable id.
    const uint32_t once = audio()->playEffect(kTone);
    const uint32_t looping = audio()->playEffect(kTone, true);
    EXPECT_NE(once, 0u);
    EXPECT_NE(looping, 0u);
    EXPECT_FALSE(silent->isEffectPlaying(once));
    EXPECT_TRUE(silent->isEffectPlaying(looping));
    audio()->stopEffect(looping);
    EXPECT_FALSE(silent->isEffectPlaying(looping));

    // Pausing before anything plays must not make a later resume report music.
    audio()->pauseBackgroundMusic();
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic(kTone, true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, NoSoundDeviceFallsBackToSilenceAndPlayGoesOn) {
    // Must come before getBackend below, which is where a backend gets chosen.
    AudioDriverOverride driver("no-such-audio-driver");
    audio()->setBackend(nullptr);
    // The capture starts after setBackend(nullptr) and still sees the message, so the fallback
    // happens when getBackend asks for a backend, not when the old one is removed.
    LogCapture capture;
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(audio()->getBackend()), nullptr);
    EXPECT_TRUE(capture.contains("sound is silent"));
    // The fallback is reported once. The plays that follow succeed and add no lines, so a machine
    // without sound does not fill the log.
    const size_t linesAfterOpening = capture.lines().size();
    EXPECT_NE(audio()->playEffect(kTone), 0u);
    audio()->playBackgroundMusic(kTone, true);
    EXPECT_EQ(capture.lines().size(), linesAfterOpening);
}

// The real mixer on SDL's dummy driver, which mixes on its own thread without a sound card.
TEST_F(AudioTest, SoundDevicePlaysStopsAndRecyclesMp3Effects) {
    AudioDriverOverride driver("dummy");
    audio()->setBackend(nullptr);
    AudioBackend* device = audio()->getBackend();
    // A fallback to silence means that the driver is not available, and the checks below would
    // then say nothing about the real mixer.
    if (dynamic_cast<SilentAudioBackend*>(device))
        GTEST_SKIP() << "SDL's dummy audio driver did not open here";

    audio()->playBackgroundMusic(kTone, true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic(kTone, true);  // played again from the kept data
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    // More looping effects than the mixer starts with channels: each gets its own id.
    std::vector<uint32_t> ids;
    // The effects loop, so none can end by itself on the mixer's thread before it is checked. The
    // pan runs through -1, 0 and 1: i = 0 gives 0 - 1 = -1, and i = 2 gives 2 - 1 = 1.
    for (int i = 0; i < 24; ++i)
        ids.push_back(audio()->playEffect(kTone, true, 1.f, i % 3 - 1.f, 0.5f));
    // Failed plays return 0, so two or more of them would also make the set smaller than the list.
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size());
    for (uint32_t id : ids)
        EXPECT_TRUE(device->isEffectPlaying(id)) << "id " << id;

    // Stopping by id must end that effect alone, hence the look at its neighbour.
    audio()->stopEffect(ids[0]);
    EXPECT_FALSE(device->isEffectPlaying(ids[0]));
    EXPECT_TRUE(device->isEffectPlaying(ids[1]));
    audio()->stopAllEffects();
    for (uint32_t id : ids)
        EXPECT_FALSE(device->isEffectPlaying(id)) << "id " << id;
}

TEST_F(AudioTest, SoundDeviceRefusesUndecodableFilesWithALogLine) {
    AudioDriverOverride driver("dummy");
    audio()->setBackend(nullptr);
    if (dynamic_cast<SilentAudioBackend*>(audio()->getBackend()))
        GTEST_SKIP() << "SDL's dummy audio driver did not open here";
    // The file exists, so it passes the lookup that stops missing sounds and fails only when the
    // device tries to decode it.
    const std::string noise = writeUndecodableSound();
    LogCapture capture;
    EXPECT_EQ(audio()->playEffect(noise), 0u);
    audio()->playBackgroundMusic(noise, true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Effects and music are decoded by separate calls, each with its own message.
    EXPECT_TRUE(capture.contains("cannot decode effect"));
    EXPECT_TRUE(capture.contains("cannot decode music"));
}

}  // namespace
