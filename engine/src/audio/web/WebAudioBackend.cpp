// The browser's sound device: Web Audio. Files are read from the in-memory file system and
// decoded by the browser (which decodes MP3 itself); every effect is a buffer source through its
// own gain and stereo panner. The page's start tap resumes the audio context, which browsers
// keep suspended until a gesture.

#include <emscripten/emscripten.h>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// JavaScript, kept as written.
// clang-format off
// The sound state lives on the module object: decoded buffers by path, the playing sources by
// effect id (the music under the key "music"), each with where it is so it can pause.
EM_JS(int, webAudioOpen, (), {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context)
        return 0;
    const context = Module.audioContext || new Context();
    Module.audioContext = context;
    const sound =
        {context : context, buffers : new Map(), decoding : new Map(), playing : new Map()};
    sound.decode = function(path) {
        if (sound.buffers.has(path))
            return Promise.resolve(sound.buffers.get(path));
        if (!sound.decoding.has(path)) {
            let bytes;
            try {
                bytes = FS.readFile(path);
            } catch (error) {
                return Promise.reject(error);
            }
            const data = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
            sound.decoding.set(path, context.decodeAudioData(data).then(function(buffer) {
                sound.buffers.set(path, buffer);
                sound.decoding.delete(path);
                return buffer;
            }));
        }
        return sound.decoding.get(path);
    };
    // Starts (or restarts after a pause) the entry's source at its kept position.
    sound.start = function(key, entry) {
        const source = context.createBufferSource();
        source.buffer = entry.buffer;
        source.loop = entry.loop;
        source.playbackRate.value = entry.pitch;
        const gain = context.createGain();
        gain.gain.value = entry.gain;
        let node = source.connect(gain);
        if (context.createStereoPanner) {
            const panner = context.createStereoPanner();
            panner.pan.value = entry.pan;
            node = gain.connect(panner);
        }
        node.connect(context.destination);
        source.onended = function() {
            // A stopped source ends later, when its key may already name a newer sound.
            if (sound.playing.get(key) === entry && entry.source === source && !entry.paused)
                sound.playing.delete(key);
        };
        entry.source = source;
        entry.startedAt = context.currentTime;
        source.start(0, entry.position % entry.buffer.duration);
    };
    sound.play = function(key, path, loop, pitch, pan, gain) {
        sound.stop(key);
        const entry = {
            path : path,
            loop : loop,
            pitch : pitch,
            pan : pan,
            gain : gain,
            position : 0,
            paused : false,
            source : null,
            buffer : null
        };
        sound.playing.set(key, entry);
        sound.decode(path).then(
            function(buffer) {
                if (sound.playing.get(key) !== entry)
                    return;
                entry.buffer = buffer;
                if (!entry.paused)
                    sound.start(key, entry);
            },
            function() {
                if (sound.playing.get(key) === entry)
                    sound.playing.delete(key);
            });
    };
    sound.stop = function(key) {
        const entry = sound.playing.get(key);
        if (!entry)
            return;
        sound.playing.delete(key);
        if (entry.source)
            entry.source.stop();
    };
    sound.pause = function(entry) {
        if (entry.paused)
            return;
        entry.paused = true;
        if (!entry.source)
            return;
        entry.position += (context.currentTime - entry.startedAt) * entry.pitch;
        const source = entry.source;
        entry.source = null;
        source.stop();
    };
    sound.resume = function(key, entry) {
        if (!entry.paused)
            return;
        entry.paused = false;
        if (entry.buffer)
            sound.start(key, entry);
    };
    sound.effects = function() {
        return Array.from(sound.playing.keys()).filter(function(key) { return key !== "music"; });
    };
    // A hidden page gets no frames, so the game would only hear of it when shown again: the
    // context is suspended here, in the event itself, and resumed on showing only if this
    // suspended it. Sounds the game had stopped or paused stay so.
    sound.onVisibility = function() {
        if (document.hidden) {
            sound.resumeOnShow = context.state !== "closed";
            if (sound.resumeOnShow)
                context.suspend();
        } else if (sound.resumeOnShow) {
            sound.resumeOnShow = false;
            context.resume();
        }
    };
    document.addEventListener("visibilitychange", sound.onVisibility);
    Module.salonSound = sound;
    return 1;
});

