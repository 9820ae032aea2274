#pragma once
// What the event dispatcher needs of the node tree that scene-graph listeners are attached to.
// Nodes are built on events, so the event module names only this interface; the node module
// implements it and the director hands it to the dispatcher it creates.

#include <unordered_map>
#include <vector>

namespace eng {

class Node;

class SceneGraph {
public:
    /// Each node's position in drawing order, counted the way the nodes draw.
    using DrawOrder = std::unordered_map<const Node*, int>;

    /// Whether `node` is running (in the running scene's tree and entered).
    virtual bool isRunning(const Node* node) const = 0;
    /// `node` followed, when `recursive`, by every node below it.
    virtual std::vector<const Node*> subtree(const Node* node, bool recursive) const = 0;
    /// The drawing order of the running scene's nodes; empty without a running scene.
    virtual DrawOrder drawOrder() const = 0;

protected:
    ~SceneGraph() = default;
};

}  // namespace eng
