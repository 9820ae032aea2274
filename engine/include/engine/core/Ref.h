#pragma once
// Intrusive reference counting with a per-frame autorelease pool.

#include <cstdint>

namespace eng {

/// Base of every reference-counted engine object. A new object starts with one reference owned
/// by its creator; `autorelease` hands that reference to the current pool, which releases it when
/// the frame ends.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Queues one release for the end of the frame and returns this.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    uint32_t m_referenceCount = 1;
};

/// Releases `p` if set and resets it to null.
template <class T>
void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

/// Replaces a retained pointer: retains the new value first so self-assignment is safe.
template <class T>
void assignRetained(T*& slot, T* value) {
    if (value)
        value->retain();
    if (slot)
        slot->release();
    slot = value;
}

/// The second step of two-step creation: autoreleases and returns `object` when it
/// initialised, otherwise destroys it and returns null.
template <class T>
T* autoreleaseIfInitialised(T* object, bool initialised) {
    if (initialised) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

/// Two-step creation: constructs a T, runs its `init(args...)`, autoreleases it on success and
/// destroys it (returning null) on failure. T needs a public default constructor; its
/// destructor may stay protected.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new T();
    return autoreleaseIfInitialised(object, object->init(static_cast<Args&&>(args)...));
}

}  // namespace eng
