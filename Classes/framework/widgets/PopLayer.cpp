/*
 * Ties the blocking of touches to a single flag, the layer's visibility, which the listener
 * registered at init reads at each touch. Showing sets the flag before the growth starts, and
 * hiding clears it only after the shrink, so input stays blocked through both animations.
 */
#include "framework/widgets/PopLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

using namespace eng;

PopLayer* PopLayer::create(const Color4B& colour) {
    return createWithInit<PopLayer>(colour);
}

bool PopLayer::init(const Color4B&) {
    if (!CFLayer::init())
        return false;
    m_TouchListener = createTouchListener(this, true, &PopLayer::popLayerTouchBegan);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_TouchListener, this);
    return true;
}

bool PopLayer::popLayerTouchBegan(Touch*, Event*) {
    logDebug("popLayer touch began.......................");
    return isVisible();
}

// Both animations first stop the other, so a hide that has not finished cannot unblock a
// layer that was shown again.
void PopLayer::popLayerShow() {
    stopAllActions();
    setVisible(true);
    setScale(0.f);
    runAction(ScaleTo::create(0.2f, 1.f));
}

void PopLayer::popLayerHide() {
    stopAllActions();
    // Shrinks from the current scale: a hide at half growth runs from 0.5 to 0, still in 0.3 s.
    runAction(Sequence::create(
        {ScaleTo::create(0.3f, 0.f), CallFunc::create([this]() { popLayerHideFinash(); })}));
}

void PopLayer::popLayerHideFinash() {
    setVisible(false);
}
