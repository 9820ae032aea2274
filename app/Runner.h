#pragma once
// Headless play: a virtual clock, one 1/60 s frame at a time, and the script commands.

#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script.h"
#include "engine/core/Clock.h"
#include "engine/core/Types.h"

namespace eng {
class GLView;
class RecordingAudioBackend;
}  // namespace eng

class HeadlessRunner {
public:
    /// Installs the virtual clock and captures the log; both last as long as the runner.
    HeadlessRunner(eng::GLView* view, std::string outDir, std::string albumDir);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    /// Plays the commands in order until the game ends, then prints a one-line summary. 0 when
    /// every command played, every expect held and every file was written, the settings file
    /// included; 1 otherwise.
    int run(const std::vector<ScriptCommand>& commands);
    /// Plays one command.
    void execute(const ScriptCommand& command);
    /// Advances `count` frames: clock, finished background loads, then the engine's frame.
    void stepFrames(long count);
    /// Draws the state reached by the last stepped frame, once.
    void drawCurrentFrame();
    /// Writes the last frame to `outDir/name.png`.
    bool writeShot(const std::string& name);
    nlohmann::json state() const;
    unsigned framesPlayed() const { return m_frame; }
    /// Forgets the sounds recorded so far: after each dump, and in a long run that never dumps.
    void forgetAudioCalls();

private:
    /// The frame pixels of the command's points; false (a failure, logged) when a node is
    /// not shown.
    bool resolve(const ScriptCommand& command, std::vector<eng::Vec2>& pixels);
    void touch(const ScriptCommand& command);
    void drag(const ScriptCommand& command);
    void expect(const ScriptCommand& command);
    void reportUnsavedSettings(const ScriptCommand& command);
    /// The commands from `first` on, which the game's end left unplayed: one failure.
    void reportUnplayed(const std::vector<ScriptCommand>& commands, size_t first);
    void printSummary() const;
    bool writeDump(const std::string& name);
    std::string outPath(const std::string& name, const char* extension) const;
    std::vector<std::string> effectsSinceLastDump() const;

    eng::GLView* m_view;
    std::string m_outDir;
    std::string m_albumDir;
    eng::VirtualClock m_clock;
    unsigned m_frame = 0;
    bool m_frameUndrawn = true;
    std::deque<std::string> m_logLines;
    /// Failed commands of every kind, the failed expects among them.
    int m_failures = 0;
    int m_expects = 0;
    int m_failedExpects = 0;
    // Owned by the audio engine; records what the game played instead of sounding.
    eng::RecordingAudioBackend* m_audio = nullptr;
};
