// The game's audio helper: the stored switches, muting, the remembered music and random voices.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "codebase/core/AudioUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/UserSettings.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

using eng::test::LogCapture;

// The paths contain folders and spaces; they serve both as names of the files created on disk and
// as the text expected in the recorded calls.
const std::string kHomeMusic = "sound/bg/be happy.mp3";
const std::string kSpaMusic = "sound/bg/Chasing the Dolphins on the Sea.mp3";
const std::string kClick = "sound/ui/button_common.mp3";
const std::vector<std::string> kVoices = {"sound/model/Ah 1.mp3", "sound/model/Ah 2.mp3",
                                          "sound/model/Yeah 1.mp3", "sound/model/Yeah 2.mp3",
                                          "sound/model/Wow.mp3"};

// Builds the line the recording backend writes for music, which is expected to loop.
std::string playMusic(const std::string& path) {
    return "playBackgroundMusic " + path + " loop=1";
}

// The id is a parameter because the helper hands it out at run time, so tests pass in the value
// they were given.
std::string playOnce(const std::string& path, unsigned int id) {
    return "playEffect " + path + " id=" + std::to_string(id) + " loop=0 pitch=1 pan=0 gain=1";
}

// A resource root holding (empty) sound files, a fresh settings file and a recording backend.
class AudioUtilTest : public game_test::GameStateTest {
protected:
    // The order matters: the old folder goes first, then the files are made, then the settings are
    // read, so a settings file left by an earlier run cannot change the starting switches.
    void SetUp() override {
        GameStateTest::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Naming the folder after the running test keeps the settings file of one test away from
        // another.
        m_folder = fs::path(SALON_TEST_OUTPUT_DIR) / "audio_util" / test->name();
        fs::remove_all(m_folder);
        for (const std::string& sound : soundFiles()) {
            // An output stream creates the file but not its folders, so the parent folders must
            // exist first.
            fs::create_directories((m_folder / "res" / sound).parent_path());
            std::ofstream(m_folder / "res" / sound);
        }
        eng::FileUtils::getInstance()->setResourceRoot((m_folder / "res").string());
        restartSettings();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        // The plain pointer is taken before the move, which leaves the unique pointer empty. The
        // engine owns the backend from then on, so the pointer is good only as long as the engine
        // keeps that backend.
        m_recording = backend.get();
        eng::AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    static std::vector<std::string> soundFiles() {
        std::vector<std::string> files = kVoices;
        files.insert(files.end(), {kHomeMusic, kSpaMusic, kClick});
        return files;
    }
    // Reads the settings file again, as a new run of the program does.
    void restartSettings() { eng::UserSettings::getInstance()->load(settingsPath()); }
    std::string settingsPath() const { return (m_folder / "UserSettings.json").string(); }
    // An instance built the way the shared one is on first use.
    static AudioUtil started() {
        // A local object bypasses the shared instance, so a test can start the helper several
        // times within one process.
        AudioUtil audio;
        audio.loadAudioConfig();
        return audio;
    }
    // Returns the calls made since the last take and forgets them, so an expectation covers just
    // the steps after the previous one. Calling it without using the result throws away set-up
    // calls.
    std::vector<std::string> takeCalls() {
        std::vector<std::string> calls = m_recording->getCallLines();
        m_recording->clearCalls();
        return calls;
    }

    eng::RecordingAudioBackend* m_recording = nullptr;

private:
    fs::path m_folder;
};

TEST_F(AudioUtilTest, FirstLaunchHasEverySwitchOnAndPlaysMusic) {
    AudioUtil audio = started();
    EXPECT_TRUE(audio.isAllAudioOn());
    EXPECT_TRUE(audio.isBgMusicOn());
    EXPECT_TRUE(audio.isEffectMusicOn());
    audio.playBackGroundMusic(kHomeMusic);
    // A stop is expected ahead of the first piece too, even though no music was playing.
    EXPECT_EQ(takeCalls(),
              (std::vector<std::string>{"stopBackgroundMusic", playMusic(kHomeMusic)}));
    EXPECT_TRUE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(AudioUtilTest, MusicRestartsOnlyWhenAnotherPieceIsAskedFor) {
    AudioUtil audio = started();
    // Home, then spa, make-up and dress-up (same piece), then the photo scene.
    for (const std::string& path : {kHomeMusic, kSpaMusic, kSpaMusic, kSpaMusic, kHomeMusic})
        audio.playBackGroundMusic(path);
    // Five requests give three stop and play pairs: the second and third spa requests repeat the
    // remembered path and send nothing, while going back to the home piece counts as a change.
    EXPECT_EQ(takeCalls(),
              (std::vector<std::string>{"stopBackgroundMusic", playMusic(kHomeMusic),
                                        "stopBackgroundMusic", playMusic(kSpaMusic),
                                        "stopBackgroundMusic", playMusic(kHomeMusic)}));
    audio.playBackGroundMusic("");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"stopBackgroundMusic"});
    EXPECT_EQ(audio.getBgMusicPath(), "");
}

