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
    /// Draw every quad whole, without leaving out what cannot show (the reference picture).
    bool noVisibility = false;
    /// Headless random play from a seed, and the liveness check.
    MonkeyOptions monkey;
};

/// Parses argv; on a malformed option prints the usage and returns false.
bool parseOptions(int argc, char** argv, Options& options);

/// The folder a window session saves photos under when no album folder is given: the user's
/// pictures folder, `picturesDir` (the value of XDG_PICTURES_DIR) when set, else "Pictures" in
/// `home`; empty when neither is known. Either argument may be null.
std::string defaultAlbumFolder(const char* picturesDir, const char* home);
