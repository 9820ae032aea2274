/*
 * Loads a layout file into the UI sub-layer and offers helpers that find its widgets and wire them
 * to touch, sound and background. Lookups go through the root widget, so they answer null when the
 * layout did not load, and the helpers here accept that null. Click sounds and the master switch
 * go through the shared `AudioUtil`.
 */
#include "framework/layer_base/StudioLayer.h"

#include "codebase/core/AdapterScreen.h"
#include "codebase/core/AudioUtil.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutReader.h"

using namespace eng;
using eng::ui::Widget;

namespace {

constexpr char kClickSound[] = "sound/ui/button_common.mp3";

}  // namespace

StudioLayer* StudioLayer::create(const std::string& path) {
    auto* layer = new StudioLayer();
    return autoreleaseIfInitialised(layer, layer->initWithFile(path));
}

bool StudioLayer::initWithFile(const std::string& path) {
    if (!CFLayer::init())
        return false;
    m_RootWidget = ui::LayoutReader::widgetFromJsonFile(path);
    if (m_RootWidget)
        addToUILayer(m_RootWidget, 0, 0);
    return true;
}

Widget* StudioLayer::getUIChildByName(const std::string& name) const {
    return m_RootWidget ? m_RootWidget->seekWidgetByName(name) : nullptr;
}

void StudioLayer::setBtnClickCall(Node* node, const Widget::TouchCallback& callback) {
    if (!node)
        return;
    // Only direct children are looked at; a button nested in a panel needs a call with that panel
    // as `node`.
    for (Node* child : node->getChildren()) {
        if (auto* button = dynamic_cast<ui::Button*>(child))
            button->addTouchEventListener(callback);
    }
}

std::string StudioLayer::countedClick(Ref* sender, Widget::TouchEventType type, bool leaving) {
    // Tested before the sound is played, so that began, moved and cancelled touches, and taps
    // during a scene change, stay silent.
    if (type != Widget::TouchEventType::ENDED || leaving)
        return {};
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget)
        return {};
    AudioUtil::getInstance()->playEffect(kClickSound);
    return widget->getName();
}

void StudioLayer::setBackground(const std::string& path) {
    if (m_Background) {
        // Only the texture changes; the position and the place in the background sub-layer remain
        // from the first call.
        m_Background->setTexture(path);
        return;
    }
    m_Background = Sprite::create(path);
    if (!m_Background)
        return;
    const Size& design = AdapterScreen::getInstance()->m_DesignSize;
    _G_SetPositon(m_Background, design.width / 2, design.height / 2, kBorderNone, kBorderNone);
    addToBgLayer(m_Background, 0, 0);
}

void StudioLayer::setMusicClick(const std::string& name, const std::string& effect) {
    auto* box = dynamic_cast<ui::CheckBox*>(getUIChildByName(name));
    if (!box)
        return;
    // The listener flips the switch without looking at the box's state, so the two agree only
    // because the box starts from the current audio state, set below. It captures `effect` by
    // value, since it outlives this call.
    box->addEventListener([effect](Ref*, ui::CheckBox::EventType) {
        AudioUtil* audio = AudioUtil::getInstance();
        audio->switchAllAudio();
        audio->playEffect(effect, false);
    });
    box->setSelected(!AudioUtil::getInstance()->isAllAudioOn());
}
