// The salon in a browser page. The page calls main once the content of the first screens is
// loaded and the stored settings are read back, after the player's start tap (which lets the
// page sound); the rest of the content may still be arriving, and the page says when it has. Given a
// script file as its argument, main plays that script on the virtual clock, as the headless
// program does, and returns its status; otherwise the game runs on the browser's frames.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PhoneFrame.h"
#include "Runner.h"
#include "SalonApplication.h"
#include "Script.h"
#include "StateDump.h"
#include "codebase/core/platform/systemfunction/desktop/DesktopSystemFunction.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/platform/WebView.h"
#include "scenes/EnterScene.h"

using namespace eng;

namespace {

// Folders of the page's file system: the packed content, the settings kept in the browser's
// storage (mounted by the page), photos before they are downloaded, and a script run's files.
constexpr char kResources[] = "/Resources";
constexpr char kSettingsFile[] = "/persist/settings.json";
constexpr char kAlbumRoot[] = "/photos";
constexpr char kScriptOut[] = "/out";
constexpr char kCanvas[] = "#canvas";
constexpr double kLongestFrameStep = 0.1;

// JavaScript, kept as written.
// clang-format off
// Copies the in-memory settings file to the browser's lasting storage. A write while a copy is
// under way asks for one more copy after it, so the last write is always stored. Without the
// browser's storage the settings stay in memory.
EM_JS(void, storeSettings, (), {
    if (!Module.salonStorage)
        return;
    const store = function() {
        Module.salonStoring = true;
        FS.syncfs(false, function(error) {
            if (error)
                console.warn("salon: the settings could not be stored", error);
            if (Module.salonStoreAgain) {
                Module.salonStoreAgain = false;
                store();
            } else {
                Module.salonStoring = false;
            }
        });
    };
    if (Module.salonStoring)
        Module.salonStoreAgain = true;
    else
        store();
});

// Offers the file at `path` as a download named `name`, and notes it for the page.
EM_JS(void, offerDownload, (const char* path, const char* name), {
    const fileName = UTF8ToString(name);
    const blob = new Blob([FS.readFile(UTF8ToString(path))], {
        type:
            "image/jpeg"
    });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(
        function() { URL.revokeObjectURL(link.href); }, 60000);
    (Module.salonDownloads = Module.salonDownloads || []).push(fileName);
});

// Whether the page has already unpacked the content that streams in after start-up.
EM_JS(int, contentArrived, (), {
    return Module.salonContentComplete ? 1 : 0;
});

EM_JS(void, reportGameEnded, (), {
    if (Module.salonEnded)
        Module.salonEnded();
});

EM_JS(void, reportNoWebGL, (), {
    if (Module.salonNoWebGL)
        Module.salonNoWebGL();
});
// clang-format on

struct WebSession {
    RefPtr<WebView> view;
    std::unique_ptr<SalonApplication> application;
    Size frame;
    double lastFrameMs = 0;
};

WebSession g_session;

void playFrame() {
    Director* director = Director::getInstance();
    if (!g_session.view->pollEvents() || director->isEnding()) {
        emscripten_cancel_main_loop();
        // The page stays open behind the end cover: nothing may sound there.
        AudioEngine::getInstance()->end();
        reportGameEnded();
        return;
    }
    if (g_session.view->getFrameSize() != g_session.frame) {
        g_session.frame = g_session.view->getFrameSize();
        keepPhoneInResizedFrame();
    }
    const double now = emscripten_get_now();
    const double dt = std::min((now - g_session.lastFrameMs) / 1000, kLongestFrameStep);
    g_session.lastFrameMs = now;
    director->mainLoop(static_cast<float>(dt));
}

// "Primvelle_<name>.jpg": the photo's path below the album root, its folders joined by "_" as
// browsers save a download whose name holds a "/".
std::string downloadName(const std::string& path) {
    const std::string root = std::string(kAlbumRoot) + "/";
    std::string name = path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

void offerPhotosAsDownloads() {
    DesktopSystemFunction::getInstance()->setPhotoOffer([](const std::string& path) {
        const std::string name = downloadName(path);
        offerDownload(path.c_str(), name.c_str());
        return "It is in your downloads: " + name;
    });
}

int playScript(const std::string& path) {
    std::vector<ScriptCommand> script;
    std::string problem;
    if (!readScriptFile(path, script, problem)) {
        logError("salon: %s", problem.c_str());
        return 2;
    }
    UserSettings::getInstance()->keepInMemory();
    HeadlessRunner runner(g_session.view.get(), kScriptOut, kAlbumRoot);
    SalonApplication application(EnterScene::scene);
    if (!application.applicationDidFinishLaunching())
        return 1;
    return runner.run(script);
}

int playLive() {
    UserSettings* settings = UserSettings::getInstance();
    if (!settings->load(kSettingsFile))
        logWarn("salon: the settings stay in this page only");
    settings->setWriteObserver(storeSettings);
    g_session.application = std::make_unique<SalonApplication>(EnterScene::scene);
    if (!g_session.application->applicationDidFinishLaunching())
        return 1;
    Director::getInstance()->setMarginColor(kPhoneMarginColour);
    g_session.frame = g_session.view->getFrameSize();
    g_session.lastFrameMs = emscripten_get_now();
    // Returns at once; the browser calls playFrame before each repaint from here on.
    emscripten_set_main_loop(playFrame, 0, 0);
    return 0;
}

}  // namespace

extern "C" {

/// The browser's back gesture, caught by the page: one press and release of the back key.
EMSCRIPTEN_KEEPALIVE void salon_back() {
    if (!g_session.view)
        return;
    ViewInput press{ViewInput::Kind::BackKey};
    press.pressed = true;
    g_session.view->queueInput(press);
    ViewInput release{ViewInput::Kind::BackKey};
    g_session.view->queueInput(release);
}

/// The page has unpacked the rest of the content: scenes that wait for it may be built.
EMSCRIPTEN_KEEPALIVE void salon_content_arrived() {
    FileUtils::getInstance()->setContentComplete(true);
}

/// The class of the running scene's main layer, as the state dump names it (for the page's
/// tests).
EMSCRIPTEN_KEEPALIVE const char* salon_scene() {
    static std::string scene;
    scene = mainLayerClass();
    return scene.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    FileUtils::getInstance()->setResourceRoot(kResources);
    FileUtils::getInstance()->setContentComplete(contentArrived() != 0);
    DesktopSystemFunction::getInstance()->setAlbumFolder(kAlbumRoot);
    offerPhotosAsDownloads();
    g_session.view = RefPtr<WebView>(WebView::create(kCanvas));
    if (!g_session.view) {
        logError("salon: no WebGL context could be created");
        reportNoWebGL();
        return 1;
    }
    Director::getInstance()->setView(g_session.view.get());
    return argc > 1 ? playScript(argv[1]) : playLive();
}
