/*
 * Plays music and effects through SDL_mixer. open brings up SDL audio, the MP3 decoder and the
 * device, and the destructor takes them down again. One music track is held at a time, while
 * decoded effects are cached by full path until the end. m_channelEffectIds maps each mixer
 * channel to the effect last started on it, which is how an id is turned back into a channel.
 */
#include "audio/sdl/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
// The channel count starts here and doubles on demand, 16 to 32 to 64, where the maximum below
// ends it.
constexpr int kInitialMixChannels = 16;
constexpr int kMaxMixChannels = 64;

}  // namespace

// Defines the factory declared by AudioBackend, so linking this source is what makes SDL_mixer the
// device behind AudioEngine.
std::unique_ptr<AudioBackend> AudioBackend::openDevice() {
    return MixerAudioBackend::open();
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarn("AudioEngine: SDL audio unavailable: %s", SDL_GetError());
        return nullptr;
    }
    // Only a warning, since other formats can still be played without MP3 support.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        logWarn("AudioEngine: MP3 decoding unavailable: %s", Mix_GetError());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        logWarn("AudioEngine: cannot open the sound device: %s", Mix_GetError());
        // Undoes the earlier steps in reverse order, because no object exists yet whose destructor
        // would do it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::MixerAudioBackend() {
    // Sized by the count the mixer really allocated, so that each channel number is a valid index;
    // 0 marks a channel without an effect.
    m_channelEffectIds.assign(Mix_AllocateChannels(kInitialMixChannels), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops first, since the chunks and the music must not be freed while the mixer reads
    // them. The device is closed only after both are freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (const auto& [path, chunk] : m_chunks)
        Mix_FreeChunk(chunk);
    if (m_music)
        Mix_FreeMusic(m_music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::loadMusic(const SoundFile& file) {
    if (m_music && m_musicFullPath == file.fullPath)
        return true;
    // The new track is loaded before the old one is freed, so a file that cannot be decoded leaves
    // the old one in place.
    Mix_Music* music = Mix_LoadMUS(file.fullPath.c_str());
    if (!music) {
        logWarn("AudioEngine: cannot decode music \"%s\": %s", file.path.c_str(), Mix_GetError());
        return false;
    }
    if (m_music)
        Mix_FreeMusic(m_music);
    m_music = music;
    m_musicFullPath = file.fullPath;
    return true;
}

void MixerAudioBackend::preloadBackgroundMusic(const SoundFile& file) {
    loadMusic(file);
}

void MixerAudioBackend::playBackgroundMusic(const SoundFile& file, bool loop) {
    if (!loadMusic(file))
        return;
    // For music the count is the number of plays: 1 plays once and -1 repeats without end.
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0)
        logWarn("AudioEngine: cannot play music \"%s\": %s", file.path.c_str(), Mix_GetError());
}

void MixerAudioBackend::stopBackgroundMusic() {
    Mix_HaltMusic();
}

void MixerAudioBackend::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

bool MixerAudioBackend::isBackgroundMusicPlaying() const {
    // The mixer still reports paused music as playing, so the pause has to be tested separately.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

// A chunk stays cached until the backend is destroyed, so channels can go on using it. A failed
// load is not cached, and the next request tries the file again.
Mix_Chunk* MixerAudioBackend::chunkFor(const SoundFile& file) {
    const auto cached = m_chunks.find(file.fullPath);
    if (cached != m_chunks.end())
        return cached->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.fullPath.c_str());
    if (!chunk) {
        logWarn("AudioEngine: cannot decode effect \"%s\": %s", file.path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks.emplace(file.fullPath, chunk);
    return chunk;
}

void MixerAudioBackend::preloadEffect(const SoundFile& file) {
    chunkFor(file);
}

int MixerAudioBackend::freeChannel() {
    // Takes any idle channel, whatever its group; -1 means that all are busy.
    int channel = Mix_GroupAvailable(-1);
    while (channel < 0 && static_cast<int>(m_channelEffectIds.size()) < kMaxMixChannels) {
        const int wanted =
            std::min(kMaxMixChannels, static_cast<int>(m_channelEffectIds.size()) * 2);
        // Growing keeps the ids of the running effects and gives the new channels 0. If all 64 are
        // busy the loop ends and -1 is returned.
        m_channelEffectIds.resize(Mix_AllocateChannels(wanted), 0);
        channel = Mix_GroupAvailable(-1);
    }
    return channel;
}

bool MixerAudioBackend::playEffect(uint32_t id, const SoundFile& file, const EffectParams& params) {
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk)
        return false;
    const int channel = freeChannel();
    if (channel < 0) {
        logInfo("AudioEngine: no free channel for effect \"%s\"", file.path.c_str());
        return false;
    }
    // Pan and volume go on the idle channel first so that not one buffer mixes without them.
    const float right = (params.pan + 1.f) / 2.f;
    // The nearer side stays at full volume while the other fades. Pan 0 gives 255 and 255; pan 0.5
    // makes right 0.75, so the left side gets 127 and the right 255; pan -1 gives 255 and 0.
    Mix_SetPanning(channel, static_cast<Uint8>(std::min(1.f, 2.f * (1.f - right)) * 255.f),
                   static_cast<Uint8>(std::min(1.f, 2.f * right) * 255.f));
    // Scales the gain to the mixer's whole-number range, whose maximum is 128: a gain of 0.5
    // becomes 64.
    Mix_Volume(channel, static_cast<int>(params.gain * MIX_MAX_VOLUME));
    // Here the count means extra repeats, unlike for music: 0 plays once and -1 loops without end.
    if (Mix_PlayChannel(channel, chunk, params.loop ? -1 : 0) < 0) {
        logWarn("AudioEngine: cannot play effect \"%s\": %s", file.path.c_str(), Mix_GetError());
        return false;
    }
    // Written only after a successful start, replacing the id of an effect that had ended on this
    // channel.
    m_channelEffectIds[channel] = id;
    return true;
}

int MixerAudioBackend::channelOf(uint32_t id) const {
    for (size_t channel = 0; channel < m_channelEffectIds.size(); ++channel) {
        // An effect that runs out leaves its id in the table, so the channel must also be playing
        // for the id to count as live.
        if (m_channelEffectIds[channel] == id && Mix_Playing(static_cast<int>(channel)))
            return static_cast<int>(channel);
    }
    return -1;
}

bool MixerAudioBackend::isEffectPlaying(uint32_t id) const {
    return channelOf(id) >= 0;
}

void MixerAudioBackend::stopEffect(uint32_t id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        // Cleared so that the stopped effect's id no longer matches this channel when another
        // sound plays on it.
        m_channelEffectIds[channel] = 0;
    }
}

void MixerAudioBackend::stopAllEffects() {
    // -1 addresses all effect channels; music is not on one of them and plays on.
    Mix_HaltChannel(-1);
    std::fill(m_channelEffectIds.begin(), m_channelEffectIds.end(), 0);
}

}  // namespace eng
