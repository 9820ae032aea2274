#pragma once
// The engine's audio service: one background music and many effects over a replaceable
// backend.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

/// The front the game calls. Paths are looked up through FileUtils; a missing file gives a log
/// line and nothing is played. The sound device opens on the first call that needs it; when it
/// does not open, sound goes silent (one log line) and everything else goes on.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    /// Uses `backend` for every later call and drops the previous one (closing it). Null goes
    /// back to the sound device, opened on the next call.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// The backend in use, opening the device (or the silent stand-in) if none is yet.
    AudioBackend* getBackend();
    /// Stops every sound and closes the backend; the next call opens the device again.
    void end();

    void preloadBackgroundMusic(const std::string& path);
    /// Starts `path` as the background music, replacing what plays.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    /// Stops the music; its data stays loaded for the next play.
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();

    void preloadEffect(const std::string& path);
    /// Plays an effect and returns its id, never 0 and never 0xFFFFFFFF, unique among the
    /// effects still playing. Returns 0 when nothing started (missing file, undecodable data).
    uint32_t playEffect(const std::string& path, bool loop = false, float pitch = 1.f,
                        float pan = 0.f, float gain = 1.f);
    /// Stops one effect; 0, unknown and finished ids are ignored.
    void stopEffect(uint32_t soundId);
    void stopAllEffects();

private:
    AudioEngine() = default;
    /// The file `path` names, or false with a log line naming `operation` when there is none.
    static bool resolve(const std::string& path, const char* operation, SoundFile& file);
    uint32_t nextEffectId();

    std::unique_ptr<AudioBackend> m_backend;
    uint32_t m_lastEffectId = 0;
};

}  // namespace eng
