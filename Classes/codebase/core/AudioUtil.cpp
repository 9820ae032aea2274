/*
 * Puts three stored switches in front of the engine's music and effect calls. Starting or resuming
 * a sound first checks the master switch together with the one for its kind, while stopping and
 * pausing pass straight through. The path of the music last asked for is kept even while muted,
 * and switchAllAudio() plays from it when sound comes back. Each change of a switch is written to
 * the settings at once.
 */
#include "codebase/core/AudioUtil.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/UserSettings.h"

namespace {

// The shared instance, made on first use and kept to the end of the process.
AudioUtil* s_Instance = nullptr;

}  // namespace

AudioUtil* AudioUtil::getInstance() {
    if (!s_Instance) {
        s_Instance = new AudioUtil();
        s_Instance->loadAudioConfig();
    }
    return s_Instance;
}

AudioUtil::AudioUtil() : m_Engine(eng::AudioEngine::getInstance()) {}

void AudioUtil::loadAudioConfig() {
    const eng::UserSettings* settings = eng::UserSettings::getInstance();
    m_AllAudio = settings->getBool(kAllAudioKey, true);
    m_BgMusic = settings->getBool(kBgMusicKey, true);
    m_EffectMusic = settings->getBool(kEffectMusicKey, true);
}

void AudioUtil::saveAudioConfig() {
    eng::UserSettings* settings = eng::UserSettings::getInstance();
    settings->setBool(kAllAudioKey, m_AllAudio);
    settings->setBool(kBgMusicKey, m_BgMusic);
    settings->setBool(kEffectMusicKey, m_EffectMusic);
    settings->flush();
}

void AudioUtil::resetForTests() {
    // Without an instance there is nothing to reset: the first getInstance() reads the switches
    // itself.
    if (!s_Instance)
        return;
    s_Instance->m_BgMusicPath.clear();
    s_Instance->loadAudioConfig();
}

void AudioUtil::preloadBackgroundMusic(const std::string& path) {
    m_Engine->preloadBackgroundMusic(path);
}

void AudioUtil::preloadEffect(const std::string& path) {
    m_Engine->preloadEffect(path);
}

void AudioUtil::playBackGroundMusic(const std::string& path) {
    const bool changed = path != m_BgMusicPath;
    // Stored before the mute check, so that a request made while muted is the piece
    // switchAllAudio() later starts.
    if (changed)
        m_BgMusicPath = path;
    if (!canPlayMusic())
        return;
    // An empty path asks for silence and stops the music on every such call. For the same
    // non-empty path neither branch runs, which is what lets the piece play on.
    if (m_BgMusicPath.empty()) {
        m_Engine->stopBackgroundMusic();
    } else if (changed) {
        m_Engine->stopBackgroundMusic();
        m_Engine->playBackgroundMusic(m_BgMusicPath, true);
    }
}

void AudioUtil::stopBackGroundMusic() {
    // The remembered path stays, so switchAllAudio() can still start this piece again.
    m_Engine->stopBackgroundMusic();
}

void AudioUtil::pauseBackgroundMusic() {
    m_Engine->pauseBackgroundMusic();
}

void AudioUtil::resumeBackgroundMusic() {
    if (canPlayMusic())
        m_Engine->resumeBackgroundMusic();
}

unsigned int AudioUtil::playEffect(const std::string& path, bool loop) {
    if (!canPlayEffect())
        return kNoSoundId;
    const unsigned int soundId = m_Engine->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
    // The engine answers 0 when it could not start the effect (a missing file, say).
    return soundId == 0 ? kNoSoundId : soundId;
}

unsigned int AudioUtil::playEffectWithStop(const std::string& path, bool loop,
                                           unsigned int soundId) {
    // Checked before the stop as well as in playEffect(), so that a muted call leaves the effect
    // `soundId` alone.
    if (!canPlayEffect())
        return kNoSoundId;
    m_Engine->stopEffect(soundId);
    return playEffect(path, loop);
}

void AudioUtil::stopEffectBySoundId(unsigned int soundId) {
    m_Engine->stopEffect(soundId);
}

void AudioUtil::stopAllEffect() {
    m_Engine->stopAllEffects();
}

void AudioUtil::stopEffectByPath(const std::string&) {}

void AudioUtil::playRandomEffect(std::vector<std::string> paths) {
    ENG_ASSERT(!paths.empty(), "playRandomEffect: no sound to pick from");
    // Needed wherever the assertion lets execution continue: the remainder below would divide by
    // zero for an empty list.
    if (paths.empty())
        return;
    // The remainder lies between 0 and the list size minus 1. With three paths, a draw of 7 gives
    // 7 % 3 = 1, the second path.
    const int index = static_cast<int>(eng::Random::nextInt() % paths.size());
    eng::logDebug("================>index:%d", index);
    playEffect(paths[index], false);
}

void AudioUtil::switchAllAudio() {
    // Flipped first, so that the branch acts on the new state. The music and effect switches keep
    // their values.
    m_AllAudio = !m_AllAudio;
    if (m_AllAudio) {
        // Before any scene asked for music there is nothing to play.
        if (!m_BgMusicPath.empty())
            m_Engine->playBackgroundMusic(m_BgMusicPath, true);
    } else {
        m_Engine->stopBackgroundMusic();
        m_Engine->stopAllEffects();
    }
    saveAudioConfig();
}

void AudioUtil::openAllAudio() {
    // Turns on all three switches but starts no playback.
    m_AllAudio = true;
    openBgMusic();
    openAllEffect();
    saveAudioConfig();
}

void AudioUtil::openBgMusic() {
    m_BgMusic = true;
    saveAudioConfig();
}

void AudioUtil::openAllEffect() {
    m_EffectMusic = true;
    saveAudioConfig();
}

void AudioUtil::closeAllAudio() {
    // The two calls stop what is sounding and turn off their own switches; the master switch
    // follows, and the last save stores all three as off.
    closeBgMusic();
    closeAllEffect();
    m_AllAudio = false;
    saveAudioConfig();
}

void AudioUtil::closeBgMusic() {
    m_Engine->stopBackgroundMusic();
    m_BgMusic = false;
    saveAudioConfig();
}

void AudioUtil::closeAllEffect() {
    m_Engine->stopAllEffects();
    m_EffectMusic = false;
    saveAudioConfig();
}

void AudioUtil::exitStopAndSaveConfig() {
    // The switches keep their values while the sound stops, so the next run starts with the
    // player's settings.
    m_Engine->stopAllEffects();
    m_Engine->stopBackgroundMusic();
    saveAudioConfig();
}
