#pragma once
// The engine log: printf-style lines, each at a level, to stderr, an optional file, and an
// optional capture hook. Standard error shows the lines at or above a threshold (warnings by
// default); the file and the hook get every line.

#include <functional>
#include <string>

namespace eng {

/// In rising order: `Debug` for tracing (the game's chatty lines), `Info` for what a run did
/// (a photo saved, a screenshot written), `Warn` for bad input the program goes on without,
/// `Error` for work that failed (a file not written, a check that did not hold).
enum class LogLevel { Debug, Info, Warn, Error };

/// printf-style formatting into a string, with no length limit (the log lines are made so).
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

/// Each writes one line at its level.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Writes one line under a tag and level, the way the platform log shows it ("D/main: ...").
void logTagged(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

/// The lowest level standard error shows (`Warn` until changed).
void setLogThreshold(LogLevel level);

/// Also appends every line to `path` (empty to stop). Returns false if the file cannot be opened.
bool setLogFile(const std::string& path);
/// Receives every line after it is written; pass an empty function to remove. For tests and for
/// the headless state dump.
void setLogHook(std::function<void(const std::string& line)> hook);

/// The assertion report: logs "Assert failed: <message>" and the source position as errors.
/// Play goes on.
void reportAssert(const char* message, const char* file, const char* function, int line);

}  // namespace eng

/// Reports a failed precondition through the log without stopping the program.
#define ENG_ASSERT(cond, message)                                       \
    do {                                                                \
        if (!(cond))                                                    \
            ::eng::reportAssert(message, __FILE__, __func__, __LINE__); \
    } while (0)
