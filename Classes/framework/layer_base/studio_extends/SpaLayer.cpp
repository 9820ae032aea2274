/*
 * Prepares a model for a treatment, changes, hides and fades the pictures on its bones, and passes
 * the tools' logic events on to overridable hooks. initWithFile sets up the model and registers
 * three listeners whose callbacks hold the bare layer pointer, which is why the destructor removes
 * them. The picture operations look up their bone through modelBone, and the fades treat painting
 * canvases apart from other displays. loadTools and pageChange share m_CurrentPage, which decides
 * whose results are cleared when the shelf turns.
 */
#include "framework/layer_base/studio_extends/SpaLayer.h"

#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolBean.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "codebase/component/runtimetool/tool_effect/OperateLogic.h"
#include "codebase/component/scribble/ScribbleArmatureNode.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/RenderTexture.h"

using namespace eng;

namespace {

constexpr char kNoModel[] = "模特未初始化...";

// Runs `fade` on the bone display `display`, entered before and left once the fade is over.
void runFadeEntered(Node* display, FiniteTimeAction* fade) {
    enterBoneDisplay(display);
    // A fade still in progress is dropped so that two do not change the opacity at once. Its
    // closing onExit step goes with it, and the new sequence brings its own.
    display->stopAllActions();
    display->runAction(
        Sequence::create({fade, CallFunc::create([display]() { display->onExit(); })}));
}

}  // namespace

SpaLayer::~SpaLayer() {
    EventDispatcher* dispatcher = getEventDispatcher();
    for (EventListenerCustom* listener :
         {m_LogicDoneListener, m_LogicBeginListener, m_LogicMoveListener}) {
        // The pointers are still null when initWithFile stopped at the layout step.
        if (listener && dispatcher)
            dispatcher->removeEventListener(listener);
    }
}

bool SpaLayer::initWithFile(const std::string& path) {
    if (!StudioLayer::initWithFile(path))
        return false;
    initModel();
    replaceModel();
    // Hiding follows replacing because hideBone sets the opacity of the display present at that
    // moment; a sprite added afterwards would be visible.
    preHideModel();
    EventDispatcher* dispatcher = getEventDispatcher();
    m_LogicDoneListener = dispatcher->addCustomEventListener(
        LogicEvent::kDone, [this](EventCustom* event) { logicDone(event); });
    m_LogicBeginListener = dispatcher->addCustomEventListener(
        LogicEvent::kBegin, [this](EventCustom* event) { logicBegin(event); });
    m_LogicMoveListener = dispatcher->addCustomEventListener(
        LogicEvent::kMove, [this](EventCustom* event) { logicMove(event); });
    return true;
}

// The manager outlives the layer and a scene left without emptying its callbacks keeps them
// bound; the weak handle in each callback turns such a late call into nothing.
ToolPageControl* SpaLayer::loadTools(const std::string& path, float shelfHeight,
                                     float marginBottom) {
    ToolPageControl* shelf = ToolStageLayer::loadTools(path, shelfHeight, marginBottom);
    // The shelf counts pages from 0 and m_CurrentPage from 1, so index 0 is noted as page 1.
    // pageChange relies on this to find the page being left.
    if (shelf)
        m_CurrentPage = shelf->getCurPageIndex() + 1;
    return shelf;
}

Bone* SpaLayer::modelBone(const std::string& boneName, bool logMissingModel) const {
    // Null stands for a missing model as well as an unknown bone, but only the missing model is
    // logged.
    if (!m_Model) {
        if (logMissingModel)
            logDebug("%s", kNoModel);
        return nullptr;
    }
    return m_Model->getBone(boneName);
}

void SpaLayer::changeBoneSkin(const std::string& boneName, const std::string& picture) {
    Bone* bone = modelBone(boneName, true);
    if (!bone)
        return;
    bone->changeDisplayWithIndex(0, true);
    Sprite* replacement = Sprite::create(picture);
    if (auto* skin = dynamic_cast<Skin*>(bone->getDisplayRenderNode())) {
        // A skin keeps its old frame when the picture did not load, and the method ends here
        // either way.
        if (replacement)
            skin->setSpriteFrame(replacement->getSpriteFrame());
        return;
    }
    if (!replacement)
        return;
    bone->addDisplay(replacement, 0);
    bone->changeDisplayWithIndex(0, true);
}

void SpaLayer::hideBone(const std::string& boneName) {
    Bone* bone = modelBone(boneName, true);
    // The display stays in its slot and only turns transparent, so showBone can bring the same
    // picture back.
    if (Node* display = bone ? bone->getDisplayRenderNode() : nullptr)
        display->setOpacity(0);
}

void SpaLayer::showBone(const std::string& boneName) {
    Bone* bone = modelBone(boneName, true);
    if (Node* display = bone ? bone->getDisplayRenderNode() : nullptr)
        display->setOpacity(255);
}

bool SpaLayer::isBoneShow(const std::string& boneName) const {
    Bone* bone = modelBone(boneName, true);
    if (!bone)
        return true;
    Node* display = bone->getDisplayRenderNode();
    return display && display->getOpacity() > 0;
}

void SpaLayer::fadeBoneSkinOut(const std::string& boneName, float duration) {
    Bone* bone = modelBone(boneName, true);
    Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    // A display that is already transparent is left alone, so a repeated call after the fade does
    // not start another.
    if (!display || !isBoneShow(boneName))
        return;
    auto* canvas = dynamic_cast<ScribbleArmatureNode*>(display);
    if (!canvas) {
        runFadeEntered(display, FadeOut::create(duration));
        return;
    }
    canvas->fadeOutAndClear(duration);
}

void SpaLayer::fadeBoneSkinIn(const std::string& boneName, float duration) {
    Bone* bone = modelBone(boneName, true);
    Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    // Canvases are excluded because fadeBoneSkinOut empties them, which leaves no picture to bring
    // back.
    if (!display || dynamic_cast<ScribbleArmatureNode*>(display))
        return;
    runFadeEntered(display, FadeIn::create(duration));
}

void SpaLayer::pageChange(int page) {
    // A notice for the page already in view must not clear the results of its tools.
    if (page == m_CurrentPage)
        return;
    // Going from page 2 to page 3 gives left = 1, the second entry of the page list. The range
    // check below covers a noted page that the shelf does not have.
    const int left = m_CurrentPage - 1;
    if (m_ToolShelf && left >= 0 && left < m_ToolShelf->getPageCount()) {
        // A copy: clearing may change what the page holds.
        const RefVector<Node> children = m_ToolShelf->getPages().at(left)->getChildren();
        for (Node* child : children) {
            auto* tool = dynamic_cast<Tool*>(child);
            if (tool && tool->m_Logic)
                tool->m_Logic->clearResults();
        }
    }
    // The new page is noted last, since the index of the page being left comes from the old value,
    // and it is noted even without a shelf.
    m_CurrentPage = page;
}
