#pragma once
// Command-line options of the salon program.

#include <cstdint>
#include <string>

#include "engine/core/Types.h"

struct Options {
    bool headless = false;
    bool demo = false;
    eng::Size frameSize{640, 960};
    int frames = 240;
    uint32_t seed = 20261223;
    std::string outDir;
    std::string resourceDir;
    std::string logFile;
};

/// Parses argv; on a malformed option prints the usage and returns false.
bool parseOptions(int argc, char** argv, Options& options);
