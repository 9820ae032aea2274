#pragma once
// The base of the stages worked on with tools: the model armature, the tool shelf loaded from a
// configuration file and the tool hooks the tool manager calls while the stage is shown.

#include <string>

#include "framework/layer_base/StudioLayer.h"

namespace eng {
class Armature;
}  // namespace eng

class Tool;
class ToolPageControl;

/// A studio layer holding a model armature and a shelf of tools that work on it. Entering the
/// stage binds the tool manager's begin, move and end callbacks to the tool hooks.
class ToolStageLayer : public StudioLayer {
public:
    /// Creates the model armature as `m_Model`.
    virtual void initModel() = 0;
    /// Puts the chosen model's pictures on the armature.
    virtual void replaceModel() = 0;
    virtual void toolBegin(Tool*) {}
    virtual void toolMove(Tool*) {}
    virtual void toolEnd(Tool*) {}
    /// The shelf turned to `page` (from 1).
    virtual void pageChange(int page) = 0;

    /// Consumes the back key.
    bool onBackKeyDown() override { return true; }
    void onEnter() override;
    void onEnterTransitionDidFinish() override {}
    void onExitTransitionDidStart() override {}

    /// A new shelf `shelfHeight` high with one tool per row of the configuration file at
    /// `path`, each working on `m_Model`; turning pages calls `pageChange`. An unreadable file
    /// gives an empty shelf. The model and the tool manager must be set up first.
    ToolPageControl* loadTools(const std::string& path, float shelfHeight, float marginBottom);

    /// The model armature, owned by the node tree.
    eng::Armature* m_Model = nullptr;
    ToolPageControl* m_ToolShelf = nullptr;

protected:
    ~ToolStageLayer() override = default;
};
