#pragma once
// Silent sound output that keeps a list of every call, so tests and headless runs can tell
// which sounds the game asked for.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"

namespace eng {

/// One call the recording backend received.
struct AudioCall {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PreloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
    };
    Kind kind;
    /// The sound as the game named it; empty for calls without a file.
    std::string path;
    /// The effect id for PlayEffect and StopEffect, else 0.
    uint32_t id = 0;
    /// Loop flag and effect parameters of PlayMusic / PlayEffect.
    EffectParams params;

    /// One readable line, e.g. "playEffect sound/a.mp3 id=3 loop=0 pitch=1 pan=0 gain=1".
    std::string toString() const;
};

/// Behaves like the silent backend and appends every call to an inspectable list.
class RecordingAudioBackend : public SilentAudioBackend {
public:
    void preloadBackgroundMusic(const SoundFile& file) override;
    void playBackgroundMusic(const SoundFile& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;

    void preloadEffect(const SoundFile& file) override;
    bool playEffect(uint32_t id, const SoundFile& file, const EffectParams& params) override;
    void stopEffect(uint32_t id) override;
    void stopAllEffects() override;

    const std::vector<AudioCall>& getCalls() const { return m_calls; }
    /// Every call as a line of AudioCall::toString.
    std::vector<std::string> getCallLines() const;
    void clearCalls() { m_calls.clear(); }

private:
    void record(AudioCall::Kind kind, const std::string& path = {}, uint32_t id = 0,
                const EffectParams& params = {});

    std::vector<AudioCall> m_calls;
};

}  // namespace eng
