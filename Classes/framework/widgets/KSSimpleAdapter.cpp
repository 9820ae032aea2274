/*
 * Serves a plain object list to a cell view: the list given at creation or through setData is
 * kept, and the count, the cell size and the cell buttons are read from it on demand, with nothing
 * cached in between.
 */
#include "framework/widgets/KSSimpleAdapter.h"

#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

KSSimpleAdapter* KSSimpleAdapter::create(const RefVector<Ref>& objects) {
    return createWithInit<KSSimpleAdapter>(objects);
}

bool KSSimpleAdapter::init(const RefVector<Ref>& objects) {
    setData(objects);
    return true;
}

void KSSimpleAdapter::setData(const RefVector<Ref>& objects) {
    m_Objects = objects;
}

int KSSimpleAdapter::getCount() {
    return static_cast<int>(m_Objects.size());
}

bool KSSimpleAdapter::isEmpty() {
    return getCount() == 0;
}

float KSSimpleAdapter::getItemWidth() {
    const auto* first = dynamic_cast<const Node*>(m_Objects.front());
    return first ? first->getContentSize().width : 0.f;
}

float KSSimpleAdapter::getItemHeight() {
    const auto* first = dynamic_cast<const Node*>(m_Objects.front());
    return first ? first->getContentSize().height : 0.f;
}

MenuItemSprite* KSSimpleAdapter::getView(int index, Node*, Node*) {
    // A negative index is turned away before at() is reached, and an element that is no Sprite
    // ends as a null cell.
    auto* sprite = index < 0 ? nullptr : dynamic_cast<Sprite*>(m_Objects.at(index));
    return sprite ? MenuItemSprite::create(sprite, nullptr) : nullptr;
}
