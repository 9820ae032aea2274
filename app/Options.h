#pragma once
// Command-line options of the salon program.

#include <cstdint>
#include <string>
#include <vector>

#include "Monkey.h"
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
    /// Folders searched before the resource root, in order (test content laid over it).
    std::vector<std::string> overlayDirs;
    std::string settingsFile;
    std::string albumDir;
    std::string logFile;
    std::string recordFile;
    /// "EXPORT:ARMATURE": start in the photo scene with that model.
    std::string photoModel;
    /// Headless random play from a seed, and the liveness check.
    MonkeyOptions monkey;
};

/// Parses argv; on a malformed option prints the usage and returns false.
bool parseOptions(int argc, char** argv, Options& options);
