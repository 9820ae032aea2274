/*
 * Builds a layer from three stacked sub-layers and takes part in the back-key dispatch while on
 * stage. `init` has to succeed before nodes are added, since the add methods put them into the
 * sub-layers it makes. A back key arrives from `KeypadDispatchCenter` and goes to the stored
 * function, whose answer decides whether layers registered earlier are asked.
 */
#include "framework/layer_base/CFLayer.h"

#include "engine/core/Log.h"
#include "framework/layer_base/KeypadDispatchCenter.h"

using namespace eng;

namespace {

Layer* addSubLayer(Layer* parent, int zOrder) {
    Layer* layer = Layer::create();
    if (!layer)
        return nullptr;
    layer->setPosition(0, 0);
    parent->addChild(layer, zOrder);
    return layer;
}

void addTo(Layer* subLayer, const char* what, Node* node, int zOrder, int tag) {
    if (!subLayer || !node) {
        logWarn("CFLayer::%s: %s", what, node ? "the layer is not initialised" : "no node");
        return;
    }
    subLayer->addChild(node, zOrder, tag);
}

}  // namespace

CFLayer* CFLayer::create() {
    return createWithInit<CFLayer>();
}

bool CFLayer::init() {
    if (!Layer::init())
        return false;
    // Drops any earlier back function, so `setBackFunc` has to come after `init`.
    m_BackFunc = nullptr;
    m_BgLayer = addSubLayer(this, kBgLayerZ);
    m_ContentLayer = addSubLayer(this, kContentLayerZ);
    m_UILayer = addSubLayer(this, kUILayerZ);
    return m_BgLayer && m_ContentLayer && m_UILayer;
}

void CFLayer::addToBgLayer(Node* node, int zOrder, int tag) {
    addTo(m_BgLayer, "addToBgLayer", node, zOrder, tag);
}

void CFLayer::addToContentLayer(Node* node, int zOrder, int tag) {
    addTo(m_ContentLayer, "addToContentLayer", node, zOrder, tag);
}

void CFLayer::addToUILayer(Node* node, int zOrder, int tag) {
    addTo(m_UILayer, "addToUILayer", node, zOrder, tag);
}

bool CFLayer::onBackKeyDown() {
    return m_BackFunc ? m_BackFunc() : false;
}

void CFLayer::setBackFunc(std::function<bool()> backFunc) {
    m_BackFunc = std::move(backFunc);
}

void CFLayer::onEnter() {
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    Layer::onEnter();
}

void CFLayer::onExit() {
    Layer::onExit();
    // The center retains its delegates; without this the layer would stay alive and still be
    // offered the key.
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}
