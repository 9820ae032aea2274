/*
 * Keeps a retained list of icon sprites and wraps the one asked for in a new menu button, so that
 * a grid can lay out one cell per icon.
 */
#include "framework/widgets/DressAdapter.h"

#include "engine/nodes/MenuItem.h"

using namespace eng;

DressAdapter* DressAdapter::create(const RefVector<Sprite>& sprites, const std::string& key) {
    return createWithInit<DressAdapter>(sprites, key);
}

bool DressAdapter::init(const RefVector<Sprite>& sprites, const std::string& key) {
    setData(sprites, key);
    return true;
}

void DressAdapter::setData(const RefVector<Sprite>& sprites, const std::string& key) {
    m_Icons = sprites;
    m_Key = key;
}

int DressAdapter::getCount() {
    return static_cast<int>(m_Icons.size());
}

bool DressAdapter::isEmpty() {
    return getCount() == 0;
}

MenuItemSprite* DressAdapter::getView(int index, Node*, Node*) {
    // Negative indexes are caught here, before the cast would turn them into huge ones.
    Sprite* icon = index < 0 ? nullptr : m_Icons.at(static_cast<size_t>(index));
    return icon ? MenuItemSprite::create(icon, nullptr) : nullptr;
}
