// The logic kinds that paint into a canvas standing in for one bone's picture. A canvas
// belongs to its bone: the first logic that needs one makes it the bone's display, later
// logics of any tool find it there. Each logic re-selects target, brush mode and solidity at
// every touch down, since another tool may have used the shared canvas in between.

#include <cstdio>
#include <memory>

#include "codebase/component/runtimetool/tool_core/FrameWorkHelper.h"
#include "codebase/component/runtimetool/tool_core/RuntimeFactory.h"
#include "codebase/component/runtimetool/tool_core/ToolBean.h"
#include "codebase/component/runtimetool/tool_effect/OperateLogic.h"
#include "codebase/component/scribble/ScribbleArmatureNode.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

const char* const kWrongData = "传入数据与逻辑处理类所需数据不符...";

// The picture's texture through the cache; null (logged by the cache) when missing.
eng::Texture2D* loadPicture(const std::string& path) {
    if (path.empty())
        return nullptr;
    return eng::Director::getInstance()->getTextureCache()->addImage(path);
}

ScribbleArmatureNode* canvasOf(eng::Bone* bone) {
    return bone ? dynamic_cast<ScribbleArmatureNode*>(bone->getDisplayRenderNode()) : nullptr;
}

eng::Bone* boneOf(eng::Armature* armature, const std::string& name) {
    return armature ? armature->getBone(name) : nullptr;
}

// `held` while it is still the bone's display, else null: a stage layer may have put another
// picture on the bone, which destroys the canvas the logic does not own.
ScribbleArmatureNode* stillShown(eng::Armature* armature, const std::string& name,
                                 ScribbleArmatureNode* held) {
    if (!held)
        return nullptr;
    return canvasOf(boneOf(armature, name)) == held ? held : nullptr;
}

// Paints the stroke on the held canvas while it is still the bone's display; `held` turns
// null once it is not.
void paintWhileShown(eng::Armature* armature, const std::string& name, ScribbleArmatureNode*& held,
                     const eng::Vec2& from, const eng::Vec2& to) {
    held = stillShown(armature, name, held);
    if (held)
        held->paint(from, to);
}

// Fades the held canvas out and clears it while it is still the bone's display.
void fadeOutWhileShown(eng::Armature* armature, const std::string& name,
                       ScribbleArmatureNode*& held) {
    held = stillShown(armature, name, held);
    if (held)
        held->fadeOutAndClear(0.3f);
}

// Makes `canvas` the bone's display number 0 and shows it.
void showOnBone(ScribbleArmatureNode* canvas, eng::Bone* bone) {
    bone->addDisplay(canvas, 0);
    bone->changeDisplayWithIndex(0, true);
}

// The world position of the armature's origin: a dab there lands on the canvas centre while
// the canvas's own transform is still the identity.
eng::Vec2 armatureOrigin(eng::Armature* armature) {
    return armature->convertToWorldSpace(eng::Vec2());
}

}  // namespace

DEFINE_RUNTIME(Logic_1);
DEFINE_RUNTIME(Logic_9);
DEFINE_RUNTIME(Logic_2);
DEFINE_RUNTIME(Logic_2_ext);
DEFINE_RUNTIME(Logic_MakeUp);
DEFINE_RUNTIME(Logic_10);
DEFINE_RUNTIME(Logic_12);
DEFINE_RUNTIME(Logic_11);

// ---------------------------------------------------------------------------------------------
// Logic_1, Logic_9: paint the target picture in

void Logic_1::dataRefresh() {
    OperateLogic::dataRefresh();
    m_CanvasNode = nullptr;
    m_Armature = nullptr;
    if (!m_Data)
        return;
    m_Armature = targetArmature();
    if (!m_Armature)
        eng::logDebug("%s", kWrongData);
}

