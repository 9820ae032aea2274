#pragma once
// The game's one way to play sound: background music and effects behind three stored switches.

#include <string>
#include <vector>

namespace eng {
class AudioEngine;
}

/// Background music and sound effects over the engine's audio service, muted by the stored
/// switches "AllAudio", "BgMusic" and "EffectMusic" (all on when never stored). Remembers the
/// music last asked for, so asking again for the same piece lets it play on.
class AudioUtil {
public:
    /// Returned instead of an effect id when no effect was started.
    static constexpr unsigned int kNoSoundId = 0xFFFFFFFFu;
    /// The stored switches, as the settings name them.
    static constexpr const char* kAllAudioKey = "AllAudio";
    static constexpr const char* kBgMusicKey = "BgMusic";
    static constexpr const char* kEffectMusicKey = "EffectMusic";
    static constexpr const char* kSwitchKeys[] = {kAllAudioKey, kBgMusicKey, kEffectMusicKey};

    /// The shared instance, created with the stored switches on first use.
    static AudioUtil* getInstance();

    /// A separate instance over the engine's audio service with every switch on; the shared
    /// one also reads the stored switches.
    AudioUtil();
    virtual ~AudioUtil() = default;

    /// Reads the three switches from the stored settings.
    void loadAudioConfig();
    /// Writes the three switches and flushes the stored settings.
    void saveAudioConfig();
    /// Makes the shared instance, once used, forget the remembered music and read the switches
    /// again, as on first use. The game keeps it for the whole run; tests call this between
    /// cases.
    static void resetForTests();

    void preloadBackgroundMusic(const std::string& path);
    void preloadEffect(const std::string& path);

    /// Asks for `path` as the looping background music. A new piece replaces the old one; the
    /// same piece again plays on without a restart; while muted only the path is remembered.
    void playBackGroundMusic(const std::string& path);
    /// Stops the music; the engine keeps its data.
    void stopBackGroundMusic();
    void pauseBackgroundMusic();
    /// Resumes the music only while all audio and music are switched on.
    void resumeBackgroundMusic();

    /// Plays an effect while all audio and effects are switched on; its id, else kNoSoundId.
    unsigned int playEffect(const std::string& path, bool loop = false);
    /// Like playEffect, first stopping the effect `soundId` (only when something will play).
    unsigned int playEffectWithStop(const std::string& path, bool loop, unsigned int soundId);
    void stopEffectBySoundId(unsigned int soundId);
    void stopAllEffect();
    /// Kept for callers that name an effect by file; effects are stopped by id, so it does
    /// nothing.
    void stopEffectByPath(const std::string& path);
    /// Plays one of `paths`, picked by the seeded random generator, once; an empty list plays
    /// nothing.
    void playRandomEffect(std::vector<std::string> paths);

    /// Flips the master switch: off stops music and effects, on plays the remembered music.
    /// Saves the switches.
    void switchAllAudio();
    void openAllAudio();
    void openBgMusic();
    void openAllEffect();
    void closeAllAudio();
    void closeBgMusic();
    void closeAllEffect();
    /// Stops all effects and the music, then saves the switches.
    void exitStopAndSaveConfig();

    bool isAllAudioOn() const { return m_AllAudio; }
    bool isBgMusicOn() const { return m_BgMusic; }
    bool isEffectMusicOn() const { return m_EffectMusic; }
    const std::string& getBgMusicPath() const { return m_BgMusicPath; }

private:
    bool canPlayMusic() const { return m_AllAudio && m_BgMusic; }
    bool canPlayEffect() const { return m_AllAudio && m_EffectMusic; }

    eng::AudioEngine* m_Engine;
    std::string m_BgMusicPath;
    bool m_AllAudio = true;
    bool m_BgMusic = true;
    bool m_EffectMusic = true;
};
