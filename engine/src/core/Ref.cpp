#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    ++m_referenceCount;
}

void Ref::release() {
    ENG_ASSERT(m_referenceCount > 0, "release of an object without references");
    if (m_referenceCount == 0)
        return;
    if (--m_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->add(this);
    return this;
}

}  // namespace eng