void Logic_1::touchDown(const eng::Vec2& point) {
    OperateLogic::touchDown(point);
    eng::Bone* bone = boneOf(m_Armature, boneName());
    if (!bone)
        return;
    m_CanvasNode = stillShown(m_Armature, boneName(), m_CanvasNode);
    if (!m_CanvasNode)
        m_CanvasNode = canvasOf(bone);
    if (!m_CanvasNode) {
        eng::Texture2D* picture = loadPicture(m_Data->targetPath);
        ScribbleArmatureNode* canvas =
            picture ? ScribbleArmatureNode::create(picture->getContentSize()) : nullptr;
        if (!canvas)
            return;
        canvas->setBone(bone);
        showOnBone(canvas, bone);
        canvas->setArmatureTransform(m_Armature->getNodeToWorldTransform());
        canvas->disable();
        canvas->useTarget(m_Data->targetPath);
        canvas->useBrush(m_Data->brushPath, kBrushPaint, 1.f);
        canvas->antiAliasing();
        m_CanvasNode = canvas;
    }
    m_CanvasNode->useTarget(m_Data->targetPath);
    m_CanvasNode->useBrush(m_Data->brushPath, kBrushPaint, 1.f);
    m_CanvasNode->setBrushSolid(true, 1.f);
    m_CanvasNode->setBrushAlphaTestValue(0.f);
    addResult(m_CanvasNode);
}

void Logic_1::touchMove(const eng::Vec2& previous, const eng::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    paintWhileShown(m_Armature, boneName(), m_CanvasNode, previous, current);
}

void Logic_1::clearResults() {
    m_Results.clear();
    fadeOutWhileShown(m_Armature, boneName(), m_CanvasNode);
}

void Logic_9::touchEnd(const eng::Vec2& point) {
    OperateLogic::touchEnd(point);
    clearResults();
}

// ---------------------------------------------------------------------------------------------
// Logic_2, Logic_2_ext: cover a bone, then wipe the cover off

void Logic_2::dataRefresh() {
    OperateLogic::dataRefresh();
    m_CanvasNode = nullptr;
    m_Armature = nullptr;
    if (!m_Data)
        return;
    m_Armature = targetArmature();
    if (!m_Armature) {
        eng::logDebug("%s", kWrongData);
        return;
    }
    const std::string& cover = m_Data->targetPath;
    eng::Bone* bone = boneOf(m_Armature, boneName());
    eng::Texture2D* picture = loadPicture(cover);
    if (!picture) {
        m_CanvasNode = canvasOf(bone);
        return;
    }
    if (!bone)
        return;
    const eng::Mat4 armatureTransform = m_Armature->getNodeToWorldTransform();
    ScribbleArmatureNode* canvas = canvasOf(bone);
    if (canvas) {
        canvas->useTarget(cover);
        canvas->useBrush(cover, kBrushPaint, 1.f);
        canvas->setArmatureTransform(armatureTransform);
    } else {
        canvas = ScribbleArmatureNode::create(picture->getContentSize());
        if (!canvas)
            return;
        canvas->disable();
        canvas->useTarget(cover);
        canvas->useBrush(cover, kBrushPaint, 1.f);
        canvas->setArmatureTransform(armatureTransform);
        showOnBone(canvas, bone);
    }
    // One dab of the whole covering picture, centred on the canvas; wiping only takes pixels
    // away, so what the dab left shows the renderer which parts of the cover to draw.
    canvas->paint(armatureOrigin(m_Armature));
    if (canvas->getCanvas())
        canvas->getCanvas()->learnCoverage();
    canvas->setBone(bone);
    canvas->antiAliasing();
    canvas->useBrush(m_Data->brushPath, kBrushPaint, 1.f);
    m_CanvasNode = canvas;
}

void Logic_2::touchDown(const eng::Vec2& point) {
    OperateLogic::touchDown(point);
    ScribbleArmatureNode* held = stillShown(m_Armature, boneName(), m_CanvasNode);
    m_CanvasNode = held ? held : canvasOf(boneOf(m_Armature, boneName()));
    if (m_CanvasNode) {
        m_CanvasNode->useBrush(m_Data->brushPath, kBrushErase, 1.f);
        m_CanvasNode->setBrushSolid(false, 0.1f);
        m_CanvasNode->setBrushAlphaTestValue(0.99f);
        if (held)
            m_PaintFrom = m_PaintTo = point;
        m_PathSinceTick.clear();
        startTimer("schdulePaint", 0.05f, [this](float dt) { schdulePaint(dt); });
    }
    sendEvent(LogicEvent::kBegin, boneName());
}

