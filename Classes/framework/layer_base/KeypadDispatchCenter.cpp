#include "framework/layer_base/KeypadDispatchCenter.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "framework/layer_base/KeypadDelegate.h"

using namespace eng;

KeypadDispatchCenter* KeypadDispatchCenter::getInstance() {
    static KeypadDispatchCenter* s_instance = new KeypadDispatchCenter();
    return s_instance;
}

KeypadDispatchCenter::KeypadDispatchCenter() {
    log("KeypadDispatchCenter");
    m_KeyListener = EventListenerKeyboard::create();
    m_KeyListener->onKeyPressed = [this](KeyCode key, Event*) {
        log("%s %d onKeyPressed", "KeypadDispatchCenter", static_cast<int>(key));
        onKey(key);
    };
    m_KeyListener->onKeyReleased = [this](KeyCode key, Event*) {
        log("%s %d onKeyReleased", "KeypadDispatchCenter", static_cast<int>(key));
        onKey(key);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_KeyListener,
                                                                                     1);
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
