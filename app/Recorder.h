#pragma once
// Writes what the player did in the window as a script the headless runner can replay.

#include <cstdio>
#include <string>

namespace eng {
struct ViewInput;
}

class SessionRecorder {
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// Starts a new script at `path`; false (logged) when it cannot be written.
    bool open(const std::string& path);
    /// Writes one input that happened `gameTime` seconds into the session.
    void record(const eng::ViewInput& input, double gameTime);

private:
    std::FILE* m_file = nullptr;
    long m_framesWritten = 0;
};
