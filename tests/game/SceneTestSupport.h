#pragma once
// Set-up shared by the scene tests: the generated content, the shared loading layer, the
// desktop system services recording into a fresh album folder, and touches on named widgets.

#include <filesystem>
#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "codebase/core/LoadingLayer.h"
#include "codebase/core/platform/systemfunction/desktop/DesktopSystemFunction.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Transition.h"
#include "engine/ui/Widget.h"
#include "framework/layer_base/StudioLayer.h"
#include "game/TouchDriver.h"
#include "support/LogCapture.h"

namespace game_test {

class SceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!view)
            return;
        eng::FileUtils::getInstance()->setResourceRoot(SALON_RESOURCES_DIR);
        LoadingLayer::create();  // the shared loading layer, made at start-up by the game
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        albumRoot = std::filesystem::path(SALON_TEST_OUTPUT_DIR) / "scenes" / test->name();
        std::filesystem::remove_all(albumRoot);
        // The album folder itself is made by the save, as a phone's storage folder would be
        // there; its parent must exist whichever test runs first.
        std::filesystem::create_directories(albumRoot.parent_path());
        system()->setAlbumFolder(albumRoot.string());
    }

    static DesktopSystemFunction* system() { return DesktopSystemFunction::getInstance(); }

    /// Sends the game's sound to a recorder from here on and returns it (owned by the engine).
    static eng::RecordingAudioBackend* recordAudio() {
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        eng::RecordingAudioBackend* recorder = backend.get();
        eng::AudioEngine::getInstance()->setBackend(std::move(backend));
        return recorder;
    }

    /// The scene's main layer as `Layer`, looking through a transition; null otherwise.
    template <class Layer>
    Layer* shown() const {
        eng::Scene* scene = director->getRunningScene();
        if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene))
            scene = transition->getInScene();
        if (!scene)
            return nullptr;
        for (eng::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<Layer*>(child))
                return layer;
        }
        return nullptr;
    }

    /// Taps the middle of the widget `name` below `root`.
    void tapWidget(eng::ui::Widget* root, const std::string& name) {
        eng::ui::Widget* widget = root ? root->seekWidgetByName(name) : nullptr;
        ASSERT_NE(widget, nullptr) << name;
        finger.tap(widget->getWorldPosition());
    }
    void tapWidget(StudioLayer* layer, const std::string& name) {
        tapWidget(layer->m_RootWidget, name);
    }

    salon::test::TouchDriver finger;
    std::filesystem::path albumRoot;
};

/// A scene test whose sound goes to a recorder and whose log lines are kept.
class RecordedSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (!view)
            return;
        recording = recordAudio();
        logs.start();
    }
    bool logged(const std::string& text) const { return logs.contains(text); }

    eng::RecordingAudioBackend* recording = nullptr;
    eng::test::LogCapture logs{false};
};

}  // namespace game_test