// Every sound stops and the context closes: nothing can sound after the device is closed.
EM_JS(void, webAudioClose, (), {
    const sound = Module.salonSound;
    document.removeEventListener("visibilitychange", sound.onVisibility);
    Array.from(sound.playing.keys()).forEach(function(key) { sound.stop(key); });
    if (sound.context.state !== "closed")
        sound.context.close();
});

// The empty handler swallows a failed preload, which would otherwise surface as an unhandled
// rejection.
EM_JS(void, webAudioPreload, (const char* path),
      { Module.salonSound.decode(UTF8ToString(path)).catch(function(){}); });

EM_JS(void, webAudioPlay,
      (const char* key, const char* path, int loop, float pitch, float pan, float gain), {
          Module.salonSound.play(UTF8ToString(key), UTF8ToString(path), loop != 0, pitch, pan,
                                 gain);
      });

EM_JS(void, webAudioStop, (const char* key), { Module.salonSound.stop(UTF8ToString(key)); });

EM_JS(int, webAudioIsPlaying, (const char* key), {
    const entry = Module.salonSound.playing.get(UTF8ToString(key));
    return entry && !entry.paused ? 1 : 0;
});

EM_JS(void, webAudioPause, (const char* key, int pause), {
    const sound = Module.salonSound;
    const entry = sound.playing.get(UTF8ToString(key));
    if (entry && pause)
        sound.pause(entry);
    else if (entry)
        sound.resume(UTF8ToString(key), entry);
});

EM_JS(void, webAudioStopEffects, (), {
    const sound = Module.salonSound;
    sound.effects().forEach(function(key) { sound.stop(key); });
});
// clang-format on

constexpr char kMusicKey[] = "music";

// Ids become decimal strings, so an effect can never share the key "music".
std::string effectKey(uint32_t id) {
    return std::to_string(id);
}

class WebAudioBackend : public AudioBackend {
public:
    ~WebAudioBackend() override { webAudioClose(); }

    void preloadBackgroundMusic(const SoundFile& file) override {
        webAudioPreload(file.fullPath.c_str());
    }
    void playBackgroundMusic(const SoundFile& file, bool loop) override {
        // Music plays at recorded speed, centred and at full gain.
        webAudioPlay(kMusicKey, file.fullPath.c_str(), loop, 1.f, 0.f, 1.f);
    }
    void stopBackgroundMusic() override { webAudioStop(kMusicKey); }
    void pauseBackgroundMusic() override { webAudioPause(kMusicKey, 1); }
    void resumeBackgroundMusic() override { webAudioPause(kMusicKey, 0); }
    bool isBackgroundMusicPlaying() const override { return webAudioIsPlaying(kMusicKey); }

    void preloadEffect(const SoundFile& file) override { webAudioPreload(file.fullPath.c_str()); }
    bool playEffect(uint32_t id, const SoundFile& file, const EffectParams& params) override {
        webAudioPlay(effectKey(id).c_str(), file.fullPath.c_str(), params.loop, params.pitch,
                     params.pan, params.gain);
        // True means only that the request was made. Decoding finishes later, and a failure shows
        // as isEffectPlaying turning false.
        return true;
    }
    bool isEffectPlaying(uint32_t id) const override {
        return webAudioIsPlaying(effectKey(id).c_str());
    }
    void stopEffect(uint32_t id) override { webAudioStop(effectKey(id).c_str()); }
    void stopAllEffects() override { webAudioStopEffects(); }
};

}  // namespace

std::unique_ptr<AudioBackend> AudioBackend::openDevice() {
    if (!webAudioOpen()) {
        logWarn("AudioEngine: this browser has no Web Audio");
        return nullptr;
    }
    return std::make_unique<WebAudioBackend>();
}

}  // namespace eng
