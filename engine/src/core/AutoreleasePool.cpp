/*
 * Collects objects and releases each one once per add at the next drain.
 */
#include "engine/core/AutoreleasePool.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace eng {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool* pool = new AutoreleasePool();
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> draining;
    // Swapping the list out first lets a release add objects without disturbing the loop; they
    // wait for the next drain.
    draining.swap(m_objects);
    for (Ref* object : draining)
        object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace eng
