#pragma once
// The interface every sound output implements: the sound device, a silent stand-in and a
// recording one for tests and headless runs.

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

/// A sound the game asked for and the existing file it resolved to.
struct SoundFile {
    /// As the game named it (usually relative to the resource root).
    std::string path;
    /// The file found through FileUtils.
    std::string fullPath;
};

/// How one effect is played.
struct EffectParams {
    bool loop = false;
    /// Playback speed factor; 1 plays the file as recorded.
    float pitch = 1.f;
    /// -1 full left, 0 centre, 1 full right.
    float pan = 0.f;
    /// 0 silent to 1 full volume.
    float gain = 1.f;
};

/// One background music and any number of effects. Called on the main thread only; the
/// AudioEngine front resolves files and hands out effect ids before calling in.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Opens the sound device, or returns null (with a log line) when none opens.
    static std::unique_ptr<AudioBackend> openDevice();

    virtual void preloadBackgroundMusic(const SoundFile& file) = 0;
    /// Replaces any music that plays; `loop` repeats it until stopped.
    virtual void playBackgroundMusic(const SoundFile& file, bool loop) = 0;
    /// Stops the music; its data stays loaded.
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    /// True while music plays and is not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void preloadEffect(const SoundFile& file) = 0;
    /// Starts an effect under `id` (never 0, unique among the effects still playing). False
    /// when it could not start.
    virtual bool playEffect(uint32_t id, const SoundFile& file, const EffectParams& params) = 0;
    /// True while the effect with `id` plays.
    virtual bool isEffectPlaying(uint32_t id) const = 0;
    /// Stops one effect; unknown or finished ids are ignored.
    virtual void stopEffect(uint32_t id) = 0;
    virtual void stopAllEffects() = 0;
};

}  // namespace eng
