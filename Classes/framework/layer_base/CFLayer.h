#pragma once
// The base of every full-screen layer: background, content and UI sub-layers, and the back key.

#include <functional>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "framework/layer_base/KeypadDelegate.h"

class CFLayer : public eng::Layer, public KeypadDelegate {
public:
    static CFLayer* create();
    /// Creates the three sub-layers at (0, 0) with z-orders 0, 50 and 100.
    bool init() override;

    void addToBgLayer(eng::Node* node, int zOrder, int tag);
    void addToContentLayer(eng::Node* node, int zOrder, int tag);
    void addToUILayer(eng::Node* node, int zOrder, int tag);

    /// The stored back function's answer, or false without one.
    bool onBackKeyDown() override;
    virtual void setBackFunc(std::function<bool()> backFunc);

    /// Registers for the back key while on stage.
    void onEnter() override;
    void onExit() override;

    eng::Layer* m_BgLayer = nullptr;
    eng::Layer* m_ContentLayer = nullptr;
    eng::Layer* m_UILayer = nullptr;
    std::function<bool()> m_BackFunc;

protected:
    static constexpr int kBgLayerZ = 0;
    static constexpr int kContentLayerZ = 50;
    static constexpr int kUILayerZ = 100;
};

/// A new scene holding one new `LayerT`, made with its `create()`; the scene stays empty when
/// the layer cannot be made.
template <class LayerT>
eng::Scene* sceneWithLayer() {
    eng::Scene* scene = eng::Scene::create();
    if (LayerT* layer = LayerT::create())
        scene->addChild(layer);
    return scene;
}
