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
    /// Standard error shows every log line, not only warnings and errors.
    bool verbose = false;
    std::string recordFile;
    /// "EXPORT:ARMATURE": start in the photo scene with that model.
    std::string photoModel;
    /// Draw every quad whole, without leaving out what cannot show (the reference picture).
    bool noVisibility = false;
    /// Headless random play from a seed, and the liveness check.
    MonkeyOptions monkey;
    /// `--help` or `--version`: print that and play nothing.
    bool showHelp = false;
    bool showVersion = false;
};

/// Parses argv. On a malformed option, or options that do not go together, prints why and the
/// usage to stderr and returns false.
bool parseOptions(int argc, char** argv, Options& options);

/// What `--help` prints.
std::string usageText(const char* program);

/// The folder a window session saves photos under when no album folder is given: the user's
/// pictures folder, `picturesDir` (the value of XDG_PICTURES_DIR) when set, else "Pictures" in
/// `home`; empty when neither is known. Either argument may be null.
std::string defaultAlbumFolder(const char* picturesDir, const char* home);

/// The folder F12 saves a window session's screenshots in when `--out` is not given:
/// "salon-screenshots" in the user's pictures folder (as `defaultAlbumFolder` finds it); empty
/// when that is not known.
std::string defaultScreenshotFolder(const char* picturesDir, const char* home);