TEST_F(AudioUtilTest, MasterSwitchOffMutesEverythingAndOnPlaysTheSceneMusic) {
    AudioUtil audio = started();
    audio.playBackGroundMusic(kHomeMusic);
    // The id of this looping sound is used again below, to show that a muted play-with-stop does
    // not even send the stop for it.
    const unsigned int looping = audio.playEffect(kClick, true);
    takeCalls();

    audio.switchAllAudio();
    EXPECT_FALSE(audio.isAllAudioOn());
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"stopBackgroundMusic", "stopAllEffects"}));

    // A scene entered while muted only remembers its music; nothing plays or stops.
    audio.playBackGroundMusic(kSpaMusic);
    EXPECT_EQ(audio.playEffect(kClick, false), AudioUtil::kNoSoundId);
    EXPECT_EQ(audio.playEffectWithStop(kClick, false, looping), AudioUtil::kNoSoundId);
    audio.playRandomEffect(kVoices);
    audio.resumeBackgroundMusic();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{});
    EXPECT_EQ(audio.getBgMusicPath(), kSpaMusic);

    // Switching on plays the path remembered last, the spa piece and not the home piece that was
    // playing when the sound went off. Unlike a normal change of music, no stop comes before it.
    audio.switchAllAudio();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{playMusic(kSpaMusic)});
    // The scene asking again for its piece after the switch does not restart it.
    audio.playBackGroundMusic(kSpaMusic);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{});
}

TEST_F(AudioUtilTest, SwitchingOnBeforeAnyMusicWasAskedForPlaysNothing) {
    AudioUtil audio = started();
    audio.switchAllAudio();
    audio.switchAllAudio();
    // Both lines come from switching off. Switching on has no remembered path to play, so it adds
    // nothing.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"stopBackgroundMusic", "stopAllEffects"}));
}

TEST_F(AudioUtilTest, EffectsPlayWithFixedParametersAndStopByTheirIds) {
    AudioUtil audio = started();
    const unsigned int first = audio.playEffect(kClick, false);
    ASSERT_NE(first, AudioUtil::kNoSoundId);
    // The old sound is stopped before the new one starts, which is why the expected list has the
    // stop of the first id ahead of the second play line.
    const unsigned int second = audio.playEffectWithStop(kClick, true, first);
    audio.stopEffectBySoundId(second);
    // The looping sound was already stopped by its id, and the list expects a single stop line for
    // it in spite of this second request by path.
    audio.stopEffectByPath(kClick);
    audio.stopAllEffect();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                               playOnce(kClick, first), "stopEffect id=" + std::to_string(first),
                               "playEffect " + kClick + " id=" + std::to_string(second) +
                                   " loop=1 pitch=1 pan=0 gain=1",
                               "stopEffect id=" + std::to_string(second), "stopAllEffects"}));
    // A sound file that does not exist starts nothing and says so with the no-sound id.
    EXPECT_EQ(audio.playEffect("sound/ui/missing.mp3", false), AudioUtil::kNoSoundId);
}

