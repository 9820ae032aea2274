#pragma once
// Sound output that plays nothing audible but keeps the state a device would have, so the game
// behaves the same without a sound card.

#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

/// Used when no sound device opens. Music counts as playing from play to stop (paused in
/// between when paused); one-shot effects finish at once, looping ones play until stopped.
class SilentAudioBackend : public AudioBackend {
public:
    void preloadBackgroundMusic(const SoundFile& file) override;
    void playBackgroundMusic(const SoundFile& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const SoundFile& file) override;
    bool playEffect(uint32_t id, const SoundFile& file, const EffectParams& params) override;
    bool isEffectPlaying(uint32_t id) const override;
    void stopEffect(uint32_t id) override;
    void stopAllEffects() override;

    /// The music last played (as the game named it), empty before the first.
    const std::string& getBackgroundMusicPath() const { return m_musicPath; }

private:
    std::string m_musicPath;
    bool m_musicStarted = false;
    bool m_musicPaused = false;
    /// The ids of the looping effects still playing.
    std::set<uint32_t> m_loopingEffects;
};

}  // namespace eng
