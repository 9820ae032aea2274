/*
 * Walks the running scene's node tree to find what can be pressed and where it lies in the frame.
 * The walk works in world (design) coordinates, narrowing the visible rectangle at each clipping
 * node, and converts to frame pixels only for the result. The director offers the map from frame
 * to design, so the way back is derived from it in designToFrame. The dialog and transition
 * queries tell a caller what else is on stage.
 */
#include "TouchTargets.h"

#include <algorithm>

#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "engine/director/Director.h"
#include "engine/core/Mat4.h"
#include "engine/nodes/ClippingRectNode.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Transition.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "framework/widgets/PopDialog.h"
#include "framework/widgets/ShapeButton.h"

using namespace eng;

namespace {

// Narrower or lower than this on screen, a target is not worth a finger.
constexpr float kSmallestSide = 4.f;

// Rectangles that only share an edge count as apart. (0, 0, 100, 50) and (80, 20, 100, 100) give
// (80, 20, 20, 30).
Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.minX(), b.minX()), maxX = std::min(a.maxX(), b.maxX());
    const float minY = std::max(a.minY(), b.minY()), maxY = std::min(a.maxY(), b.maxY());
    if (maxX <= minX || maxY <= minY)
        return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The y axis turns over, so the design origin becomes the lower left corner and the top edge has
