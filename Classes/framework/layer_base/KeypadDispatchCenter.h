#pragma once
// The one keyboard listener of the game: offers the back key to the layers on stage, the most
// recently registered first, until one takes it.

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

class KeypadDispatchCenter : public eng::Ref {
public:
    /// Created on first use (which starts listening to the keyboard), never destroyed.
    static KeypadDispatchCenter* getInstance();

    /// Appends `delegate` (retained) to the dispatch list.
    void addDelegate(eng::Ref* delegate);
    /// Removes the first occurrence of `delegate`; unknown objects are ignored.
    void removeDelegate(eng::Ref* delegate);
    /// Offers the back key to the registered `KeypadDelegate`s from the last to the first.
    virtual void keyBackClicked();
    virtual void keyMenuClicked() {}

    const eng::RefVector<eng::Ref>& getDelegates() const { return m_Delegates; }

    /// Once the center exists: empties its dispatch list and registers its keyboard listener
    /// again (tests may have removed every listener). The game keeps one center for the whole
    /// run; tests call this between cases.
    static void resetForTests();

private:
    KeypadDispatchCenter();
    void onKey(eng::KeyCode key);

    eng::RefVector<eng::Ref> m_Delegates;
    /// Retained, so that it survives being removed from the dispatcher.
    eng::RefPtr<eng::EventListenerKeyboard> m_KeyListener;
};
