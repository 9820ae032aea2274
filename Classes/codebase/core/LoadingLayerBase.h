#pragma once
// The base of the one loading-screen layer that every loading scene shows.

#include "engine/nodes/Layer.h"

class LoadingLayerBase : public eng::Layer {
public:
    static LoadingLayerBase* create();
    /// Makes this layer the shared loading layer (which holds a reference to it).
    bool init() override;

    /// Tells the scene controller the loading screen is shown and may be left.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    /// The shared loading layer; holds one reference.
    static LoadingLayerBase* s_pAdInstance;
    /// Takes the shared loading layer out of its tree and drops it. The game keeps its layer
    /// for the whole run; tests call this between cases.
    static void releaseSharedForTests();

protected:
    /// Set while an interstitial is pending on the loading screen; it then holds the screen.
    bool m_InterstitialPending = false;
};
