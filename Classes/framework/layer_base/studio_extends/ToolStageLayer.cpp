#include "framework/layer_base/studio_extends/ToolStageLayer.h"

#include "codebase/component/runtimetool/tool_core/ToolConfig.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "engine/armature/Armature.h"

// The manager outlives the layer and a scene left without emptying its callbacks keeps them
// bound; the weak handle in each callback turns such a late call into nothing.
void ToolStageLayer::onEnter() {
    StudioLayer::onEnter();
    ToolManager* manager = ToolManager::getInstance();
    manager->m_ToolBeginCall = ToolManager::callWhileAlive(this, &ToolStageLayer::toolBegin);
    manager->m_ToolMoveCall = ToolManager::callWhileAlive(this, &ToolStageLayer::toolMove);
    manager->m_ToolEndCall = ToolManager::callWhileAlive(this, &ToolStageLayer::toolEnd);
}

ToolPageControl* ToolStageLayer::loadTools(const std::string& path, float shelfHeight,
                                           float marginBottom) {
    return ToolConfig::buildShelf(path, shelfHeight, marginBottom, m_Model,
                                  [this](int page) { pageChange(page); });
}
