#pragma once
// The spa treatment: the chosen girl's half body on the stage and a paged shelf of spa tools
// whose use changes her hair, face and spots; "next" leads on to the make-up.

#include <string>

#include "engine/ui/Widget.h"
#include "framework/layer_base/studio_extends/SpaLayer.h"

namespace eng {
class EventCustom;
class EventListenerCustom;
class Scene;
class Sprite;
namespace ui {
class Button;
}
}  // namespace eng

class PopLayer;

/// The spa scene. It opens with the shelf on its last page sliding to the first while a
/// transparent layer blocks touches, reacts to the tools by their place on the shelf, shows
/// "next" once the last page has been reached, and asks before returning home.
class Spa : public SpaLayer {
public:
    static constexpr const char* kLayoutFile = "studio/ui/Spa.json";
    static constexpr const char* kModelExport = "studio/animation/spa/spa.ExportJson";
    static constexpr const char* kToolConfig = "content/spa/ToolConfig.csv";
    static constexpr const char* kShowerParticle = "particle/shower1.plist";
    static constexpr const char* kHairWater = "hairWater";
    static constexpr const char* kBackQuestion =
        "Are you sure you want to return to the main menu? Your current progress will be lost.";
    /// The page the shelf shows before the opening scroll.
    static constexpr int kOpeningPage = 9;

    static eng::Scene* scene();
    static Spa* create();

    bool init() override;
    void initModel() override;
    void replaceModel() override;
    void preHideModel() override;
    void toolBegin(Tool* tool) override;
    void toolMove(Tool*) override {}
    void toolEnd(Tool* tool) override;
    void logicDone(eng::EventCustom* event) override;
    void logicBegin(eng::EventCustom* event) override;
    void logicMove(eng::EventCustom*) override {}
    void pageChange(int page) override;
    bool onBackKeyDown() override;
    void onEnter() override;
    /// The opening scroll from the last page to the first.
    void onEnterTransitionDidFinish() override;

    void initUi();
    void clickCallback(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void popYesCall(eng::EventCustom* event);

    eng::EventListenerCustom* m_PopYesListener = nullptr;
    /// Blocks touches until the opening scroll has finished; null afterwards.
    PopLayer* m_ModalLayer = nullptr;
    eng::ui::Button* m_NextButton = nullptr;
    /// The hand that shows that the shelf swipes, above the shelf; hidden between swipes.
    eng::Sprite* m_SwipeHint = nullptr;
    /// The child has turned the shelf: the hand is no longer shown.
    bool m_ShelfSwiped = false;
    /// The summed opacity of the face's dirt when the cleanser was first used; 0 before.
    double m_DirtAtStart = 0;

    Spa() = default;

protected:
    ~Spa() override;

private:
    /// The tool at `index` of shelf page `page` (both from 1), or null.
    Tool* toolAt(int page, int index) const;
    bool isToolAt(const Tool* tool, int page, int index) const;
    /// The face overlay of the chosen model, `variant` 1 while a tool is used, 2 otherwise.
    void setFaceOverlay(int variant);
    /// Whether the shelf shows one of the shower pages.
    bool onShowerPage() const;
    void playEndVoice(Tool* tool);
    /// Shows or hides the tool at (3, 2), the hair dryer's follow-up.
    void setDryerFollowUpShown(bool shown);
    void refreshToolLogic(int page, int index);
    void startHairWater();
    void stopHairWater();
    /// A copy of the bone's picture drops and fades away while the bone hides.
    void detachBonePicture(const std::string& boneName);
    void handBubblesToShower(Tool* bubbleTool);
    void treatPimple(const std::string& boneName);
    void playTweezers(Tool* tool);
    /// The summed opacity of the dirt's canvas, 0 without one.
    double dirtCover() const;
    /// Fades the rest of the dirt away once the cleanser has wiped off most of it.
    void finishCleansing();
    /// Shows the swipe hand every few seconds until the shelf is turned the first time.
    void startSwipeHint();
    void makeSwipeHint();
    void stopSwipeHint();
    void showSwipeHint();
    void gotoMakeUp();
};
