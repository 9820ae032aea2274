/*
 * Prepares a tool's pictures when it is taken, by switching which are visible, changing their
 * opacity or starting a motion. Apart from the empty effect, each stops the tool's current action
 * before making its own changes.
 */
#include "codebase/component/runtimetool/tool_effect/BeforeEffects.h"

#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

DEFINE_RUNTIME(BeforeEffect_None);
DEFINE_RUNTIME(BeforeEffect_3);
DEFINE_RUNTIME(Before_1);
DEFINE_RUNTIME(Before_2);
DEFINE_RUNTIME(Before_3);
DEFINE_RUNTIME(BeforeNext);

void BeforeEffect_None::execute(Tool*, bool) {}

void BeforeEffect_3::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    p.normal->setVisible(false);
    p.select->setVisible(true);
    p.use->setVisible(true);
    // The zero offset brings the picture back to where it started, after two hops 30 points high
    // of 0.25 s each.
    p.use->runAction(JumpBy::create(0.5f, Vec2(), 30.f, 2));
}

namespace {

// The select picture lifts and wobbles; the use picture glides under the finger.
void liftAndFollow(Tool* tool) {
    const Effect::Parts p = Effect::partsOf(tool);
    // Must come before the wobble and the glide, which are started below.
    tool->stopToolAction();
    p.normal->setVisible(false);
    p.select->setVisible(true);
    p.use->setVisible(true);
    Effect::liftSelectAndWobble(tool);
    tool->moveUseToTouchPos(true);
}

}  // namespace

void Before_1::execute(Tool* tool, bool) {
    liftAndFollow(tool);
}

void Before_2::execute(Tool* tool, bool) {
    liftAndFollow(tool);
}

void Before_3::execute(Tool* tool, bool remote) {
    tool->stopToolAction();
    // A remote call leaves the normal picture's opacity as it is; a local one dims it to 150 of
    // 255.
    if (!remote)
        partsOf(tool).normal->setOpacity(150);
}

void BeforeNext::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    p.normal->setVisible(false);
    p.select->setOpacity(160);
    p.select->setVisible(true);
}