// A tick wipes the whole path the finger took since the previous tick; without a move since
// then it wipes the last segment again.
void Logic_2::schdulePaint(float) {
    if (!wipePathSinceTick() && m_CanvasNode)
        m_CanvasNode->paint(m_PaintFrom, m_PaintTo);
}

bool Logic_2::wipePathSinceTick() {
    m_CanvasNode = stillShown(m_Armature, boneName(), m_CanvasNode);
    const bool moved = m_PathSinceTick.size() >= 2;
    if (m_CanvasNode && moved) {
        for (size_t i = 1; i < m_PathSinceTick.size(); ++i)
            m_CanvasNode->paint(m_PathSinceTick[i - 1], m_PathSinceTick[i]);
    }
    m_PathSinceTick.clear();
    return moved;
}

void Logic_2::touchMove(const eng::Vec2& previous, const eng::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    if (!m_CanvasNode)
        return;
    m_PaintFrom = previous;
    m_PaintTo = current;
    if (m_PathSinceTick.empty() || m_PathSinceTick.back() != previous)
        m_PathSinceTick.push_back(previous);
    m_PathSinceTick.push_back(current);
}

// The moves after the last tick are wiped too, so a stroke's tail leaves no speckles.
void Logic_2::touchEnd(const eng::Vec2& point) {
    OperateLogic::touchEnd(point);
    stopTimer("schdulePaint");
    wipePathSinceTick();
    sendEvent(LogicEvent::kDone, boneName());
}

void Logic_2_ext::touchDown(const eng::Vec2& point) {
    Logic_2::touchDown(point);
    m_StreamPoint = point;
    startTimer("checkBubbles", 0.1f, [this](float dt) { checkBubbles(dt); });
}

void Logic_2_ext::touchMove(const eng::Vec2& previous, const eng::Vec2& current) {
    Logic_2::touchMove(previous, current);
    m_StreamPoint = current;
}

void Logic_2_ext::touchEnd(const eng::Vec2& point) {
    Logic_2::touchEnd(point);
    stopTimer("checkBubbles");
}

void Logic_2_ext::clearResults() {
    fadeOutResults(0.1f);
}

void Logic_2_ext::addNode(eng::RefVector<eng::Node>& list) {
    takeResults(list);
}

void Logic_2_ext::checkBubbles(float) {
    popCrossedResults(m_StreamPoint, 50, 0.2f);
}

bool Logic_2_ext::isCrossRect(eng::Node* node, const eng::Vec2& point) const {
    return streamCrosses(node, point, 50);
}

// ---------------------------------------------------------------------------------------------
// Logic_10, Logic_12: make-up of a chosen colour

namespace {

std::string makeUpPath(const std::string& folder, long index) {
    char path[512];
    std::snprintf(path, sizeof path, "makeup/%s/%ld.png", folder.c_str(), index);
    return path;
}

}  // namespace

void Logic_10::dataRefresh() {
    OperateLogic::dataRefresh();
    m_CanvasNode = nullptr;
    m_Armature = nullptr;
    if (!m_Data)
        return;
    m_Armature = targetArmature();
    if (!m_Armature) {
        eng::logDebug("%s", kWrongData);
        return;
    }
    eng::Bone* bone = m_Armature->getBone(boneName());
    if (!bone) {
        eng::logDebug("逻辑要操作的骨骼不存在：%s", boneName().c_str());
        m_Armature = nullptr;
        return;
    }
    m_MakeUpPath = makeUpPath(m_Data->targetPath, m_Index);
    m_CanvasNode = canvasOf(bone);
    if (!m_CanvasNode)
        m_CanvasNode = createCanvas(bone);
}

ScribbleArmatureNode* Logic_10::createCanvas(eng::Bone* bone) {
    eng::Texture2D* picture = loadPicture(m_MakeUpPath);
    ScribbleArmatureNode* canvas =
        picture ? ScribbleArmatureNode::create(picture->getContentSize()) : nullptr;
    if (!canvas)
        return nullptr;
    canvas->setBone(bone);
    canvas->disable();
    canvas->useTarget(m_MakeUpPath);
    canvas->useBrush(m_Data->brushPath, kBrushPaint, 1.f);
    canvas->setArmatureTransform(m_Armature->getNodeToWorldTransform());
    canvas->antiAliasing();
    showOnBone(canvas, bone);
    return canvas;
}

