#pragma once
// Intrusive reference counting with a per-frame autorelease pool, and the two handles that own
// or watch a counted object.
//
// Ownership rules, for the engine and the game alike:
// - Every object that outlives one function derives from `Ref`. `create` functions return an
//   autoreleased object: it dies at the end of the frame unless someone retains it.
// - A parent node, a `RefVector` or `RefMap`, a running action and a scheduled target retain
//   what they hold and release it when they let go. That is how most objects are kept.
// - Code that must keep an object alive across calls that may drop it (a callback, a queued
//   action, a handler that may remove its own node) holds a `RefPtr`: it retains on
//   construction and copy and releases on destruction.
// - Code that must not keep an object alive but must not call it once it is gone (a callback
//   stored in a longer-lived object, a reply that comes back later) holds a `WeakRef`: it
//   answers null once the last reference was released.
// - Raw pointers are for borrowing within one call, and for members whose owner outlives them
//   (a child's pointer to its parent, a layer's pointers to its own children).
// Counts and handles belong to the main thread.

#include <cstddef>
#include <cstdint>
#include <utility>

namespace eng {

namespace detail {
// Shared by an object and its weak handles; freed when neither is left.
struct WeakFlag {
    bool alive = true;
    uint32_t holders = 1;  // the object itself and each WeakRef
};
void dropWeakFlag(WeakFlag* flag);
}  // namespace detail

/// Base of every reference-counted engine object. A new object starts with one reference owned
/// by its creator; `autorelease` hands that reference to the current pool, which releases it when
/// the frame ends.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    /// Drops one reference; deletes the object when none is left. Weak handles answer null from
    /// then on, already inside the destructors.
    void release();
    /// Queues one release for the end of the frame and returns this.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return m_referenceCount; }
    /// Objects constructed and not yet destroyed, of every class: what a long run must not
    /// gather from one round of play to the next.
    static size_t getLiveCount();

protected:
    Ref();
    virtual ~Ref();

private:
    template <class T>
    friend class WeakRef;
    // Made on the first weak handle, so objects nobody watches pay nothing.
    detail::WeakFlag* weakFlag() const;
    void markGone();

    uint32_t m_referenceCount = 1;
    mutable detail::WeakFlag* m_weakFlag = nullptr;
};

/// A strong handle: retains the object it is given or copied from and releases it when it
/// is destroyed, reset or moved from. Null is allowed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    /// Retains `object` (which may be null).
    explicit RefPtr(T* object) : m_object(object) {
        if (m_object)
            m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~RefPtr() { reset(); }

    /// Releases the object held, if any.
    void reset() {
        if (T* object = std::exchange(m_object, nullptr))
            object->release();
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

/// A weak handle: does not keep the object alive and answers null once its last reference was
/// released. Copies share the object's flag; the flag outlives the object while handles remain.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    /// Watches `object` (which may be null).
    explicit WeakRef(T* object) : m_object(object), m_flag(object ? object->weakFlag() : nullptr) {
        if (m_flag)
            ++m_flag->holders;
    }
    WeakRef(const WeakRef& other) : m_object(other.m_object), m_flag(other.m_flag) {
        if (m_flag)
            ++m_flag->holders;
    }
    WeakRef(WeakRef&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)),
          m_flag(std::exchange(other.m_flag, nullptr)) {}
    WeakRef& operator=(WeakRef other) noexcept {
        std::swap(m_object, other.m_object);
        std::swap(m_flag, other.m_flag);
        return *this;
    }
    ~WeakRef() {
        if (m_flag)
            detail::dropWeakFlag(m_flag);
    }

    /// The object, or null once it is gone (or when none was given).
    T* get() const { return m_flag && m_flag->alive ? m_object : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* m_object = nullptr;
    detail::WeakFlag* m_flag = nullptr;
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
