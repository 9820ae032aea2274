/*
 * Gives the game one place to play music and effects, and passes the work to a replaceable
 * backend. Calls that take a path first resolve it to a full path, and a missing file ends there
 * with a warning. getBackend opens the sound device on first use and falls back to a silent
 * backend, so the other methods need no null check. Effects are known to the caller by ids that
 * are chosen here.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// The game uses the all-ones id to mean "no sound"; 0 means "nothing started".
constexpr uint32_t kNoSoundId = 0xFFFFFFFFu;

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

// The previous backend is destroyed by the assignment, together with whatever it was playing.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend = std::move(backend);
}

AudioBackend* AudioEngine::getBackend() {
    if (!m_backend) {
        m_backend = AudioBackend::openDevice();
        if (!m_backend) {
            logWarn("AudioEngine: no sound device opened, sound is silent");
            // The silent backend is kept, so a failed device is not tried again on each call, only
            // after end or setBackend.
            m_backend = std::make_unique<SilentAudioBackend>();
        }
    }
    return m_backend.get();
}

void AudioEngine::end() {
    // Not final: the next call that needs a backend opens a new one through getBackend.
    m_backend.reset();
}

// Keeps both paths: the backend loads by the full one, while messages show the one the game asked
// for. operation only serves the warning.
bool AudioEngine::resolve(const std::string& path, const char* operation, SoundFile& file) {
    file.path = path;
    file.fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (file.fullPath.empty()) {
        logWarn("AudioEngine: %s: sound file \"%s\" not found", operation, path.c_str());
        return false;
    }
    return true;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    SoundFile file;
    if (resolve(path, "preloadBackgroundMusic", file))
        getBackend()->preloadBackgroundMusic(file);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    SoundFile file;
    if (resolve(path, "playBackgroundMusic", file))
        getBackend()->playBackgroundMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic() {
    getBackend()->stopBackgroundMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    getBackend()->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    getBackend()->resumeBackgroundMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    return getBackend()->isBackgroundMusicPlaying();
}

void AudioEngine::preloadEffect(const std::string& path) {
    SoundFile file;
    if (resolve(path, "preloadEffect", file))
        getBackend()->preloadEffect(file);
}

uint32_t AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                 float gain) {
    SoundFile file;
    if (!resolve(path, "playEffect", file))
        return 0;
    // Out-of-range values are pulled to the nearest limit: a pan of 3 becomes 1, a gain of -0.5
    // becomes 0 and a negative pitch becomes 0.
    const EffectParams params{loop, std::max(pitch, 0.f), std::clamp(pan, -1.f, 1.f),
                              std::clamp(gain, 0.f, 1.f)};
    const uint32_t id = nextEffectId();
    // The id is passed on only if the backend started the effect; 0 tells the caller that there is
    // nothing to stop.
    return getBackend()->playEffect(id, file, params) ? id : 0;
}

// Counts up, wrapping past the two reserved values, and skips any id still in use so that an
// id is never shared by two live effects even after the counter wrapped.
uint32_t AudioEngine::nextEffectId() {
    AudioBackend* backend = getBackend();
    do {
        ++m_lastEffectId;
        // Going from the all-ones value straight to 1 also skips 0, so a single test covers both
        // reserved values.
        if (m_lastEffectId == kNoSoundId)
            m_lastEffectId = 1;
    } while (backend->isEffectPlaying(m_lastEffectId));
    return m_lastEffectId;
}

void AudioEngine::stopEffect(uint32_t soundId) {
    // 0 is what a failed playEffect returned, so callers may pass it on unchecked. It must not
    // reach the backend, where 0 can mark a channel without an effect.
    if (soundId != 0)
        getBackend()->stopEffect(soundId);
}

void AudioEngine::stopAllEffects() {
    getBackend()->stopAllEffects();
}

}  // namespace eng
