// The salon program: plays the game in a desktop window, or headless into an off-screen frame.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "Options.h"
#include "Play.h"
#include "Script.h"
#include "codebase/core/platform/systemfunction/desktop/DesktopSystemFunction.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/WindowView.h"
#include "engine/render/Renderer.h"

using namespace eng;

namespace {

bool readScript(const std::string& path, std::vector<ScriptCommand>& commands) {
    // Absolute, so that the file lookup does not search the content folders for it.
    std::error_code fileError;
    const std::string fullPath = std::filesystem::absolute(path, fileError).string();
    std::string problem;
    if (readScriptFile(fileError ? path : fullPath, commands, problem))
        return true;
    std::fprintf(stderr, "salon: %s\n", problem.c_str());
    return false;
}

// Window sessions keep their settings between runs; headless runs only use a file they are
// given, so that a run never depends on what an earlier one stored.
std::string settingsPath(const Options& options) {
    if (!options.settingsFile.empty() || options.headless)
        return options.settingsFile;
    const char* home = std::getenv("HOME");
    if (!home)
        return "";
    const std::filesystem::path dir = std::filesystem::path(home) / ".local/share/salon";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return (dir / "settings.json").string();
}

// The resource root and the overlays, each an existing folder: content missing there would
// play blank frames. Overlays given relative are taken from the current folder.
bool useContentFolders(const Options& options) {
    const std::string root =
        options.resourceDir.empty() ? SALON_DEFAULT_RESOURCES : options.resourceDir;
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        std::fprintf(stderr, "salon: the resource folder %s is not a folder\n", root.c_str());
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(root);
    for (const std::string& overlay : options.overlayDirs) {
        const std::filesystem::path folder = std::filesystem::absolute(overlay, error);
        if (error || !std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr, "salon: the overlay %s is not a folder\n", overlay.c_str());
            return false;
        }
        files->addSearchPath(folder.string());
    }
    return true;
}

// Pictures, canvases and the GL driver's texture storage are blocks of a few MB that come and
// go with every scene. The C library's default moves its threshold for giving a block its own
// mapping up to the largest block freed, so after the first scene these land in the heap among
// small blocks that live on, and the heap grows a little with every round of play. A fixed
// threshold keeps every block of 1 MiB or more in a mapping of its own, returned when freed.
void keepLargeBlocksOutOfTheHeap() {
#ifdef __GLIBC__
    constexpr int kOwnMappingFrom = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
#endif
}

GLView* createView(Options& options) {
    GLView* view =
        options.headless ? nullptr : WindowView::create("Sparkle Salon", options.frameSize);
    if (!view) {
        if (!options.headless)
            logWarn("salon: no window available, running headless");
        options.headless = true;
        view = HeadlessView::create(options.frameSize);
    }
    return view;
}

}  // namespace

int main(int argc, char** argv) {
    keepLargeBlocksOutOfTheHeap();
    Options options;
    if (!parseOptions(argc, argv, options))
        return 2;
    if (options.verbose)
        setLogThreshold(LogLevel::Debug);
    if (options.showHelp) {
        std::fputs(usageText(argv[0]).c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("salon %s\n", SALON_VERSION);
        return 0;
    }
    if (!options.logFile.empty() && !setLogFile(options.logFile))
        return 2;
    std::vector<ScriptCommand> script;
    if (!options.scriptFile.empty() && !readScript(options.scriptFile, script))
        return 2;
    const std::string settingsFile = settingsPath(options);
    if (settingsFile.empty() && options.headless) {
        UserSettings::getInstance()->keepInMemory();
    } else if (!UserSettings::getInstance()->load(settingsFile)) {
        std::fprintf(stderr, "salon: cannot keep the settings in %s\n", settingsFile.c_str());
        return 2;
    }
    if (!useContentFolders(options))
        return 2;
    Random::seed(options.seed);
    // A window session saves photos where the user keeps pictures; headless runs keep to the
    // folder they are given (or the writable folder), never the user's.
    const std::string album =
        options.albumDir.empty() && !options.headless
            ? defaultAlbumFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"))
            : options.albumDir;
    if (!album.empty())
        DesktopSystemFunction::getInstance()->setAlbumFolder(album);

    GLView* view = createView(options);
    if (!view) {
        logError("salon: no GL context could be created");
        return 1;
    }
    Director* director = Director::getInstance();
    director->setView(view);
    director->getRenderer()->setVisibilityWork(!options.noVisibility);
    const int status =
        options.headless ? playHeadless(view, options, script) : playWindow(view, options);
    // Every thread ends before the program does: the engine's loader, and with the last view
    // and the display the GL driver's, so nothing is left running while the program exits
    // (and while a sanitizer build checks for leaks at exit, stopping every thread to do so).
    director->reset();
    director->setView(nullptr);
    if (options.headless)
        HeadlessView::closeDisplay();
    return status;
}
