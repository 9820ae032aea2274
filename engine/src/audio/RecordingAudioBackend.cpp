/*
 * Keeps a list of the audio calls made on it and can render them as lines of text, for comparing
 * or inspecting what was asked for. Each command is stored first and then passed to the silent
 * base backend, whose result the caller receives. The list is in call order, and a line shows just
 * the parameters that matter for its kind of call.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <sstream>

namespace eng {
namespace {

const char* nameOf(AudioCall::Kind kind) {
    // Without a default case, compilers can warn when a new kind has no name here. These names
    // begin the recorded lines, so changing one changes the text.
    switch (kind) {
        case AudioCall::Kind::PreloadMusic:
            return "preloadBackgroundMusic";
        case AudioCall::Kind::PlayMusic:
            return "playBackgroundMusic";
        case AudioCall::Kind::StopMusic:
            return "stopBackgroundMusic";
        case AudioCall::Kind::PauseMusic:
            return "pauseBackgroundMusic";
        case AudioCall::Kind::ResumeMusic:
            return "resumeBackgroundMusic";
        case AudioCall::Kind::PreloadEffect:
            return "preloadEffect";
        case AudioCall::Kind::PlayEffect:
            return "playEffect";
        case AudioCall::Kind::StopEffect:
            return "stopEffect";
        case AudioCall::Kind::StopAllEffects:
            return "stopAllEffects";
    }
    // Reached only by a value outside the listed kinds.
    return "?";
}

}  // namespace

std::string AudioCall::toString() const {
    std::ostringstream line;
    line << nameOf(kind);
    // Calls without a file, such as the stop calls, leave no stray space.
    if (!path.empty())
        line << ' ' << path;
    switch (kind) {
        case Kind::PlayMusic:
            // Music takes no pitch, pan or gain, so printing them would show mere defaults.
            // Booleans appear as 0 or 1.
            line << " loop=" << params.loop;
            break;
        case Kind::PlayEffect:
            // Gives for example "playEffect a.wav id=3 loop=0 pitch=1 pan=0 gain=1"; the id lets a
            // later stopEffect line be matched to it.
            line << " id=" << id << " loop=" << params.loop << " pitch=" << params.pitch
                 << " pan=" << params.pan << " gain=" << params.gain;
            break;
        case Kind::StopEffect:
            line << " id=" << id;
            break;
        default:
            break;
    }
    return line.str();
}

void RecordingAudioBackend::record(AudioCall::Kind kind, const std::string& path, uint32_t id,
                                   const EffectParams& params) {
    // Copies the path and parameters, so an entry stays valid after the caller's objects are gone.
    m_calls.push_back(AudioCall{kind, path, id, params});
}

std::vector<std::string> RecordingAudioBackend::getCallLines() const {
    std::vector<std::string> lines;
    // One line per call, so the final size is known in advance.
    lines.reserve(m_calls.size());
    for (const AudioCall& call : m_calls)
        lines.push_back(call.toString());
    return lines;
}

void RecordingAudioBackend::preloadBackgroundMusic(const SoundFile& file) {
    // Records the path as requested instead of the resolved one, so the lines do not depend on
    // where the files were found.
    record(AudioCall::Kind::PreloadMusic, file.path);
    SilentAudioBackend::preloadBackgroundMusic(file);
}

void RecordingAudioBackend::playBackgroundMusic(const SoundFile& file, bool loop) {
    // Loop is the single setting music has; it travels in an EffectParams so that all calls share
    // one record type.
    EffectParams params;
    params.loop = loop;
    // The 0 stands for no id, as music is not addressed by one.
    record(AudioCall::Kind::PlayMusic, file.path, 0, params);
    SilentAudioBackend::playBackgroundMusic(file, loop);
}

void RecordingAudioBackend::stopBackgroundMusic() {
    record(AudioCall::Kind::StopMusic);
    SilentAudioBackend::stopBackgroundMusic();
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    record(AudioCall::Kind::PauseMusic);
    SilentAudioBackend::pauseBackgroundMusic();
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    record(AudioCall::Kind::ResumeMusic);
    SilentAudioBackend::resumeBackgroundMusic();
}

void RecordingAudioBackend::preloadEffect(const SoundFile& file) {
    record(AudioCall::Kind::PreloadEffect, file.path);
    SilentAudioBackend::preloadEffect(file);
}

bool RecordingAudioBackend::playEffect(uint32_t id, const SoundFile& file,
                                       const EffectParams& params) {
    // Recorded before the base class answers, so a refused effect would be listed as well. The
    // parameters are those received here, after the limits in AudioEngine::playEffect when the
    // call came through it.
    record(AudioCall::Kind::PlayEffect, file.path, id, params);
    return SilentAudioBackend::playEffect(id, file, params);
}

void RecordingAudioBackend::stopEffect(uint32_t id) {
    // The empty path is skipped when the line is written, leaving "stopEffect id=3" for id 3.
    record(AudioCall::Kind::StopEffect, {}, id);
    SilentAudioBackend::stopEffect(id);
}

void RecordingAudioBackend::stopAllEffects() {
    record(AudioCall::Kind::StopAllEffects);
    SilentAudioBackend::stopAllEffects();
}

}  // namespace eng
