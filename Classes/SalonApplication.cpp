#include "SalonApplication.h"

#include <utility>

#include "codebase/core/AdapterScreen.h"
#include "codebase/core/LoadingLayer.h"
#include "codebase/core/platform/promotion/PromotionBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Transition.h"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/WebView.h"
#else
#include "engine/platform/HeadlessView.h"
#include "engine/platform/WindowView.h"
#endif

using namespace eng;

namespace {

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;
constexpr float kFirstSceneFadeSeconds = 0.2f;
// The title of the window the start-up opens when the platform brought no view; the desktop
// program opens its own window under the game's name before it starts the application.
constexpr const char* kDefaultViewTitle = "My Game";

// A platform that starts the game without a view of its own gets a window, or an off-screen
// view where no window system exists; in a browser, the page's canvas.
GLView* createDefaultView() {
#if defined(__EMSCRIPTEN__)
    return WebView::create("#canvas");
#else
    const Size frame(kDesignWidth, kDesignHeight);
    if (GLView* view = WindowView::create(kDefaultViewTitle, frame))
        return view;
    return HeadlessView::create(frame);
#endif
}

}  // namespace

SalonApplication::SalonApplication(SceneFactory firstScene) : m_FirstScene(std::move(firstScene)) {}

bool SalonApplication::applicationDidFinishLaunching() {
    if (!m_FirstScene) {
        logError("SalonApplication: no first scene to open");
        return false;
    }
    Director* director = Director::getInstance();
    if (!director->getView()) {
        GLView* view = createDefaultView();
        if (!view)
            return false;
        director->setView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    AdapterScreen::getInstance()->setUpScreenAdapter(kDesignWidth, kDesignHeight);
    FileUtils::getInstance()->addSearchPath("content/");
    PromotionBridge::preloadAds();
    director->runWithScene(TransitionCrossFade::create(kFirstSceneFadeSeconds, m_FirstScene()));
    LoadingLayer::create();
    return true;
}

// Only the music pauses; effects are short and simply end.
void SalonApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void SalonApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance()->resumeBackgroundMusic();
}
