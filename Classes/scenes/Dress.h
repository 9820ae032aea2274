#pragma once
// The dress-up scene: the girl at full length wearing her make-up, a panel that flips between
// eight clothing categories and the item grid of the chosen one, sparkles as clothes go on,
// and the way on to the photo scene with the dressed model.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "framework/layer_base/studio_extends/DressLayer.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Scene;
class Touch;
namespace ui {
class Button;
class ImageView;
class ScrollView;
}  // namespace ui
}  // namespace eng

/// The dress-up scene. A new model is dressed in item 1 of every category; a model handed
/// back by the photo scene is taken over as it was dressed.
class Dress : public DressLayer {
public:
    static constexpr const char* kLayoutFile = "studio/ui/Dress.json";
    static constexpr const char* kModelExport = "studio/animation/dress/dress.ExportJson";
    /// The scale of the pictures chosen in the make-up scene, drawn for its larger model.
    static constexpr float kMakeUpScale = 0.185f;
    static constexpr int kCategoryCount = 8;
    /// The clothing categories: the names of their buttons and of their bones' prefixes.
    static const char* const btnName[kCategoryCount];
    /// The compliments, "sound/model/<name>.mp3".
    static const char* const music[kCategoryCount];

    static eng::Scene* scene();
    static Dress* create();

    bool init() override;
    void initModel() override;
    void initGridAndAdapter() override;
    /// Flips the panel to the item grid; does nothing while a flip runs.
    void showGrid() override;
    /// The grid is hidden by flipping back on a touch outside it.
    void hideGrid() override {}
    /// Puts the tiles with their icons in the cache.
    eng::RefVector<eng::Sprite> loadIconData(const std::string& category) override;
    /// Dresses the category, then takes off what the item replaces, sparkles and schedules
    /// the compliment.
    void changeClothes(const std::string& category, int index, bool hideMissing) override;
    /// Back to the make-up scene underneath.
    bool onBackKeyDown() override;
    void onEnter() override;
    /// The category buttons roll into view.
    void onEnterTransitionDidFinish() override;

    void initUi();
    void clickCallback(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void dressCallback(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    /// Touches no widget or grid took: flip back to the categories.
    bool touchBegan(eng::Touch* touch, eng::Event* event);
    void delayToPlayMusic(float dt);

    bool m_GridScrolledIn = false;
    eng::ui::ScrollView* m_CategoryList = nullptr;
    eng::ui::ImageView* m_ItemPanel = nullptr;
    eng::ui::Button* m_GridBackButton = nullptr;
    bool m_IsLeaving = false;
    bool m_CanFlip = true;
    eng::EventListenerTouchOneByOne* m_TouchListener = nullptr;
    /// Set once the model wears its first outfit: after the initial dressing of a new model,
    /// or at once for a model taken over. From then on the player's changes are complimented.
    bool m_InitialDressDone = false;
    /// The category list's roll-in has started and has not yet been seen at its top.
    bool m_CategoryRollInPending = false;

    Dress() = default;

protected:
    ~Dress() override;

private:
    /// How much larger than on the design the girl stands on this screen.
    static float tallScreenGrowth();
    /// Builds a new model of the chosen girl with her make-up choices and item 1 everywhere.
    void buildNewModel();
    void wearMakeUpChoice(const std::string& boneName, const std::string& pattern, int number);
    void takeOff(const std::string& boneName);
    /// Whether the bone shows a picture.
    bool isWorn(const std::string& boneName) const;
    /// Takes off every part "<category>_1", "<category>_2", ... of the category.
    void takeOffCategory(const std::string& category);
    /// A one-shot particle effect at the world centre of the picture of `boneName`; skipped
    /// when the bone shows nothing.
    void sparkleOn(const std::string& boneName, const std::string& particleFile);
    /// Turns the panel edge-on, runs `swapFaces`, turns it back, and allows the next flip.
    void flipPanel(std::function<void()> swapFaces);
    void showCategoryFace(bool categoriesShown);
    /// Lets a roll-in that a touch stopped run on to the top of the list.
    void finishCategoryRollIn();
    void gotoShare();
    void gotoMakeUp();
};
