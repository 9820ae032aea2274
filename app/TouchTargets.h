#pragma once
// What a finger can press on the running scene: buttons, shaped buttons, tools and menu items,
// read from the node tree with their on-screen rectangles in frame pixels.

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {
class Node;
}
class PopDialog;

enum class TargetKind { Button, ShapeButton, Tool, MenuItem };

struct TouchTarget {
    TargetKind kind = TargetKind::Button;
    eng::Node* node = nullptr;
    /// The node's name ("" for most tools and menu items).
    std::string name;
    /// The part of the node that is on screen and not clipped away: frame pixels, top-left
    /// origin, as the script commands take them.
    eng::Rect frameRect;
};

/// Every target of the running scene that is running, visible with its ancestors, takes
/// touches now (enabled widgets, enabled menu items) and shows at least a few pixels.
/// Parents come before children, in child order.
std::vector<TouchTarget> findTouchTargets();

/// The first target named `name`, or null when none is shown.
const TouchTarget* findTarget(const std::vector<TouchTarget>& targets, const std::string& name);

/// The first running node of class `T` of the running scene visible with its ancestors, or
/// null; parents before children.
template <class T>
T* findShownNode();
eng::Node* findShownNode(bool (*matches)(const eng::Node*));

/// Whether the world (design) point lies inside the clip of every ancestor of `node` that clips
/// (scroll views, clipping nodes, clipping layouts): false for a point scrolled out of sight.
bool insideAncestorClips(const eng::Node* node, const eng::Vec2& worldPoint);

/// The yes/no dialog while it is on stage and not closing, or null.
PopDialog* shownDialog();
/// Whether the yes/no dialog is on stage and visible, closing or not: a dialog answered "no"
/// stays until its shrink ends, and its full-screen root takes every touch until then.
bool dialogOnStage();
/// Whether the running scene is a transition between two scenes.
bool inTransition();

/// A design point (bottom-left origin) in frame pixels (top-left origin), and back.
eng::Vec2 designToFrame(const eng::Vec2& designPoint);
/// The world rectangle of `node`'s content in frame pixels.
eng::Rect frameRectOf(const eng::Node* node);
/// The whole frame in frame pixels.
eng::Rect frameBounds();

template <class T>
T* findShownNode() {
    return static_cast<T*>(findShownNode(
        [](const eng::Node* node) { return dynamic_cast<const T*>(node) != nullptr; }));
}
