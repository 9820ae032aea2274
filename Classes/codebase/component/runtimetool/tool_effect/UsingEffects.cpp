#include "codebase/component/runtimetool/tool_effect/UsingEffects.h"

#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

namespace {

// A tool that stays in the hand is given up by a touch on the tool itself and left alone by a
// touch elsewhere. True when the tool was already active and the effect is done.
bool handledAsActiveTool(Tool* tool, bool remote) {
    ToolManager* manager = ToolManager::getInstance();
    if (!manager->isActive(tool))
        return false;
    if (!remote)
        manager->exitActive();
    return true;
}

// Hides the normal and select pictures and shows the use picture.
void showOnlyUse(const Effect::Parts& p) {
    p.n->setVisible(false);
    p.s->setVisible(false);
    p.u->setVisible(true);
}

// Shows the normal picture, fades the select picture out and shows the use picture.
void fadeSelectShowUse(const Effect::Parts& p, float fade) {
    p.n->setVisible(true);
    p.s->runAction(FadeOut::create(fade));
    p.u->setVisible(true);
}

// Shows the normal picture fading out, hides the select picture and shows the use picture.
void fadeNormalShowUse(const Effect::Parts& p, float fade) {
    p.n->setVisible(true);
    p.n->runAction(FadeOut::create(fade));
    p.s->setVisible(false);
    p.u->setVisible(true);
}

}  // namespace

DEFINE_RUNTIME(Using_1);
DEFINE_RUNTIME(Using_2);
DEFINE_RUNTIME(Using_3);
DEFINE_RUNTIME(Using_4);
DEFINE_RUNTIME(Using_5);
DEFINE_RUNTIME(Using_6);
DEFINE_RUNTIME(UsingShadow_3);
DEFINE_RUNTIME(UsingShadow_4);
DEFINE_RUNTIME(UsingShadow_5);
DEFINE_RUNTIME(UsingShadow_6);
DEFINE_RUNTIME(UsingShadow_7);
DEFINE_RUNTIME(UsingShadow_8);
DEFINE_RUNTIME(UsingShadow_9);
DEFINE_RUNTIME(UsingShadow_10);
DEFINE_RUNTIME(UsingShadow_11);

void Using_1::execute(Tool* tool, bool) {
    tool->stopToolAction();
    showOnlyUse(partsOf(tool));
    tool->moveUseToTouchPos(true);
}

void Using_2::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    p.n->setOpacity(255);
    tool->moveUseToTouchPos(true);
    p.n->setVisible(true);
    p.s->setVisible(false);
    p.u->setVisible(true);
}

void Using_3::execute(Tool* tool, bool remote) {
    if (handledAsActiveTool(tool, remote))
        return;
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    ToolManager::getInstance()->enterActive(tool);
    tool->moveUseToTouchPos(true);
    p.n->setVisible(false);
    p.s->setVisible(true);
    p.u->setVisible(true);
    liftSelectAndWobble(tool);
}

void Using_4::execute(Tool* tool, bool) {
    partsOf(tool).n->setOpacity(255);
    tool->stopToolAction();
    turnUseTowardTouch(tool, 0.3f, -90.f);
}

void Using_5::execute(Tool* tool, bool) {
    partsOf(tool).n->setOpacity(255);
    tool->stopToolAction();
    turnUseTowardTouch(tool, 0.3f, -45.f);
}

void Using_6::execute(Tool* tool, bool) {
    tool->stopToolAction();
    showOnlyUse(partsOf(tool));
    turnUseTowardTouch(tool, 0.3f, -45.f);
}

void UsingShadow_3::execute(Tool* tool, bool) {
    tool->stopToolAction();
    fadeSelectShowUse(partsOf(tool), 0.15f);
    turnUseTowardTouch(tool, 0.15f, -45.f);
}

void UsingShadow_4::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    p.u->setOpacity(255);
    p.u->setVisible(true);
    p.s->setVisible(false);
    p.n->runAction(FadeOut::create(0.3f));
    Vec2 target;
    if (touchPosition(tool, &target))
        tool->glideUseTo(target, 0.3f);
}

void UsingShadow_5::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    p.u->setOpacity(255);
    p.u->setVisible(true);
    p.s->runAction(FadeOut::create(0.15f));
    p.n->setVisible(true);
    Vec2 target;
    if (touchPosition(tool, &target))
        p.u->setPosition(target);
}

void UsingShadow_6::execute(Tool* tool, bool) {
    tool->stopToolAction();
    fadeSelectShowUse(partsOf(tool), 0.3f);
    turnUseTowardTouch(tool, 0.15f, 45.f);
}

void UsingShadow_7::execute(Tool* tool, bool) {
    tool->stopToolAction();
    fadeNormalShowUse(partsOf(tool), 0.3f);
    turnUseTowardTouch(tool, 0.3f, -45.f);
}

void UsingShadow_8::execute(Tool* tool, bool) {
    tool->stopToolAction();
    fadeNormalShowUse(partsOf(tool), 0.15f);
    turnUseTowardTouch(tool, 0.15f, 45.f);
}

void UsingShadow_9::execute(Tool* tool, bool) {
    tool->stopToolAction();
    fadeNormalShowUse(partsOf(tool), 0.3f);
    turnUseTowardTouch(tool, 0.15f, -120.f);
}

void UsingShadow_10::execute(Tool* tool, bool remote) {
    if (handledAsActiveTool(tool, remote))
        return;
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    ToolManager::getInstance()->enterActive(tool);
    const Size window = Director::getInstance()->getWinSize();
    p.u->setPosition(tool->convertToNodeSpace(Vec2(window.width / 2, window.height / 2)));
    p.s->setVisible(true);
    p.u->setVisible(true);
    // The wobble starts together with the rise.
    p.s->runAction(MoveTo::create(0.4f, p.s0 + Vec2(0, 40)));
    p.s->runAction(wobbleForever(20.f, 0.5f));
    p.n->runAction(
        Spawn::create({MoveTo::create(0.8f, p.n0 + Vec2(0, -5)), FadeOut::create(0.6f)}));
}

void UsingShadow_11::execute(Tool* tool, bool) {
    tool->stopToolAction();
    fadeSelectShowUse(partsOf(tool), 0.15f);
    turnUseTowardTouch(tool, 0.15f, -90.f);
}
