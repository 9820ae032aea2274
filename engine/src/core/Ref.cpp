#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Main thread only, like the counts themselves.
size_t g_liveObjects = 0;
}  // namespace

namespace detail {
void dropWeakFlag(WeakFlag* flag) {
    if (--flag->holders == 0)
        delete flag;
}
}  // namespace detail

Ref::Ref() {
    ++g_liveObjects;
}

Ref::~Ref() {
    markGone();
    --g_liveObjects;
}

size_t Ref::getLiveCount() {
    return g_liveObjects;
}

detail::WeakFlag* Ref::weakFlag() const {
    if (!m_weakFlag) {
        m_weakFlag = new detail::WeakFlag();
        m_weakFlag->alive = m_referenceCount > 0;  // watched from its own destructor
    }
    return m_weakFlag;
}

void Ref::markGone() {
    // Clearing the field first makes a second call harmless, as when release() has already run
    // this before the destructor does.
    if (detail::WeakFlag* flag = std::exchange(m_weakFlag, nullptr)) {
        flag->alive = false;
        detail::dropWeakFlag(flag);
    }
}

void Ref::retain() {
    ++m_referenceCount;
}

void Ref::release() {
    ENG_ASSERT(m_referenceCount > 0, "release of an object without references");
    if (m_referenceCount == 0)
        return;
    if (--m_referenceCount == 0) {
        // Before the destructors run, so no watcher reaches a half-destroyed object.
        markGone();
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->add(this);
    return this;
}

}  // namespace eng
