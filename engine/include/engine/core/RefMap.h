/*
 * Keeps a map of raw pointers in which each entry owns one reference, taken on insert or copy and
 * given back on replacement, erase, clear or destruction. Lookups and iteration lend pointers
 * without retaining them. An entry is taken out or overwritten before its old value is released,
 * because that release can run a destructor that reaches this map again.
 */
#pragma once
// A map that retains its values.

#include <map>
#include <vector>

namespace eng {

/// A keyed container of reference-counted objects; every value is retained while held.
template <class K, class T>
class RefMap {
public:
    RefMap() = default;
    RefMap(const RefMap& o) : m_items(o.m_items) {
        for (auto& entry : m_items)
            entry.second->retain();
    }
    // The by-value parameter already owns its references, so after the swap its destructor
    // releases the old values.
    RefMap& operator=(RefMap o) {
        std::swap(m_items, o.m_items);
        return *this;
    }
    ~RefMap() { clear(); }

    /// Stores `value` under `key`, releasing any value it replaces.
    void insert(const K& key, T* value) {
        if (!value)
            return;
        // Retaining comes first so that storing the same object again takes its count from 1 to 2
        // and back to 1, never to 0.
        value->retain();
        auto it = m_items.find(key);
        if (it != m_items.end()) {
            T* old = it->second;
            it->second = value;
            old->release();
        } else {
            m_items.emplace(key, value);
        }
    }
    T* at(const K& key) const {
        auto it = m_items.find(key);
        return it == m_items.end() ? nullptr : it->second;
    }
    bool erase(const K& key) {
        auto it = m_items.find(key);
        if (it == m_items.end())
            return false;
        T* old = it->second;
        m_items.erase(it);
        old->release();
        return true;
    }
    void clear() {
        std::map<K, T*> old;
        old.swap(m_items);
        for (auto& entry : old)
            entry.second->release();
    }
    std::vector<K> keys() const {
        std::vector<K> result;
        for (auto& entry : m_items)
            result.push_back(entry.first);
        return result;
    }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    typename std::map<K, T*>::const_iterator begin() const { return m_items.begin(); }
    typename std::map<K, T*>::const_iterator end() const { return m_items.end(); }

private:
    std::map<K, T*> m_items;
};

}  // namespace eng
