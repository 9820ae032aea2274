/*
 * Brings a tool's normal, select and use pictures back to rest once it is let go, by running timed
 * actions on them. The effects take the pictures and their home positions from partsOf, stop the
 * tool's current action, then start the new ones. Those that set the action lock clear it in the
 * callback ending their longest sequence, so the lock lasts as long as the motion. The others
 * leave the lock alone, and two of them do nothing while the tool manager still counts the tool as
 * active.
 */
#include "codebase/component/runtimetool/tool_effect/AfterEffects.h"

#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

namespace {

// Glides the use picture home while straightening it, then calls `done` (locks the tool for
// the length of the glide).
void glideUseHome(Tool* tool, std::function<void(Tool*)> done) {
    const Effect::Parts p = Effect::partsOf(tool);
    // Only `done` can release this lock, so every callback passed in must end by clearing it.
    tool->setActionLock(true);
    tool->stopToolAction();
    p.normal->setOpacity(255);
    // The spawn lasts as long as its longest part: the turn ends at 0.3 s, the move at 0.5 s, and
    // `done` runs then.
    p.use->runAction(Sequence::create(
        {Spawn::create({MoveTo::create(0.5f, p.useOrigin), RotateTo::create(0.3f, 0)}),
         Effect::callWithTool(tool, std::move(done))}));
}

void unlock(Tool* tool) {
    tool->setActionLock(false);
}

}  // namespace

DEFINE_RUNTIME(After_1);
DEFINE_RUNTIME(After_2);
DEFINE_RUNTIME(After_3);
DEFINE_RUNTIME(After_4);
DEFINE_RUNTIME(After_5);
DEFINE_RUNTIME(After_6);
DEFINE_RUNTIME(AfterShadow_1);
DEFINE_RUNTIME(AfterShadow_2);
DEFINE_RUNTIME(AfterShadow_4);
DEFINE_RUNTIME(AfterNext);

void After_1::execute(Tool* tool, bool) {
    // The select picture straightens and slides home; only then does the normal picture come
    // back and the tool take touches again.
    const Parts p = partsOf(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    p.use->setVisible(false);
    p.select->runAction(
        Sequence::create({RotateTo::create(0.3f, 0), MoveTo::create(0.5f, p.selectOrigin),
                          Hide::create(), callWithTool(tool, [](Tool* t) {
                              t->m_NormalImg->setVisible(true);
                              t->setActionLock(false);
                          })}));
    // The hidden use picture is home after 0.3 s, well before the select picture's 0.3 + 0.5 = 0.8
    // s sequence unlocks the tool.
    p.use->runAction(MoveTo::create(0.3f, p.useOrigin));
}

void After_2::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    // The pictures are swapped before the lock is cleared, so the next touch finds the normal
    // picture showing.
    p.use->runAction(
        Sequence::create({MoveTo::create(0.5f, p.useOrigin), callWithTool(tool, [](Tool* t) {
                              t->m_UseImg->setVisible(false);
                              t->m_NormalImg->setVisible(true);
                              t->setActionLock(false);
                          })}));
}

// Neither locks the tool nor changes which pictures are visible; the use picture stays shown after
// its glide.
void After_3::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    p.normal->setOpacity(255);
    p.use->runAction(MoveTo::create(0.5f, p.useOrigin));
}

void After_4::execute(Tool* tool, bool) {
    // An active tool stays in the hand after the release.
    if (ToolManager::getInstance()->isActive(tool))
        return;
    const Parts p = partsOf(tool);
    // Same 0.8 s return as After_1 but without the lock, so nothing here holds touches back
    // meanwhile.
    tool->stopToolAction();
    p.use->setVisible(false);
    p.select->runAction(Sequence::create(
        {RotateTo::create(0.3f, 0), MoveTo::create(0.5f, p.selectOrigin), Hide::create(),
         callWithTool(tool, [](Tool* t) { t->m_NormalImg->setVisible(true); })}));
    p.use->runAction(MoveTo::create(0.3f, p.useOrigin));
}

void After_5::execute(Tool* tool, bool) {
    glideUseHome(tool, unlock);
}

void After_6::execute(Tool* tool, bool) {
    // Unlike After_5, the use picture gives way to the normal one on arrival.
    glideUseHome(tool, [](Tool* t) {
        t->m_UseImg->setVisible(false);
        t->m_NormalImg->setVisible(true);
        t->setActionLock(false);
    });
}

void AfterShadow_1::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    p.normal->runAction(FadeIn::create(0.3f));
    // Glide, turn and the normal picture's fade all take 0.3 s, so the swap comes as the fade
    // completes.
    p.use->runAction(Sequence::create(
        {Spawn::create({MoveTo::create(0.3f, p.useOrigin), RotateTo::create(0.3f, 0)}),
         callWithTool(tool, [](Tool* t) {
             t->m_UseImg->setVisible(false);
             t->m_NormalImg->setVisible(true);
             t->m_SelectImg->setOpacity(255);
             t->m_SelectImg->setVisible(true);
             t->setActionLock(false);
         })}));
}

void AfterShadow_2::execute(Tool* tool, bool) {
    if (ToolManager::getInstance()->isActive(tool))
        return;
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    p.use->setVisible(false);
    // No Hide follows, so the select picture stays visible once home after 0.2 + 0.2 = 0.4 s.
    p.select->runAction(
        Sequence::create({RotateTo::create(0.2f, 0), MoveTo::create(0.2f, p.selectOrigin)}));
    p.use->runAction(MoveTo::create(0.2f, p.useOrigin));
    // The move ends at 0.5 s while the fade runs on to 0.9 s.
    p.normal->runAction(
        Spawn::create({MoveTo::create(0.5f, p.normalOrigin), FadeIn::create(0.9f)}));
}

void AfterShadow_4::execute(Tool* tool, bool) {
    // The select picture fades back in while the use picture glides home.
    glideUseHome(tool, unlock);
    // Started after glideUseHome, because that helper calls stopToolAction first; the fade is over
    // 0.2 s before the unlock.
    partsOf(tool).select->runAction(FadeIn::create(0.3f));
}

void AfterNext::execute(Tool* tool, bool) {
    const Parts p = partsOf(tool);
    tool->stopToolAction();
    p.normal->setOpacity(255);
    p.select->setOpacity(255);
    p.normal->setVisible(true);
    p.select->setVisible(false);
    // Blinks without end, so no callback follows and no lock is set.
    p.normal->runAction(blinkForever());
}
