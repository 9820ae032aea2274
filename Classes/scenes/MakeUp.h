#pragma once
// The make-up: the chosen girl's half body on the stage, a paged shelf of make-up tools and a
// vertical icon list beside her for the category of the tool last picked up. "next" flattens
// the painted make-up into one picture and leads on to the dress-up, keeping this scene below.

#include <string>
#include <vector>

#include "framework/layer_base/studio_extends/MakeUpLayer.h"

namespace eng {
class Scene;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace eng

class PopLayer;

/// The make-up scene. It opens with the shelf on page 7 sliding to the first page while a
/// transparent layer blocks touches, plays voice lines by the tools' places on the shelf,
/// records the chosen items in the game state and shows "next" once the last page has been
/// reached.
class MakeUp : public MakeUpLayer {
public:
    static constexpr const char* kLayoutFile = "studio/ui/Make.json";
    static constexpr const char* kModelExport = "studio/animation/makeup/makeup.ExportJson";
    static constexpr const char* kToolConfig = "content/makeup/ToolConfig.csv";
    /// The page the shelf shows before the opening scroll.
    static constexpr int kOpeningPage = 7;

    static eng::Scene* scene();
    static MakeUp* create();

    bool init() override;
    void initModel() override;
    void replaceModel() override;
    void initSaveBoneNames(std::vector<std::string>& names) override;
    void initGridAndAdapter() override;
    /// Shows the list with its icons rolling in from the end to the first.
    void showGrid() override;
    void hideGrid() override;
    /// Icon tiles with the category's icons centred on them.
    eng::RefVector<eng::Sprite> loadIconData(const std::string& category) override;
    /// Dresses the bones, then records the item number of the accessory categories whatever
    /// the model has.
    bool changeClothes(const std::string& category, int index) override;
    void clickCallback(eng::Ref* sender, eng::ui::Widget::TouchEventType type) override;
    void toolBegin(Tool* tool) override;
    void toolEnd(Tool* tool) override;
    void toolClick(Tool* tool) override;
    /// Straight back to the spa, without the loading screen.
    bool onBackKeyDown() override;
    void onEnter() override;
    /// The opening scroll of the shelf under a touch-blocking layer.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    bool m_IsLeaving = false;
    eng::ui::ImageView* m_ItemPanel = nullptr;
    eng::ui::Button* m_NextButton = nullptr;
    /// Blocks touches until the opening scroll has finished; null otherwise.
    PopLayer* m_ModalLayer = nullptr;

    MakeUp() = default;

protected:
    ~MakeUp() override;

private:
    static void raiseAboveTheEarring(eng::ui::Widget* list);
    void placeShelf();
    /// Shows the next button with a fade once the last page has been turned to.
    void onShelfPage(int page);
    bool isToolAt(const Tool* tool, int page, int index) const;
    /// The voice line of the tools at (6, 1) and (2, 2) when their use starts or on a tap.
    void playPickVoice(Tool* tool);
    void finishOpening();
    void gotoSpa();
    void gotoDress();
};
