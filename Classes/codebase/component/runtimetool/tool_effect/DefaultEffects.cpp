#include "codebase/component/runtimetool/tool_effect/DefaultEffects.h"

#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

namespace {

// The position that puts the middle of `picture`'s top edge on the middle of the tool's top.
Vec2 topMiddleOnTool(Tool* tool, Sprite* picture) {
    const Size toolSize = tool->getContentSize();
    const Size size = picture->getContentSize();
    const Vec2 anchor = picture->getAnchorPoint();
    return {toolSize.width / 2 + size.width * (anchor.x - 0.5f),
            toolSize.height - size.height * (1.f - anchor.y)};
}

// The position that puts the middle of `picture`'s bottom edge on the middle of the tool's
// bottom.
Vec2 bottomMiddleOnTool(Tool* tool, Sprite* picture) {
    const Size size = picture->getContentSize();
    const Vec2 anchor = picture->getAnchorPoint();
    return {tool->getContentSize().width / 2 + size.width * (anchor.x - 0.5f),
            size.height * anchor.y};
}

// Shows the normal and use pictures beside each other, the select picture hidden.
void showNormalAndUse(Sprite* normal, Sprite* select, Sprite* use) {
    normal->setVisible(true);
    select->setVisible(false);
    use->setVisible(true);
}

}  // namespace

DEFINE_RUNTIME(Default_1);
DEFINE_RUNTIME(Default_2);
DEFINE_RUNTIME(Default_3);
DEFINE_RUNTIME(Default_4);
DEFINE_RUNTIME(DefaultShadow_1);
DEFINE_RUNTIME(DefaultShadow_3);
DEFINE_RUNTIME(DefaultShadow_4);
DEFINE_RUNTIME(DefaultShadow_6);
DEFINE_RUNTIME(DefaultShadow_7);
DEFINE_RUNTIME(DefaultNext);

void Default_1::execute(Tool* tool, bool) {
    tool->saveOriginPos();
}

void Default_2::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    showNormalAndUse(p.normal, p.select, p.use);
    // The use picture's anchor on the tool's right edge, its bottom on the tool's bottom.
    p.use->setPosition(tool->getContentSize().width,
                       p.use->getContentSize().height * p.use->getAnchorPoint().y);
    tool->saveOriginPos();
}

void Default_3::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    showNormalAndUse(p.normal, p.select, p.use);
    // The use picture's left edge 5 points right of the tool, its bottom on the tool's bottom.
    const Size size = p.use->getContentSize();
    const Vec2 anchor = p.use->getAnchorPoint();
    p.use->setPosition(tool->getContentSize().width + size.width * anchor.x + 5.f,
                       size.height * anchor.y);
    tool->saveOriginPos();
}

void Default_4::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    showNormalAndUse(p.normal, p.select, p.use);
    p.use->setPosition(centredOnTool(tool, p.use));
    tool->saveOriginPos();
}

void DefaultShadow_1::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.normal->setVisible(true);
    p.select->setVisible(true);
    tool->saveOriginPos();
}

void DefaultShadow_3::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.select->setPosition(centredOnTool(tool, p.select));
    p.use->setPosition(centredOnTool(tool, p.use));
    tool->saveOriginPos();
    p.normal->setVisible(true);
    p.select->setVisible(true);
    p.use->setVisible(true);
}

void DefaultShadow_4::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.use->setPosition(p.select->getPosition());
    p.normal->setVisible(true);
    p.select->setVisible(true);
    tool->saveOriginPos();
}

void DefaultShadow_6::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.normal->setVisible(true);
    p.select->setVisible(true);
    p.use->setVisible(true);
    p.use->setPosition(topMiddleOnTool(tool, p.use));
    p.select->setAnchorPoint(p.use->getAnchorPoint());
    p.select->setPosition(p.use->getPosition());
    tool->saveOriginPos();
}

void DefaultShadow_7::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.normal->setVisible(true);
    p.select->setVisible(true);
    p.use->setVisible(true);
    p.select->setPosition(topMiddleOnTool(tool, p.select));
    p.use->setPosition(bottomMiddleOnTool(tool, p.use));
    tool->saveOriginPos();
}

void DefaultNext::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.normal->setVisible(true);
    p.select->setVisible(false);
    p.normal->runAction(blinkForever());
    tool->saveOriginPos();
}
