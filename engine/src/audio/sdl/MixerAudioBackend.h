#pragma once
// The sound device through SDL2_mixer.

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

/// Plays music and effects on the sound card. Effects are decoded once and cached by file;
/// each channel remembers the id of the effect last started on it, which stays valid while the
/// channel plays. No mixer callback is installed, so nothing runs on the audio thread but the
/// mixer itself. Pitch is not supported by the mixer: effects play at their recorded speed.
class MixerAudioBackend : public AudioBackend {
public:
    /// Opens the device; null (with a log line) when it does not open.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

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

private:
    MixerAudioBackend();
    /// The music of `file`, loading it in place of the one held; false (logged) if undecodable.
    bool loadMusic(const SoundFile& file);
    /// The cached effect data of `file`, decoding it on first use; null (logged) if undecodable.
    Mix_Chunk* chunkFor(const SoundFile& file);
    /// An idle channel, adding channels when all are busy; -1 when the most allowed are busy.
    int freeChannel();
    /// The channel playing effect `id`, or -1.
    int channelOf(uint32_t id) const;

    Mix_Music* m_music = nullptr;
    std::string m_musicFullPath;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::vector<uint32_t> m_channelEffectIds;
};

}  // namespace eng
