#pragma once
// The root of a drawn tree.

#include "engine/nodes/Node.h"

namespace eng {

/// A node the director runs; it covers the window (design resolution) and is centred on it.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace eng
