/*
 * Turns window input into script lines, with the time between inputs written as a count of frames
 * ahead of the next command. open() has to succeed before record() writes anything; without a
 * file, record() returns at once.
 */
#include "Recorder.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/GLView.h"

using eng::ViewInput;

SessionRecorder::~SessionRecorder() {
    if (m_file)
        std::fclose(m_file);
}

bool SessionRecorder::open(const std::string& path) {
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        eng::logError("salon: cannot write the recording %s", path.c_str());
        return false;
    }
    std::fprintf(m_file, "# recorded in the salon window; replay with --headless --script\n");
    return true;
}

void SessionRecorder::record(const ViewInput& input, double gameTime) {
    if (!m_file)
        return;
    // Time between inputs becomes whole 1/60 s frames, the step of headless runs.
    const long frame = std::lround(gameTime * 60);
    // Counting from the session's start keeps rounding errors from adding up: with 12 frames
    // written, an input at 0.5 s falls on frame 30 and gives "frames 18". Inputs that round to the
    // same frame get no line between them.
    if (frame > m_framesWritten) {
        std::fprintf(m_file, "frames %ld\n", frame - m_framesWritten);
        m_framesWritten = frame;
    }
    switch (input.kind) {
        case ViewInput::Kind::TouchBegin:
            std::fprintf(m_file, "down %.0f %.0f\n", input.x, input.y);
            break;
        case ViewInput::Kind::TouchMove:
            std::fprintf(m_file, "move %.0f %.0f\n", input.x, input.y);
            break;
        case ViewInput::Kind::TouchEnd:
            std::fprintf(m_file, "up %.0f %.0f\n", input.x, input.y);
            break;
        case ViewInput::Kind::TouchCancel:
            std::fprintf(m_file, "cancel %.0f %.0f\n", input.x, input.y);
            break;
        case ViewInput::Kind::BackKey:
            // The runner's "key back" delivers the press and the release together.
            if (input.pressed)
                std::fprintf(m_file, "key back\n");
            break;
        case ViewInput::Kind::EnterBackground:
            std::fprintf(m_file, "background\n");
            break;
        case ViewInput::Kind::EnterForeground:
            std::fprintf(m_file, "foreground\n");
            break;
    }
    // Flushed after each input, so that the script is complete up to here even if the program
    // dies.
    std::fflush(m_file);
}
