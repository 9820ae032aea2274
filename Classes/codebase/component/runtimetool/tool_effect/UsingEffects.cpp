/*
 * Swaps a tool's resting pictures for its use picture at the moment a use starts. An effect
 * fetches the normal, select and use pictures with partsOf, hides or fades the resting ones, and
 * places, glides or turns the use picture, in most kinds toward the touch. Where the tool's
 * running action is stopped, that happens before new fades and moves are started. Using_3 and
 * UsingShadow_10 also share the active tool kept by ToolManager, so a second run on an active tool
 * ends early.
 */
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
    // A remote touch leaves the tool active, but true is still returned, so the caller does not
    // start its effect a second time.
    if (!remote)
        manager->exitActive();
    return true;
}

// Hides the normal and select pictures and shows the use picture.
void showOnlyUse(const Effect::Parts& p) {
    p.normal->setVisible(false);
    p.select->setVisible(false);
    p.use->setVisible(true);
}

// Shows the normal picture, fades the select picture out and shows the use picture.
void fadeSelectShowUse(const Effect::Parts& p, float fade) {
    p.normal->setVisible(true);
    // Only the opacity of the select picture changes here; its visible flag stays as it was, so
    // showing it again takes an opacity reset as well.
    p.select->runAction(FadeOut::create(fade));
    p.use->setVisible(true);
}

// Shows the normal picture fading out, hides the select picture and shows the use picture.
void fadeNormalShowUse(const Effect::Parts& p, float fade) {
    p.normal->setVisible(true);
    p.normal->runAction(FadeOut::create(fade));
    p.select->setVisible(false);
    p.use->setVisible(true);
}

}  // namespace

// Each effect declared in the header has its definition here; a new effect needs both entries.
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
    // Stopping comes before the pictures are changed, so nothing started by this effect can be cut
    // off by it.
    tool->stopToolAction();
    showOnlyUse(partsOf(tool));
    tool->moveUseToTouchPos(true);
}

void Using_2::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    // An earlier fade may have left the normal picture transparent, and setVisible alone would not
    // bring it back.
    p.normal->setOpacity(255);
    tool->moveUseToTouchPos(true);
    p.normal->setVisible(true);
    p.select->setVisible(false);
    p.use->setVisible(true);
}

void Using_3::execute(Tool* tool, bool remote) {
    if (handledAsActiveTool(tool, remote))
        return;
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    // Registering the tool as active is what lets the check at the top recognise it when the
    // effect runs again.
    ToolManager::getInstance()->enterActive(tool);
    tool->moveUseToTouchPos(true);
    p.normal->setVisible(false);
    p.select->setVisible(true);
    p.use->setVisible(true);
    liftSelectAndWobble(tool);
}

void Using_4::execute(Tool* tool, bool) {
    // Only the opacity is restored; the visible flags are left to whatever set them before.
    partsOf(tool).normal->setOpacity(255);
    tool->stopToolAction();
    turnUseTowardTouch(tool, 0.3f, -90.f);
}

void Using_5::execute(Tool* tool, bool) {
    partsOf(tool).normal->setOpacity(255);
    tool->stopToolAction();
    turnUseTowardTouch(tool, 0.3f, -45.f);
}

void Using_6::execute(Tool* tool, bool) {
    tool->stopToolAction();
    showOnlyUse(partsOf(tool));
    // The turn is the same as in Using_5, but here the normal and select pictures are hidden at
    // once instead of the normal one being restored.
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
    p.use->setOpacity(255);
    p.use->setVisible(true);
    p.select->setVisible(false);
    // The fade takes the same 0.3 s as the glide below, so the normal picture is gone just as the
    // use picture arrives.
    p.normal->runAction(FadeOut::create(0.3f));
    Vec2 target;
    // Without a touch position the use picture is still shown, but stays where it was.
    if (touchPosition(tool, &target))
        tool->glideUseTo(target, 0.3f);
}

void UsingShadow_5::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    p.use->setOpacity(255);
    p.use->setVisible(true);
    p.select->runAction(FadeOut::create(0.15f));
    p.normal->setVisible(true);
    Vec2 target;
    // The use picture jumps to the touch without a glide, while the select picture is still
    // fading.
    if (touchPosition(tool, &target))
        p.use->setPosition(target);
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
    // The use picture goes to the middle of the window and the touch is ignored. The centre is a
    // world point, (480, 320) for a 960 x 640 window, and must be converted because the picture's
    // position is relative to the tool.
    p.use->setPosition(tool->convertToNodeSpace(Vec2(window.width / 2, window.height / 2)));
    p.select->setVisible(true);
    p.use->setVisible(true);
    // The wobble starts together with the rise.
    p.select->runAction(MoveTo::create(0.4f, p.selectOrigin + Vec2(0, 40)));
    p.select->runAction(wobbleForever(20.f, 0.5f));
    // The normal picture is fully transparent at 0.6 s, before its move ends at 0.8 s. Both moves
    // aim at places computed from the stored origins, not from the current positions, so repeated
    // uses do not push the pictures further each time.
    p.normal->runAction(
        Spawn::create({MoveTo::create(0.8f, p.normalOrigin + Vec2(0, -5)), FadeOut::create(0.6f)}));
}

void UsingShadow_11::execute(Tool* tool, bool) {
    tool->stopToolAction();
    fadeSelectShowUse(partsOf(tool), 0.15f);
    turnUseTowardTouch(tool, 0.15f, -90.f);
}
