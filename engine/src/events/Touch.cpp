/*
 * Keeps a touch's start, previous and current locations in step as new positions arrive.
 */
#include "engine/events/Touch.h"

namespace eng {

Touch* Touch::create() {
    auto* touch = new Touch();
    touch->autorelease();
    return touch;
}

void Touch::setTouchInfo(int id, float x, float y) {
    m_id = id;
    const Vec2 location(x, y);
    if (!m_started) {
        m_started = true;
        m_startLocation = location;
        m_previousLocation = location;
    } else {
        // Must run before m_location is overwritten below.
        m_previousLocation = m_location;
    }
    m_location = location;
}

}  // namespace eng
