#pragma once
// The base of the spa stage: the model armature, the tool shelf loaded from a configuration
// file, the tool and logic hooks, and the bone operations that change the model's pictures.

#include <string>

#include "framework/layer_base/studio_extends/ToolStageLayer.h"

namespace eng {
class Bone;
class EventCustom;
class EventListenerCustom;
class Node;
}  // namespace eng

class ToolPageControl;

/// A tool stage whose `initWithFile` builds the model through the scene's `initModel`,
/// `replaceModel` and `preHideModel` and listens for the logic events "logic_done",
/// "logic_begin" and "logic_move".
class SpaLayer : public ToolStageLayer {
public:
    bool initWithFile(const std::string& path) override;

    /// Hides the pictures that only appear during the treatment.
    virtual void preHideModel() = 0;
    /// Logic event hooks; the event's user data is a `LogicData`.
    virtual void logicDone(eng::EventCustom*) {}
    virtual void logicBegin(eng::EventCustom*) {}
    virtual void logicMove(eng::EventCustom*) {}
    /// The shelf turned to `page` (from 1): clears the results of the tools of the page left.
    void pageChange(int page) override;

    /// The tool stage's shelf, with the page it stands on noted in `m_CurrentPage`.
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
    /// The shelf page in view (from 1) as the layer last knew it.
    int m_CurrentPage = 1;
    bool m_IsLeaving = false;

protected:
    ~SpaLayer() override;

    /// The bone `boneName` of the model; logs when there is no model.
    eng::Bone* modelBone(const std::string& boneName, bool logMissingModel) const;
};
