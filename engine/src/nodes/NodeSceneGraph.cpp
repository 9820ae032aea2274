/*
 * Answers questions about the node tree by walking it at the time of the call, so each result is a
 * snapshot that later changes to the tree do not reach. Numbering starts from the running scene;
 * the subtree walk starts from whichever node it is given.
 */
#include "nodes/NodeSceneGraph.h"

#include "engine/core/EngineServices.h"
#include "engine/nodes/Scene.h"

namespace eng {

namespace {

// Sorts the children the way Node::visit does, then counts the children below zero, the node,
// and the rest.
void collectDrawOrder(Node* node, SceneGraph::DrawOrder& order) {
    node->sortAllChildren();
    const auto& children = node->getChildren().items();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectDrawOrder(children[i], order);
    }
    // Taken before the insertion, so numbering starts at 0: with childless children at z -1 and 2,
    // they get 0 and 2 and this node 1.
    const int index = static_cast<int>(order.size());
    order.emplace(node, index);
    for (; i < children.size(); ++i)
        collectDrawOrder(children[i], order);
}

}  // namespace

const NodeSceneGraph& NodeSceneGraph::get() {
    static const NodeSceneGraph graph;
    return graph;
}

bool NodeSceneGraph::isRunning(const Node* node) const {
    return node->isRunning();
}

std::vector<const Node*> NodeSceneGraph::subtree(const Node* node, bool recursive) const {
    std::vector<const Node*> found;
    std::vector<const Node*> toVisit{node};
    while (!toVisit.empty()) {
        // Taking from the back visits the last child first, so the result is not in drawing order.
        const Node* target = toVisit.back();
        toVisit.pop_back();
        found.push_back(target);
        if (recursive) {
            for (const Node* child : target->getChildren())
                toVisit.push_back(child);
        }
    }
    return found;
}

SceneGraph::DrawOrder NodeSceneGraph::drawOrder() const {
    DrawOrder order;
    if (Scene* scene = EngineServices::get()->getRunningScene())
        collectDrawOrder(scene, order);
    return order;
}

}  // namespace eng
