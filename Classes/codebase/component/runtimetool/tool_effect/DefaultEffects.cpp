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
    showNormalAndUse(p.n, p.s, p.u);
    // The use picture's anchor on the tool's right edge, its bottom on the tool's bottom.
    p.u->setPosition(tool->getContentSize().width,
                     p.u->getContentSize().height * p.u->getAnchorPoint().y);
    tool->saveOriginPos();
}

void Default_3::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    showNormalAndUse(p.n, p.s, p.u);
    // The use picture's left edge 5 points right of the tool, its bottom on the tool's bottom.
    const Size size = p.u->getContentSize();
    const Vec2 anchor = p.u->getAnchorPoint();
    p.u->setPosition(tool->getContentSize().width + size.width * anchor.x + 5.f,
                     size.height * anchor.y);
    tool->saveOriginPos();
}

void Default_4::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    showNormalAndUse(p.n, p.s, p.u);
    p.u->setPosition(centredOnTool(tool, p.u));
    tool->saveOriginPos();
}

void DefaultShadow_1::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.n->setVisible(true);
    p.s->setVisible(true);
    tool->saveOriginPos();
}

void DefaultShadow_3::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.s->setPosition(centredOnTool(tool, p.s));
    p.u->setPosition(centredOnTool(tool, p.u));
    tool->saveOriginPos();
    p.n->setVisible(true);
    p.s->setVisible(true);
    p.u->setVisible(true);
}

void DefaultShadow_4::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.u->setPosition(p.s->getPosition());
    p.n->setVisible(true);
    p.s->setVisible(true);
    tool->saveOriginPos();
}

void DefaultShadow_6::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.n->setVisible(true);
    p.s->setVisible(true);
    p.u->setVisible(true);
    p.u->setPosition(topMiddleOnTool(tool, p.u));
    p.s->setAnchorPoint(p.u->getAnchorPoint());
    p.s->setPosition(p.u->getPosition());
    tool->saveOriginPos();
}

void DefaultShadow_7::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.n->setVisible(true);
    p.s->setVisible(true);
    p.u->setVisible(true);
    p.s->setPosition(topMiddleOnTool(tool, p.s));
    p.u->setPosition(bottomMiddleOnTool(tool, p.u));
    tool->saveOriginPos();
}

void DefaultNext::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.n->setVisible(true);
    p.s->setVisible(false);
    p.n->runAction(blinkForever());
    tool->saveOriginPos();
}
