#pragma once
// The photo scene: the dressed model over a switchable backdrop; photos with a flash, a framed
// preview and saving to the album.

#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "framework/layer_base/StudioLayer.h"

namespace eng {
class Armature;
class Event;
class EventCustom;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Node;
class ParticleSystem;
class RenderTexture;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

/// The last scene of play. It shows the armature held by the game state. "btn_photo2" draws
/// the 640 x 880 centre of the screen (backdrop and model, never the buttons) into the photo,
/// flashes white and shows the framed preview; a tap on the preview or "btn_save" saves it as
/// a JPEG in the album "Primvelle" and reports the result in a system alert. "btn_bg" switches
/// between backdrops 5 and 6. A finger on free space trails fireflies.
class ShareScene : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "studio/ui/Show.json";
    static constexpr const char* kPhotoPanelFile = "studio/ui/Show2.json";
    static constexpr const char* kBackdropExport = "studio/animation/bg/20974_bg.ExportJson";
    static constexpr const char* kAlbum = "Primvelle";
    static constexpr const char* kHomeQuestion =
        "Are you sure you want to return to the main menu? Your current progress will be lost.";
    static constexpr int kPhotoWidth = 640;
    static constexpr int kPhotoHeight = 880;
    /// Seconds after a save result before a tap on the preview may save again.
    static constexpr float kSaveReenableSeconds = 0.5f;

    static eng::Scene* scene();
    static ShareScene* create();

    bool init() override;
    void initUi();

    void widgetBtnCall(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void savePhoto();
    void saveImageCallBack(bool success);
    void delayChangePhotoSave(float dt);

    bool showTouchBegan(eng::Touch* touch, eng::Event* event);
    bool parTouchBegan(eng::Touch* touch, eng::Event* event);
    void parTouchMove(eng::Touch* touch, eng::Event* event);
    void parTouchEnded(eng::Touch* touch, eng::Event* event);

    void popYesCall(eng::EventCustom* event);
    /// Back to the dress-up scene directly; the model stays with the game state.
    bool onBackKeyDown() override;

    void onEnter() override;

    bool isBusy() const { return m_Busy; }
    bool isSaveEnabled() const { return m_SaveEnabled; }
    eng::RenderTexture* getPhotoTexture() const { return m_PhotoTexture.get(); }
    eng::Sprite* getPhotoSprite() const { return m_PhotoSprite; }
    eng::ui::Widget* getPhotoPanel() const { return m_PhotoPanel; }
    eng::Armature* getBgArmature() const { return m_BgArmature; }
    /// The backdrop number shown last (5 or 6); kept across visits.
    static int getLastBgNumber();

    ShareScene() = default;

protected:
    ~ShareScene() override;

private:
    void placePreviewButtons();
    void celebrateSave();
    void takePhoto();
    void drawPhoto();
    void showPreview();
    void switchBackdrop();
    void gotoDress();
    void detachModel();

    bool m_Busy = false;
    eng::RefPtr<eng::RenderTexture> m_PhotoTexture;
    eng::Sprite* m_PhotoSprite = nullptr;
    eng::ui::Widget* m_PhotoPanel = nullptr;
    eng::ui::Widget* m_PhotoHolder = nullptr;
    eng::ui::ImageView* m_Frame = nullptr;
    eng::Node* m_Model = nullptr;
    eng::Armature* m_BgArmature = nullptr;
    eng::EventListenerTouchOneByOne* m_ShowTouchListener = nullptr;
    eng::EventListenerTouchOneByOne* m_ParticleTouchListener = nullptr;
    eng::EventListenerCustom* m_PopYesListener = nullptr;
    bool m_SaveEnabled = true;
    eng::ParticleSystem* m_Particle = nullptr;
};
