#pragma once
// The pool of pending releases, drained at the end of every frame.

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

/// Holds one pending release per `autorelease` call until `drain`.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void add(Ref* object);
    /// Releases every object added since the last drain. Objects autoreleased while draining
    /// wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

}  // namespace eng
