#pragma once
// Command-line options of the salon program.

#include <cstdint>
#include <string>

#include "engine/core/Types.h"

struct Options {
    bool headless = false;
    eng::Size frameSize{640, 960};
    /// Frames a headless run without a script plays.
    int frames = 240;
    uint32_t seed = 20261223;
    std::string scriptFile;
    std::string outDir;
    std::string resourceDir;
    std::string settingsFile;
    std::string albumDir;
    std::string logFile;
    std::string recordFile;
};

/// Parses argv; on a malformed option prints the usage and returns false.
bool parseOptions(int argc, char** argv, Options& options);