// to be picked again with min. At two pixels a point in a frame 1280 high, design y 0 to 10
// becomes top 1260, height 20.
Rect designRectToFrame(const Rect& design) {
    const Vec2 a = designToFrame(design.origin);
    const Vec2 b = designToFrame(Vec2(design.maxX(), design.maxY()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Rect worldRect(const Node* node, const Rect& local) {
    return transformRect(local, node->getNodeToWorldTransform());
}

// The rectangle a node lets its subtree show in (world space), when it clips.
bool clipOf(const Node* node, Rect& clip) {
    if (auto* clipping = dynamic_cast<const ClippingRectNode*>(node)) {
        // With clipping off, the clip is left unset; callers may read it only after a true result.
        if (!clipping->isClippingEnabled())
            return false;
        clip = worldRect(node, clipping->getClippingRegion());
        return true;
    }
    if (auto* layout = dynamic_cast<const ui::Layout*>(node)) {
        if (!layout->isClippingEnabled())
            return false;
        const Size& size = node->getContentSize();
        clip = worldRect(node, Rect(0, 0, size.width, size.height));
        return true;
    }
    return false;
}

// The first matching class decides: a disabled widget is refused without trying the others. Every
// touchable widget is reported as Button, layouts included. The kind has a meaning only when the
// result is true.
bool takesTouches(const Node* node, TargetKind& kind) {
    if (auto* widget = dynamic_cast<const ui::Widget*>(node)) {
        kind = TargetKind::Button;
        return widget->isTouchEnabled() && widget->isEnabled();
    }
    if (auto* item = dynamic_cast<const MenuItem*>(node)) {
        kind = TargetKind::MenuItem;
        return item->isEnabled();
    }
    if (dynamic_cast<const ShapeButton*>(node)) {
        kind = TargetKind::ShapeButton;
        return true;
    }
    if (dynamic_cast<const Tool*>(node)) {
        kind = TargetKind::Tool;
        return true;
    }
    return false;
}

void collect(Node* node, const Rect& visibleWorld, std::vector<TouchTarget>& out) {
    // A hidden or stopped node ends the walk for its whole subtree.
    if (!node->isVisible() || !node->isRunning())
        return;
    const Size& size = node->getContentSize();
    TargetKind kind;
    if (takesTouches(node, kind)) {
        const Rect shown =
            intersection(worldRect(node, Rect(0, 0, size.width, size.height)), visibleWorld);
        const Rect frame = designRectToFrame(shown);
        // Measured in frame pixels after clipping, so a large button with only a 3 pixel strip in
        // sight is dropped.
        if (frame.size.width >= kSmallestSide && frame.size.height >= kSmallestSide)
            out.push_back({kind, node, node->getName(), frame});
    }
    Rect clip;
    // A node's own clip limits its children, not itself. A node that is no target, or lies out of
    // sight, is still descended into, since children may reach outside their parent's box.
    const Rect inner = clipOf(node, clip) ? intersection(visibleWorld, clip) : visibleWorld;
    if (inner.size.width <= 0 || inner.size.height <= 0)
        return;
    for (Node* child : node->getChildren())
        collect(child, inner, out);
}

Node* search(Node* node, bool (*matches)(const Node*)) {
    if (!node->isVisible() || !node->isRunning())
        return nullptr;
    if (matches(node))
        return node;
    for (Node* child : node->getChildren()) {
        if (Node* found = search(child, matches))
            return found;
    }
    return nullptr;
}

// The whole frame as a world (design) rectangle.
Rect frameInDesign() {
    Director* director = Director::getInstance();
    const Size frame = director->getFrameSize();
    // In design space the frame's top has the larger y, so the origin takes its y from the bottom
    // right corner: (0, 640) and (960, 0) give (0, 0, 960, 640).
    const Vec2 topLeft = director->convertToGL(Vec2(0, 0));
    const Vec2 bottomRight = director->convertToGL(Vec2(frame.width, frame.height));
    return Rect(topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y);
}

}  // namespace

// The targets hold plain node pointers, so the list must not be used after those nodes are gone.
std::vector<TouchTarget> findTouchTargets() {
    std::vector<TouchTarget> targets;
    if (Scene* scene = Director::getInstance()->getRunningScene())
        collect(scene, frameInDesign(), targets);
    return targets;
}

// The result points into the list and lasts only as long as the list is unchanged.
const TouchTarget* findTarget(const std::vector<TouchTarget>& targets, const std::string& name) {
    for (const TouchTarget& target : targets) {
        if (target.name == name)
            return &target;
    }
    return nullptr;
}

Node* findShownNode(bool (*matches)(const Node*)) {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? search(scene, matches) : nullptr;
}

// Starts at the parent, so a clip of the node itself does not count. Visibility is not tested
// here.
bool insideAncestorClips(const Node* node, const Vec2& worldPoint) {
    for (const Node* ancestor = node->getParent(); ancestor; ancestor = ancestor->getParent()) {
        Rect clip;
        if (clipOf(ancestor, clip) && !clip.containsPoint(worldPoint))
            return false;
    }
    return true;
}

bool dialogOnStage() {
    const PopDialog* dialog = PopDialog::getShared();
    if (!dialog || !dialog->isRunning())
        return false;
    // A node's flag says nothing about its ancestors, so the whole chain up to the root is
    // checked.
    for (const Node* node = dialog; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

PopDialog* shownDialog() {
    PopDialog* dialog = PopDialog::getShared();
    // dialogOnStage is false for a null dialog, so it has to come first.
    return dialogOnStage() && !dialog->isClosing() ? dialog : nullptr;
}

bool inTransition() {
    return dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()) != nullptr;
}

// The director maps frame pixels to design points linearly; this inverts that map.
Vec2 designToFrame(const Vec2& designPoint) {
    Director* director = Director::getInstance();
    // Two probes one pixel apart give the scale. If (0, 0) maps to (0, 640) and (1, 1) to (0.5,
    // 639.5), a point is two pixels, and design (100, 600) lands on (200, 80).
    const Vec2 origin = director->convertToGL(Vec2(0, 0));
    const Vec2 unit = director->convertToGL(Vec2(1, 1));
    const float scaleX = 1.f / (unit.x - origin.x);
    const float scaleY = 1.f / (origin.y - unit.y);
    return Vec2((designPoint.x - origin.x) * scaleX, (origin.y - designPoint.y) * scaleY);
}

// Not cut to clips or the frame, unlike a target's rectangle, so it may reach outside frameBounds.
Rect frameRectOf(const Node* node) {
    const Size& size = node->getContentSize();
    return designRectToFrame(worldRect(node, Rect(0, 0, size.width, size.height)));
}

Rect frameBounds() {
    const Size frame = Director::getInstance()->getFrameSize();
    return Rect(0, 0, frame.width, frame.height);
}
