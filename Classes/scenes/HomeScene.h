#pragma once
// The title screen: three girls over an animated backdrop; the player brings one to the front
// to choose her, then starts the spa treatment.

#include <vector>

#include "engine/core/RefVector.h"
#include "engine/core/Types.h"
#include "engine/ui/Widget.h"
#include "framework/layer_base/StudioLayer.h"
#include "framework/widgets/ShapeButton.h"

namespace eng {
class EventCustom;
class EventListenerCustom;
class Scene;
}  // namespace eng

/// The home scene. A tap on a girl who is not in front turns the three one place (0.5 s) so
/// that she comes to the front and chooses her; the first choice shows the play button. The
/// play button, or a tap on the chosen girl in front once it shows, leaves through the loading
/// screen for the spa. The back key asks whether to quit.
class HomeScene : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "studio/ui/Home.json";
    static constexpr const char* kBackdropExport = "studio/animation/bg/20974_bg.ExportJson";
    static constexpr const char* kExitQuestion = "Are you sure you want to exit this game?";
    /// Seconds one turn of the girls takes.
    static constexpr float kTurnSeconds = 0.5f;

    static eng::Scene* scene();
    static HomeScene* create();

    bool init() override;
    void initUi();

    void modelCall(ShapeButton* button);
    void widgetBtnCall(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    /// Puts every girl back to z-order 0 and records where each stands.
    void initModelPosZoder();
    void popYesCall(eng::EventCustom* event);
    /// Asks whether to quit the game.
    bool onBackKeyDown() override;

    void onEnter() override;

    const eng::RefVector<ShapeButton>& getModelButtons() const { return m_ModelButtons; }
    bool isAnimating() const { return m_Animating; }
    bool isLeaving() const { return m_Leaving; }
    /// True until the first home scene of the run has entered the stage.
    static bool isFirstHomeEnter();

    HomeScene() = default;

protected:
    ~HomeScene() override;

private:
    void turnModels(bool tappedRightOfFront);
    void gotoSpa();

    float m_FrontX = 0.f;
    eng::RefVector<ShapeButton> m_ModelButtons;
    std::vector<eng::Vec2> m_ModelPositions;
    bool m_Animating = false;
    bool m_Leaving = false;
    eng::EventListenerCustom* m_PopYesListener = nullptr;
};
