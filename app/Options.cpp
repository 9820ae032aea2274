/*
 * Turns argv into an Options and works out the default picture folders. parseOptions walks the
 * arguments once: plain switches first, then the monkey's own parser, then the options that take a
 * value. Whether the choices fit together is checked only after the last argument. Rejections go
 * through refuse, so the reason and the usage text reach stderr together; fields set before a bad
 * argument keep their new values.
 */
#include "Options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// The result is always false, so a caller can report and fail in a single return statement.
bool refuse(const char* program, const std::string& why) {
    std::fprintf(stderr, "salon: %s\n%s", why.c_str(), usageText(program).c_str());
    return false;
}

bool parseFrame(const char* text, eng::Size& size) {
    int width = 0, height = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "640x960" converts two items and passes, while "640x960p"
    // converts three and "640" only one, so both are refused. `size` stays untouched unless the
    // range check passes too.
    if (std::sscanf(text, "%dx%d%c", &width, &height, &tail) != 2)
        return false;
    if (width < 16 || height < 16 || width > 8192 || height > 8192)
        return false;
    size = eng::Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

// Both bounds are inclusive, and the whole text must be a decimal number: "12x" stops at the x and
// "" does not move `end`, so both fail. `value` is written even then, so only the result tells
// whether it counts.
bool parseNumber(const char* text, long min, long max, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= min && value <= max;
}

}  // namespace

// The list is kept by hand: an option added to parseOptions or to the monkey's parser shows up
// here only when it is written in as well.
std::string usageText(const char* program) {
    return std::string("usage: ") + program +
           " [--headless] [--frame WxH] [--seed N] [--resources DIR]\n"
           "          [--overlay DIR]\n"
           "          [--settings FILE] [--album DIR] [--log FILE] [--verbose]\n"
           "          [--photo-model EXPORT:ARMATURE] [--no-visibility]\n"
           "          [--script FILE] [--out DIR] [--frames N]   (headless)\n"
           "          [--record FILE] [--out DIR]                 (window)\n"
           "          [--monkey SEED] [--events N] [--check-every N] [--rss-every N]\n"
           "          [--hang-seconds S] [--monkey-script FILE] [--liveness]  (headless)\n"
           "       " +
           program + " --help | --version\n";
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long number = 0;
        bool ok = true;
        // Either answers at once; the other options do not matter then.
        options.showHelp = !std::strcmp(arg, "--help");
        options.showVersion = !std::strcmp(arg, "--version");
        if (options.showHelp || options.showVersion)
            return true;
        if (!std::strcmp(arg, "--headless")) {
            options.headless = true;
            continue;
        }
        if (!std::strcmp(arg, "--verbose")) {
            options.verbose = true;
            continue;
        }
        if (!std::strcmp(arg, "--no-visibility")) {
            options.noVisibility = true;
            continue;
        }
        const int monkeyArgs = parseMonkeyOption(arg, value, options.monkey);
        if (monkeyArgs > 0) {
            // The loop's own ++i covers one argument, so an option that used 2 adds 1 here and one
            // that used 1 adds nothing.
            i += monkeyArgs - 1;
            continue;
        }
        // A last argument that needs a value, or is unknown, stops here, before the branches below
        // could use the null.
        if (monkeyArgs < 0 || !value) {
            ok = false;
        } else if (!std::strcmp(arg, "--frame")) {
            ok = parseFrame(value, options.frameSize);
        } else if (!std::strcmp(arg, "--frames")) {
            ok = parseNumber(value, 1, 1000000, number);
            options.frames = static_cast<int>(number);
        } else if (!std::strcmp(arg, "--seed")) {
            ok = parseNumber(value, 0, 0xffffffffL, number);
            options.seed = static_cast<uint32_t>(number);
        } else if (!std::strcmp(arg, "--out")) {
            options.outDir = value;
        } else if (!std::strcmp(arg, "--resources")) {
            options.resourceDir = value;
        } else if (!std::strcmp(arg, "--overlay")) {
            // Repeatable: each use adds a folder in the order given, while a second --out or --log
            // replaces the first.
            options.overlayDirs.push_back(value);
        } else if (!std::strcmp(arg, "--log")) {
            options.logFile = value;
        } else if (!std::strcmp(arg, "--script")) {
            options.scriptFile = value;
        } else if (!std::strcmp(arg, "--settings")) {
            options.settingsFile = value;
        } else if (!std::strcmp(arg, "--album")) {
            options.albumDir = value;
        } else if (!std::strcmp(arg, "--photo-model")) {
            options.photoModel = value;
        } else if (!std::strcmp(arg, "--record")) {
            options.recordFile = value;
        } else {
            ok = false;
        }
        if (!ok)
            return refuse(argv[0], std::string("bad option ") + arg + (value ? " " : "") +
                                       (value ? value : ""));
        // Steps over the value just used; the switches and the monkey's options have already
        // continued above.
        ++i;
    }
    // Has to come before the script check, so that --monkey 7 --script FILE passes without
    // --headless.
    options.headless = options.headless || options.monkey.enabled;
    // A window session would never end on its own, and plays no script.
    if (!options.scriptFile.empty() && !options.headless)
        return refuse(argv[0], "--script plays only with --headless");
    return true;
}

// An empty variable counts as unset: "" with home "/h" gives "/h/Pictures".
std::string defaultAlbumFolder(const char* picturesDir, const char* home) {
    if (picturesDir && *picturesDir)
        return picturesDir;
    if (home && *home)
        return std::string(home) + "/Pictures";
    return "";
}

std::string defaultScreenshotFolder(const char* picturesDir, const char* home) {
    const std::string pictures = defaultAlbumFolder(picturesDir, home);
    // An unknown pictures folder stays empty; joining it would give the bare relative path
    // "salon-screenshots", a folder under the current directory.
    return pictures.empty() ? pictures
                            : (std::filesystem::path(pictures) / "salon-screenshots").string();
}
