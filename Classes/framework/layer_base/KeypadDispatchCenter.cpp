#include "framework/layer_base/KeypadDispatchCenter.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "framework/layer_base/KeypadDelegate.h"

using namespace eng;

namespace {

// Made on first use and kept to the end of the process.
KeypadDispatchCenter* s_Instance = nullptr;

}  // namespace

KeypadDispatchCenter* KeypadDispatchCenter::getInstance() {
    if (!s_Instance)
        s_Instance = new KeypadDispatchCenter();
    return s_Instance;
}

KeypadDispatchCenter::KeypadDispatchCenter() {
    logDebug("KeypadDispatchCenter");
    m_KeyListener = RefPtr<EventListenerKeyboard>(EventListenerKeyboard::create());
    m_KeyListener->onKeyPressed = [this](KeyCode key, Event*) {
        logDebug("%s %d onKeyPressed", "KeypadDispatchCenter", static_cast<int>(key));
        onKey(key);
    };
    m_KeyListener->onKeyReleased = [this](KeyCode key, Event*) {
        logDebug("%s %d onKeyReleased", "KeypadDispatchCenter", static_cast<int>(key));
        onKey(key);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        m_KeyListener.get(), 1);
}

void KeypadDispatchCenter::resetForTests() {
    if (!s_Instance)
        return;
    s_Instance->m_Delegates.clear();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(s_Instance->m_KeyListener.get());
    dispatcher->addEventListenerWithFixedPriority(s_Instance->m_KeyListener.get(), 1);
}

// The platform reports the press and the release of the back key; each is offered.
void KeypadDispatchCenter::onKey(KeyCode key) {
    if (key == KeyCode::BACK)
        keyBackClicked();
}

void KeypadDispatchCenter::addDelegate(Ref* delegate) {
    m_Delegates.pushBack(delegate);
}

void KeypadDispatchCenter::removeDelegate(Ref* delegate) {
    m_Delegates.eraseObject(delegate);
}

void KeypadDispatchCenter::keyBackClicked() {
    // A handler may change the list (a scene leaves, a dialog closes): walk a retained copy.
    const RefVector<Ref> delegates = m_Delegates;
    const auto& items = delegates.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* delegate = dynamic_cast<KeypadDelegate*>(*it);
        if (delegate && delegate->onBackKeyDown())
            return;
    }
}
