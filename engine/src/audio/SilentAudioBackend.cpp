/*
 * Tracks what would be playing without making any sound. Music is a started flag and a paused
 * flag, while effects are remembered by id only when they loop, because a one-shot effect counts
 * as finished as soon as it starts.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace eng {

void SilentAudioBackend::preloadBackgroundMusic(const SoundFile&) {}

void SilentAudioBackend::playBackgroundMusic(const SoundFile& file, bool) {
    m_musicPath = file.path;
    m_musicStarted = true;
    m_musicPaused = false;
}

void SilentAudioBackend::stopBackgroundMusic() {
    m_musicStarted = false;
    m_musicPaused = false;
}

void SilentAudioBackend::pauseBackgroundMusic() {
    // Pausing takes hold only on started music, so with none started the flag stays false.
    m_musicPaused = m_musicStarted;
}

void SilentAudioBackend::resumeBackgroundMusic() {
    m_musicPaused = false;
}

bool SilentAudioBackend::isBackgroundMusicPlaying() const {
    return m_musicStarted && !m_musicPaused;
}

void SilentAudioBackend::preloadEffect(const SoundFile&) {}

bool SilentAudioBackend::playEffect(uint32_t id, const SoundFile&, const EffectParams& params) {
    if (params.loop)
        m_loopingEffects.insert(id);
    return true;
}

bool SilentAudioBackend::isEffectPlaying(uint32_t id) const {
    return m_loopingEffects.count(id) != 0;
}

void SilentAudioBackend::stopEffect(uint32_t id) {
    m_loopingEffects.erase(id);
}

void SilentAudioBackend::stopAllEffects() {
    m_loopingEffects.clear();
}

}  // namespace eng
