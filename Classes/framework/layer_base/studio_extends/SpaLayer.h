#pragma once
// The base of the spa stage: the model armature, the tool shelf loaded from a configuration
// file, the tool and logic hooks, and the bone operations that change the model's pictures.

#include <string>

#include "framework/layer_base/StudioLayer.h"

namespace eng {
class Armature;
class Bone;
class EventCustom;
class EventListenerCustom;
class Node;
}  // namespace eng

class Tool;
class ToolPageControl;

/// A studio layer holding a model armature and its tools. `initWithFile` builds the model
/// through the scene's `initModel`, `replaceModel` and `preHideModel` and listens for the
/// logic events "logic_done", "logic_begin" and "logic_move". Entering the stage binds the
/// tool manager's begin, move and end callbacks to the tool hooks.
class SpaLayer : public StudioLayer {
public:
    bool initWithFile(const std::string& path) override;

    /// Creates the model armature as `m_Model` and adds it to the stage.
    virtual void initModel() = 0;
    /// Puts the chosen model's pictures on the armature.
    virtual void replaceModel() = 0;
    /// Hides the pictures that only appear during the treatment.
    virtual void preHideModel() = 0;
    virtual void toolBegin(Tool*) {}
    virtual void toolMove(Tool*) {}
    virtual void toolEnd(Tool*) {}
    /// Logic event hooks; the event's user data is a `LogicData`.
    virtual void logicDone(eng::EventCustom*) {}
    virtual void logicBegin(eng::EventCustom*) {}
    virtual void logicMove(eng::EventCustom*) {}
    /// The shelf turned to `page` (from 1): clears the results of the tools of the page left.
    virtual void pageChange(int page);

    /// Consumes the back key without doing anything.
    bool onBackKeyDown() override { return true; }
    void onEnter() override;
    void onEnterTransitionDidFinish() override {}
    void onExitTransitionDidStart() override {}

    /// A new shelf `shelfHeight` high with one tool per row of the configuration file at
    /// `path`, each working on `m_Model`. An unreadable file gives an empty shelf. The model
    /// and the tool manager must be set up first.
    ToolPageControl* loadTools(const std::string& path, float shelfHeight, float marginBottom);

    /// Makes `picture` the picture of `boneName`: a skin takes the new frame in its place; any
    /// other display (none, a painting canvas) is replaced by a new sprite. A missing picture
    /// changes nothing.
    void changeBoneSkin(const std::string& boneName, const std::string& picture);
    /// Sets the opacity of the bone's picture to 0 or 255.
    void hideBone(const std::string& boneName);
    void showBone(const std::string& boneName);
    /// False when the bone exists and has no picture or a transparent one; true otherwise,
    /// also for a bone that does not exist.
    bool isBoneShow(const std::string& boneName) const;
    /// Fades a shown picture out; a painting canvas fades and tints to black, then is cleared.
    void fadeBoneSkinOut(const std::string& boneName, float duration);
    /// Fades a plain picture in to full opacity; a painting canvas is left alone.
    void fadeBoneSkinIn(const std::string& boneName, float duration);

    eng::EventListenerCustom* m_LogicDoneListener = nullptr;
    eng::EventListenerCustom* m_LogicBeginListener = nullptr;
    eng::EventListenerCustom* m_LogicMoveListener = nullptr;
    /// The model armature, owned by the node tree.
    eng::Armature* m_Model = nullptr;
    ToolPageControl* m_ToolShelf = nullptr;
    /// The shelf page in view (from 1) as the layer last knew it.
    int m_CurrentPage = 1;
    bool m_IsLeaving = false;

protected:
    ~SpaLayer() override;

    /// The bone `boneName` of the model; logs when there is no model.
    eng::Bone* modelBone(const std::string& boneName, bool logMissingModel) const;
};