ScribbleArmatureNode* Logic_12::createCanvas(eng::Bone* bone) {
    eng::Texture2D* picture = loadPicture(m_MakeUpPath);
    ScribbleArmatureNode* canvas =
        picture ? ScribbleArmatureNode::create(picture->getContentSize()) : nullptr;
    if (!canvas)
        return nullptr;
    canvas->disable();
    canvas->useTarget(m_MakeUpPath);
    canvas->useBrush(m_MakeUpPath, kBrushPaint, 1.f);
    canvas->setArmatureTransform(m_Armature->getNodeToWorldTransform());
    showOnBone(canvas, bone);
    // The whole make-up picture at once, centred on the canvas.
    canvas->paint(armatureOrigin(m_Armature));
    canvas->setBone(bone);
    canvas->antiAliasing();
    canvas->useBrush(m_Data->brushPath, kBrushPaint, 1.f);
    return canvas;
}

void Logic_10::updateIndex(long index) {
    Logic_MakeUp::updateIndex(index);
    if (m_Data)
        m_MakeUpPath = makeUpPath(m_Data->targetPath, m_Index);
}

void Logic_10::touchDown(const eng::Vec2& point) {
    OperateLogic::touchDown(point);
    ScribbleArmatureNode* held = stillShown(m_Armature, boneName(), m_CanvasNode);
    m_CanvasNode = held ? held : canvasOf(boneOf(m_Armature, boneName()));
    if (!m_CanvasNode)
        return;
    // The brush picture stays as the last user of the canvas left it.
    m_CanvasNode->useTarget(m_MakeUpPath);
    m_CanvasNode->useBrush(kBrushPaint);
    m_CanvasNode->setBrushSolid(true, 1.f);
    addResult(m_CanvasNode);
}

void Logic_10::touchMove(const eng::Vec2& previous, const eng::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    paintWhileShown(m_Armature, boneName(), m_CanvasNode, previous, current);
}

void Logic_10::clearResults() {
    m_Results.clear();
    fadeOutWhileShown(m_Armature, boneName(), m_CanvasNode);
}

// ---------------------------------------------------------------------------------------------
// Logic_11: the eraser of several bones

Logic_11::~Logic_11() = default;

void Logic_11::dataRefresh() {
    OperateLogic::dataRefresh();
    m_CanvasNodes.clear();
    m_PendingBones.clear();
    m_Armature = nullptr;
    if (!m_Data)
        return;
    m_Armature = targetArmature();
    if (!m_Armature) {
        eng::logDebug("%s", kWrongData);
        return;
    }
    if (FrameWorkHelper::splitWithForm(m_Data->boneName, m_PendingBones))
        addScibbleNodeByName();
    else
        eng::logWarn("Logic_11: \"%s\" is no braced list of bone names", m_Data->boneName.c_str());
}

void Logic_11::addScibbleNodeByName() {
    for (size_t i = m_PendingBones.size(); i-- > 0;) {
        const std::string& name = m_PendingBones[i];
        eng::logDebug("bone name = %s", name.c_str());
        if (ScribbleArmatureNode* canvas = canvasOf(boneOf(m_Armature, name))) {
            addScibbleNode(canvas);
            m_PendingBones.erase(m_PendingBones.begin() + static_cast<long>(i));
        }
    }
}

void Logic_11::addScibbleNode(ScribbleArmatureNode* node) {
    if (node && !m_CanvasNodes.contains(node))
        m_CanvasNodes.pushBack(node);
}

void Logic_11::touchDown(const eng::Vec2& point) {
    OperateLogic::touchDown(point);
    if (m_Armature)
        addScibbleNodeByName();
    for (ScribbleArmatureNode* canvas : m_CanvasNodes) {
        canvas->useBrush(m_Data->brushPath, kBrushErase, 1.f);
        canvas->setBrushSolid(false, 1.f);
    }
    sendEvent(LogicEvent::kBegin, boneName());
}

void Logic_11::touchMove(const eng::Vec2& previous, const eng::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    for (ScribbleArmatureNode* canvas : m_CanvasNodes)
        canvas->paint(previous, current);
}

void Logic_11::touchEnd(const eng::Vec2& point) {
    OperateLogic::touchEnd(point);
    sendEvent(LogicEvent::kDone, boneName());
}
