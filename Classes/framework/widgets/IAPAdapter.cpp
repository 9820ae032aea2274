/*
 * Keeps one category's icons and a map from category key to chosen item number, and marks the
 * chosen icon by toggling a frame sprite on it. `setData` switches the category and `getView`
 * attaches the hidden frames as buttons are requested. `defaultChoose` can only show a frame that
 * is already attached, so it has to come after the layout.
 */
#include "framework/widgets/IAPAdapter.h"

#include "engine/nodes/MenuItem.h"

using namespace eng;

IAPAdapter* IAPAdapter::create(const std::string& framePicture) {
    return createWithInit<IAPAdapter>(framePicture);
}

bool IAPAdapter::init(const std::string& framePicture) {
    m_FramePicture = framePicture;
    return true;
}

void IAPAdapter::setData(const RefVector<Sprite>& sprites, const std::string& key) {
    m_Icons = sprites;
    m_Key = key;
    // `emplace` leaves an existing entry alone, so returning to a category keeps its earlier
    // choice.
    if (!m_FramePicture.empty())
        m_ChooseMap.emplace(key, 1);
}

void IAPAdapter::setChoose(int number) {
    if (m_FramePicture.empty())
        return;
    showFrameOnly(number);
    m_ChooseMap[m_Key] = number;
}

void IAPAdapter::defaultChoose() {
    const auto chosen = m_ChooseMap.find(m_Key);
    if (chosen != m_ChooseMap.end())
        showFrameOnly(chosen->second);
}

// `number` counts from 1 and `i` from 0: 3 shows the frame of `icons[2]`, and 0 matches no index,
// which hides them all. An icon without a frame is passed over.
void IAPAdapter::showFrameOnly(int number) {
    const auto& icons = m_Icons.items();
    for (size_t i = 0; i < icons.size(); ++i) {
        auto* frame = dynamic_cast<Sprite*>(icons[i]->getChildByTag(kFrameTag));
        if (frame)
            frame->setVisible(static_cast<long>(i) == number - 1L);
    }
}

int IAPAdapter::getCount() {
    return static_cast<int>(m_Icons.size());
}

bool IAPAdapter::isEmpty() {
    return getCount() == 0;
}

float IAPAdapter::getItemWidth() {
    return m_Icons.empty() ? 0.f : m_Icons.front()->getContentSize().width;
}

float IAPAdapter::getItemHeight() {
    return m_Icons.empty() ? 0.f : m_Icons.front()->getContentSize().height;
}

MenuItemSprite* IAPAdapter::getView(int index, Node*, Node*) {
    Sprite* icon = index < 0 ? nullptr : m_Icons.at(static_cast<size_t>(index));
    if (!icon)
        return nullptr;
    // An icon shown before already carries its frame.
    if (!m_FramePicture.empty() && !icon->getChildByTag(kFrameTag)) {
        if (Sprite* frame = Sprite::create(m_FramePicture)) {
            const Size& size = icon->getContentSize();
            frame->setPosition(size.width / 2, size.height / 2);
            frame->setVisible(false);
            icon->addChild(frame, 0, kFrameTag);
        }
    }
    return MenuItemSprite::create(icon, nullptr);
}
