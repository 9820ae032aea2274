/*
 * Answers a click on a tool with a short double hop of one or two of its pictures. Each script
 * reads the tool's parts, stops the running tool action and sets the normal picture's opacity back
 * to 255; all but Click_3 can then start hops that go on after execute has returned. Scripts that
 * take the action lock leave its release to the last step of a hop sequence, so code that takes
 * the lock must also start that sequence.
 */
#include "codebase/component/runtimetool/tool_effect/ClickEffects.h"

#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

namespace {

// Covers the whole move, so the two hops take 0.25 s each.
constexpr float kHopTime = 0.5f;
constexpr float kHopHeight = 30.f;
constexpr int kHops = 2;

FiniteTimeAction* hopTo(const Vec2& position, float height) {
    return JumpTo::create(kHopTime, position, height, kHops);
}

}  // namespace

DEFINE_RUNTIME(Click_1);
DEFINE_RUNTIME(Click_2);
DEFINE_RUNTIME(Click_3);
DEFINE_RUNTIME(Click_4);
DEFINE_RUNTIME(ClickShadow_1);
DEFINE_RUNTIME(ClickShadow_2);
DEFINE_RUNTIME(ClickShadow_3);

void Click_1::execute(Tool* tool, bool) {
    // The lock is taken only when the hop that releases it runs, so a tool whose use picture
    // is hidden never stays locked.
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    p.normal->setOpacity(255);
    if (!p.use->isVisible())
        return;
    tool->setActionLock(true);
    p.use->runAction(Sequence::create({hopTo(p.useOrigin, kHopHeight), unlockCall(tool)}));
}

void Click_2::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    p.normal->setOpacity(255);
    // The select picture stands in for the normal one during the hop; the closing call swaps them
    // back before it releases the lock.
    p.normal->setVisible(false);
    p.select->setVisible(true);
    p.select->runAction(
        Sequence::create({hopTo(p.useOrigin, kHopHeight), callWithTool(tool, [](Tool* t) {
                              t->m_NormalImg->setVisible(true);
                              t->m_SelectImg->setVisible(false);
                              t->setActionLock(false);
                          })}));
}

void Click_3::execute(Tool* tool, bool) {
    tool->stopToolAction();
    partsOf(tool).normal->setOpacity(255);
}

// Takes no lock, so the hop needs no closing call, and a hidden use picture just means no
// movement.
void Click_4::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    p.normal->setOpacity(255);
    if (p.use->isVisible())
        p.use->runAction(hopTo(p.useOrigin, kHopHeight));
}

void ClickShadow_1::execute(Tool* tool, bool) {
    // The select picture hops up while the normal picture hops down, both to the use origin.
    const Parts p = partsOf(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    p.normal->setOpacity(255);
    p.normal->setVisible(true);
    p.select->setVisible(true);
    p.select->runAction(hopTo(p.useOrigin, kHopHeight));
    // Both hops last 0.5 s, so one closing call, on the normal picture, releases the lock for the
    // pair.
    p.normal->runAction(
        Sequence::create({hopTo(p.useOrigin, -kHopHeight), callWithTool(tool, [](Tool* t) {
                              t->m_NormalImg->setVisible(true);
                              t->m_SelectImg->setVisible(true);
                              t->setActionLock(false);
                          })}));
}

void ClickShadow_2::execute(Tool* tool, bool) {
    // As with Click_1, the lock is taken only when the hops that release it run.
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    p.normal->setOpacity(255);
    if (!p.use->isVisible())
        return;
    tool->setActionLock(true);
    p.use->runAction(
        Sequence::create({hopTo(p.useOrigin, kHopHeight),
                          callWithTool(tool, [](Tool* t) { t->m_NormalImg->setOpacity(255); })}));
    // Goes back to the select picture's own origin, not the use origin, and carries the unlock
    // because the use picture's sequence ends with the opacity reset alone.
    p.select->runAction(Sequence::create({hopTo(p.selectOrigin, -kHopHeight), unlockCall(tool)}));
}

void ClickShadow_3::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    p.normal->setOpacity(255);
    p.normal->setVisible(true);
    p.select->setVisible(true);
    p.select->runAction(Sequence::create({hopTo(p.useOrigin, kHopHeight), unlockCall(tool)}));
}
