// The salon program: plays the game in a desktop window, or headless into an off-screen frame.

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

GLView* createView(Options& options) {
    GLView* view =
        options.headless ? nullptr : WindowView::create("Sparkle Salon", options.frameSize);
    if (!view) {
        if (!options.headless)
            log("salon: no window available, running headless");
        options.headless = true;
        view = HeadlessView::create(options.frameSize);
    }
    return view;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options))
        return 2;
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
    FileUtils::getInstance()->setResourceRoot(options.resourceDir.empty() ? SALON_DEFAULT_RESOURCES
                                                                          : options.resourceDir);
    for (const std::string& overlay : options.overlayDirs)
        FileUtils::getInstance()->addSearchPath(overlay);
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
        log("salon: no GL context could be created");
        return 1;
    }
    Director* director = Director::getInstance();
    director->setView(view);
    director->getRenderer()->setVisibilityWork(!options.noVisibility);
    const int status =
        options.headless ? playHeadless(view, options, script) : playWindow(view, options);
    director->reset();
    return status;
}