TEST_F(AudioUtilTest, SwitchesSurviveARestart) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(AudioUtil&);
        bool allAudio, bgMusic, effectMusic;
    };
    // The three flags are stored separately: the master switch leaves the music and effect flags
    // on, whereas closing all audio turns all three off and opening it turns them on again.
    const Case cases[] = {
        {"switchAllAudio", [](AudioUtil& a) { a.switchAllAudio(); }, false, true, true},
        {"closeBgMusic", [](AudioUtil& a) { a.closeBgMusic(); }, true, false, true},
        {"closeAllEffect", [](AudioUtil& a) { a.closeAllEffect(); }, true, true, false},
        {"closeAllAudio", [](AudioUtil& a) { a.closeAllAudio(); }, false, false, false},
        {"closeAllAudio, openAllAudio",
         [](AudioUtil& a) {
             a.closeAllAudio();
             a.openAllAudio();
         },
         true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must start from first-launch values. Otherwise the music flag turned off by
        // the closeBgMusic row would still be off in the closeAllEffect row, which expects it on.
        fs::remove(settingsPath());
        restartSettings();
        AudioUtil before = started();
        c.change(before);

        // Loading again makes the second helper depend on what reached the file; without it, the
        // shared settings object could answer from memory and hide a missing save.
        restartSettings();
        const AudioUtil after = started();
        EXPECT_EQ(after.isAllAudioOn(), c.allAudio);
        EXPECT_EQ(after.isBgMusicOn(), c.bgMusic);
        EXPECT_EQ(after.isEffectMusicOn(), c.effectMusic);
    }
}

TEST_F(AudioUtilTest, MusicAndEffectSwitchesMuteOnlyTheirOwnSounds) {
    AudioUtil audio = started();
    audio.closeBgMusic();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"stopBackgroundMusic"});
    audio.playBackGroundMusic(kHomeMusic);
    // With the music switch off, neither a request for a piece nor a resume may reach the backend,
    // while the effect below still gets a real id.
    audio.resumeBackgroundMusic();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{});
    EXPECT_NE(audio.playEffect(kClick, false), AudioUtil::kNoSoundId);
    takeCalls();

    audio.openBgMusic();
    audio.closeAllEffect();
    // The one expected line belongs to closing the effects, so opening the music switch sends
    // nothing by itself; the music comes back through the resume that follows.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"stopAllEffects"});
    EXPECT_EQ(audio.playEffect(kClick, false), AudioUtil::kNoSoundId);
    audio.resumeBackgroundMusic();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"resumeBackgroundMusic"});
}

TEST_F(AudioUtilTest, RandomEffectLogsItsIndexAndPlaysThatVoiceOnce) {
    AudioUtil audio = started();
    // The same seed is used twice: first to predict six indexes, then to replay them through the
    // helper. This holds only while the helper draws exactly one number per call and reduces it by
    // the list size, here 5; an extra draw would shift the later indexes.
    eng::Random::seed(7);
    std::vector<size_t> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back(static_cast<size_t>(eng::Random::nextInt()) % kVoices.size());

    eng::Random::seed(7);
    LogCapture capture;
    for (size_t index : expected) {
        // Clearing in each round lets the comparison demand exactly one log line per call.
        capture.clear();
        audio.playRandomEffect(kVoices);
        EXPECT_EQ(capture.lines(),
                  std::vector<std::string>{"================>index:" + std::to_string(index)});
        const eng::AudioCall& call = m_recording->getCalls().back();
        EXPECT_EQ(call.path, kVoices[index]);
        EXPECT_FALSE(call.params.loop);
    }

    m_recording->clearCalls();
    capture.clear();
    // An empty list has no valid index, so the helper must report a failed assertion, play nothing
    // and return normally.
    audio.playRandomEffect({});
    EXPECT_EQ(takeCalls(), std::vector<std::string>{});
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_NE(capture.lines().front().find("Assert failed"), std::string::npos);
}

TEST_F(AudioUtilTest, SharedInstanceReadsTheStoredSwitchesWhenFirstUsed) {
    AudioUtil stored = started();
    // The threadsafe style runs this test again from its start in the child, set-up included, so
    // the child empties the folder and stores the switch itself before it reaches the block below.
    stored.closeAllEffect();
    // The shared instance lives to the end of the process, so its first use is checked in a
    // freshly started copy of this test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's result travels back as its exit code: 0 when both lookups give the same object
    // and only the effect switch is off, 1 otherwise.
    EXPECT_EXIT(
        {
            restartSettings();
            AudioUtil* shared = AudioUtil::getInstance();
            const bool asStored = shared == AudioUtil::getInstance() && shared->isAllAudioOn() &&
                                  shared->isBgMusicOn() && !shared->isEffectMusicOn();
            std::exit(asStored ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
