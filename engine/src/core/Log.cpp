/*
 * Turns printf-style calls into finished lines and sends each to stderr, an optional log file and
 * an optional hook. The public log functions build their text with formatLine and pass it to
 * writeLine, which does all the output under g_logMutex. The threshold holds back stderr only, so
 * the file and the hook receive lines of every level.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace eng {
namespace {

// Recursive so that a hook which itself logs does not deadlock; the flag below keeps such a
// line from re-entering the hook.
std::recursive_mutex g_logMutex;
FILE* g_logFile = nullptr;
// Runs with g_logMutex held, so a slow hook holds up logging on other threads.
std::function<void(const std::string&)> g_logHook;
thread_local bool t_inHook = false;
std::atomic<LogLevel> g_threshold{LogLevel::Warn};

// Formats in two passes: the first only measures, the second writes. A va_list can be read once,
// so the measuring pass works on a copy.
std::string formatLine(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // Covers both a formatting error (negative) and an empty result (zero).
    if (length <= 0)
        return {};
    // One extra char for the terminating NUL: "x=%d" with 12 measures 4 and needs 5.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void writeLine(LogLevel level, const std::string& line) {
    std::lock_guard<std::recursive_mutex> lock(g_logMutex);
    if (level >= g_threshold.load())
        std::fprintf(stderr, "%s\n", line.c_str());
    if (g_logFile) {
        std::fprintf(g_logFile, "%s\n", line.c_str());
        // Flushed per line, so lines already written are not lost in the stdio buffer if the
        // process dies.
        std::fflush(g_logFile);
    }
    // A line logged by the hook itself still reached stderr and the file above; only the second
    // hook call is skipped.
    if (g_logHook && !t_inHook) {
        t_inHook = true;
        g_logHook(line);
        t_inHook = false;
    }
}

char levelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return 'D';
        case LogLevel::Info:
            return 'I';
        case LogLevel::Warn:
            return 'W';
        case LogLevel::Error:
            return 'E';
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return '?';
}

}  // namespace

// Declares `text`: the printf-style pattern `last` filled with the arguments after it.
#define ENG_FORMAT_ARGUMENTS(text, last)       \
    va_list args;                              \
    va_start(args, last);                      \
    std::string text = formatLine(last, args); \
    va_end(args)

std::string format(const char* pattern, ...) {
    ENG_FORMAT_ARGUMENTS(text, pattern);
    return text;
}

void logDebug(const char* format, ...) {
    ENG_FORMAT_ARGUMENTS(text, format);
    writeLine(LogLevel::Debug, text);
}

void logInfo(const char* format, ...) {
    ENG_FORMAT_ARGUMENTS(text, format);
    writeLine(LogLevel::Info, text);
}

void logWarn(const char* format, ...) {
    ENG_FORMAT_ARGUMENTS(text, format);
    writeLine(LogLevel::Warn, text);
}

void logError(const char* format, ...) {
    ENG_FORMAT_ARGUMENTS(text, format);
    writeLine(LogLevel::Error, text);
}

void logTagged(LogLevel level, const char* tag, const char* format, ...) {
    ENG_FORMAT_ARGUMENTS(text, format);
    // For example, level Warn, tag "net" and text "lost" give "W/net: lost".
    writeLine(level, std::string(1, levelLetter(level)) + "/" + tag + ": " + text);
}

#undef ENG_FORMAT_ARGUMENTS

void setLogThreshold(LogLevel level) {
    g_threshold.store(level);
}

bool setLogFile(const std::string& path) {
    FILE* file = nullptr;
    // The new file is opened before the old one is closed, so a failure leaves the current log in
    // use and the error below still reaches it. An empty path leaves file null, which turns file
    // logging off.
    if (!path.empty()) {
        file = std::fopen(path.c_str(), "a");
        if (!file) {
            logError("Log: cannot open log file %s", path.c_str());
            return false;
        }
    }
    std::lock_guard<std::recursive_mutex> lock(g_logMutex);
    if (g_logFile)
        std::fclose(g_logFile);
    g_logFile = file;
    return true;
}

void setLogHook(std::function<void(const std::string& line)> hook) {
    std::lock_guard<std::recursive_mutex> lock(g_logMutex);
    g_logHook = std::move(hook);
}

void reportAssert(const char* message, const char* file, const char* function, int line) {
    // Keeps the part after the last slash: "src/core/A.cpp" becomes "A.cpp".
    const char* slash = std::strrchr(file, '/');
    const char* baseName = slash ? slash + 1 : file;
    // Both lines under one lock so another thread's line cannot fall between them.
    std::lock_guard<std::recursive_mutex> lock(g_logMutex);
    logError("Assert failed: %s", message);
    logError("%s function:%s line:%d", baseName, function, line);
}

}  // namespace eng
