/*
 * Holds raw pointers in order and owns one reference per slot, so an object pushed twice is
 * retained twice and takes two removals to let go. Elements leave the vector before they are
 * released, since a release can run a destructor that looks at this vector again. Lookups and
 * iteration hand out borrowed pointers.
 */
#pragma once
// A vector that retains its elements.

#include <algorithm>
#include <vector>

namespace eng {

/// An ordered container of reference-counted objects; every element is retained while held.
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& o) : m_items(o.m_items) { retainAll(); }
    // Takes over the references along with the pointers, so no count changes; the source is left
    // empty so that its destructor releases nothing.
    RefVector(RefVector&& o) noexcept : m_items(std::move(o.m_items)) { o.m_items.clear(); }
    RefVector& operator=(RefVector o) {
        std::swap(m_items, o.m_items);
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T* item) {
        if (!item)
            return;
        item->retain();
        m_items.push_back(item);
    }
    /// Removes the first occurrence of `item`; returns whether it was held.
    bool eraseObject(T* item) {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it == m_items.end())
            return false;
        m_items.erase(it);
        item->release();
        return true;
    }
    void erase(size_t index) {
        if (index >= m_items.size())
            return;
        T* item = m_items[index];
        m_items.erase(m_items.begin() + index);
        item->release();
    }
    void clear() {
        std::vector<T*> old;
        old.swap(m_items);
        for (T* item : old)
            item->release();
    }
    bool contains(const T* item) const {
        return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
    }
    /// Index of `item`, or -1.
    int indexOf(const T* item) const {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
    }
    // An index past the end gives null, and so does the -1 of a failed `indexOf`, which converts
    // to the largest size_t.
    T* at(size_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }
    T* front() const { return m_items.empty() ? nullptr : m_items.front(); }
    T* back() const { return m_items.empty() ? nullptr : m_items.back(); }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

    /// The raw pointers, for iteration and stable sorting.
    std::vector<T*>& items() { return m_items; }
    const std::vector<T*>& items() const { return m_items; }
    typename std::vector<T*>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_items.end(); }

private:
    // Runs once the pointers have been copied: without a reference of its own for each slot, the
    // copy would release those of the source when destroyed.
    void retainAll() {
        for (T* item : m_items)
            item->retain();
    }
    std::vector<T*> m_items;
};

}  // namespace eng
