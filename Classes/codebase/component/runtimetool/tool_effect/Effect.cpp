/*
 * Gives tool effects their common helpers: reading a tool's pictures and saved origins, finding
 * the touch in the tool's own space, and building the actions that move, turn and fade the
 * pictures. Helpers returning an action start nothing until a node runs it, while
 * liftSelectAndWobble and turnUseTowardTouch run theirs at once.
 */
#include "codebase/component/runtimetool/tool_effect/Effect.h"

#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

DEFINE_RUNTIME(Effect);

void Effect::execute(Tool*, bool) {
    logDebug("Effect execute!");
}

Effect::Parts Effect::partsOf(Tool* tool) {
    Parts parts;
    parts.normal = tool->m_NormalImg;
    parts.select = tool->m_SelectImg;
    parts.use = tool->m_UseImg;
    parts.normalOrigin = tool->m_OriginNormal;
    parts.selectOrigin = tool->m_OriginSelect;
    parts.useOrigin = tool->m_OriginUse;
    return parts;
}

// Without a current touch this returns false and leaves `position` unwritten, so callers must test
// the result first.
bool Effect::touchPosition(Tool* tool, Vec2* position) {
    if (!tool->m_Touch)
        return false;
    *position = tool->convertToNodeSpace(tool->m_Touch->getLocation());
    return true;
}

FiniteTimeAction* Effect::callWithTool(Tool* tool, std::function<void(Tool*)> function) {
    // The action may outlive a tool dropped from the tree without cleanup; the call keeps it.
    RefPtr<Tool> kept(tool);
    return CallFunc::create([kept, function] { function(kept.get()); });
}

// The lock opens when the running action reaches this step, not when the step is built.
FiniteTimeAction* Effect::unlockCall(Tool* tool) {
    return callWithTool(tool, [](Tool* t) { t->setActionLock(false); });
}

// The middle swing covers twice the angle in twice the time, so speed stays even: 15 degrees and 1
// s give 0 to 15, to -15, to 0 in 4 s.
ActionInterval* Effect::wobbleForever(float degrees, float quarter) {
    return RepeatForever::create(
        Sequence::create({RotateTo::create(quarter, degrees),
                          RotateTo::create(2 * quarter, -degrees), RotateTo::create(quarter, 0)}));
}

void Effect::liftSelectAndWobble(Tool* tool) {
    Sprite* select = tool->m_SelectImg;
    // The wobble has no end, so the last step starts it as a separate action once the lift is
    // over.
    select->runAction(Sequence::create(
        {MoveTo::create(0.5f, tool->m_OriginSelect + Vec2(0, 20)),
         callWithTool(tool, [select](Tool*) { select->runAction(wobbleForever(15.f, 1.f)); })}));
}

ActionInterval* Effect::blinkForever() {
    return RepeatForever::create(
        Sequence::create({DelayTime::create(0.25f), FadeTo::create(0.85f, 25),
                          DelayTime::create(0.25f), FadeIn::create(0.85f)}));
}

Vec2 Effect::centredOnTool(Tool* tool, Sprite* picture) {
    const Size toolSize = tool->getContentSize();
    const Size size = picture->getContentSize();
    const Vec2 anchor = picture->getAnchorPoint();
    // The anchor term cancels the picture's own anchor: tool width 100, picture width 40, anchor 0
    // gives 50 - 20 = 30, so the picture spans 30 to 70.
    return {toolSize.width / 2 + size.width * (anchor.x - 0.5f),
            toolSize.height / 2 + size.height * (anchor.y - 0.5f)};
}

// The turn runs even without a touch; only the glide needs one.
void Effect::turnUseTowardTouch(Tool* tool, float duration, float degrees) {
    tool->m_UseImg->runAction(RotateTo::create(duration, degrees));
    Vec2 target;
    if (touchPosition(tool, &target))
        tool->glideUseTo(target, duration);
}
