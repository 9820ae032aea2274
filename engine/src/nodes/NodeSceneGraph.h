#pragma once
// The node tree as the event dispatcher sees it.

#include "engine/events/SceneGraph.h"

namespace eng {

class NodeSceneGraph final : public SceneGraph {
public:
    /// The one instance; it holds no state.
    static const NodeSceneGraph& get();

    bool isRunning(const Node* node) const override;
    std::vector<const Node*> subtree(const Node* node, bool recursive) const override;
    DrawOrder drawOrder() const override;
};

}  // namespace eng
