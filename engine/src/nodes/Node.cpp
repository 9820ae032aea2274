/*
 * The base of the scene tree: a node owns its children and passes drawing, opacity and lifecycle
 * calls down to them. Geometry setters mark the local matrix dirty and getNodeToParentTransform
 * rebuilds it on demand, while world matrices are multiplied up through the parents on request.
 * onEnter resumes the node's timers, actions and listeners, and onExit pauses them. Those live in
 * the shared services reached through EngineServices, to which the scheduling and action methods
 * forward.
 */
#include "engine/nodes/Node.h"

#include <algorithm>

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/nodes/NodeActions.h"
#include "engine/render/ProgramState.h"

namespace eng {

namespace {
// Insertion order across all nodes, so equal z-orders keep the order children were added in.
unsigned s_globalOrderOfArrival = 0;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children with other owners outlive this node and must not keep a pointer to it.
    for (Node* child : m_children)
        child->m_parent = nullptr;
    // Listeners, actions and timers can only have been registered once the services exist.
    if (EngineServices* services = EngineServices::get()) {
        // The services hold entries for this address, among them callbacks that capture it, such
        // as the one made in scheduleUpdateWithPriority. They have to go before the memory does.
        services->getEventDispatcher()->removeEventListenersForTarget(this);
        services->getActionManager()->removeAllActionsFromTarget(this);
        services->getScheduler()->unscheduleAllForTarget(this);
    }
    safeRelease(m_userObject);
    safeRelease(m_programState);
}

Node* Node::create() {
    return createWithInit<Node>();
}

bool Node::init() {
    return true;
}

// ---------------------------------------------------------------------------------------------
// Tree

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        logWarn("Node::addChild: null child");
        return;
    }
    if (child->m_parent) {
        logWarn("Node::addChild: child already has a parent");
        return;
    }
    // INVALID_TAG means that no tag was given, so the child keeps the one it has.
    if (tag != INVALID_TAG)
        child->m_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChild(child, localZOrder, INVALID_TAG);
    if (child && child->m_parent == this)
        child->m_name = name;
}

// The child is fully linked, with its z-order, parent and displayed opacity set, before onEnter
// runs, so its handlers can rely on all of them.
void Node::insertChild(Node* child, int z) {
    m_reorderDirty = true;
    m_children.pushBack(child);
    child->m_localZOrder = z;
    child->m_orderOfArrival = ++s_globalOrderOfArrival;
    child->m_parent = this;
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    child->updateDisplayedColor(Color3B::WHITE);
    // A child that joins a running parent gets the enter calls it missed. If the parent's
    // transition is still going on, the second call comes later, from the parent's own
    // onEnterTransitionDidFinish.
    if (m_running) {
        child->onEnter();
        if (m_transitionFinished)
            child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    // If several children share the tag, the first in the current child order is returned, and
    // sortAllChildren can change that order.
    for (Node* child : m_children) {
        if (child->m_tag == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children) {
        if (child->m_name == name)
            return child;
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    // A node that is not a child here has a negative index and is left alone.
    const int index = m_children.indexOf(child);
    if (index >= 0)
        detachChild(child, static_cast<size_t>(index), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // The exit calls come while the child is still linked, so its handlers can still reach the
    // parent.
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the child's timers and actions stay registered but paused, and carry on
    // when it enters a running tree again.
    if (cleanup)
        child->cleanup();
    // Erasing may release the last reference, so the child cannot be touched after it and its
    // parent is cleared first.
    child->m_parent = nullptr;
    m_children.erase(index);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) {
        detachChild(m_children.back(), m_children.size() - 1, cleanup);
    }
}

// The parent may hold the last reference, so a caller without one of its own must not use the node
// afterwards.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z) {
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this)
        return;
    m_reorderDirty = true;
    // The new arrival number places the child after siblings of equal z-order, even when the
    // z-order stays the same. With A, B, C all at 0, reorderChild(A, 0) leads to B, C, A, and A is
    // drawn last.
    child->m_orderOfArrival = ++s_globalOrderOfArrival;
    child->m_localZOrder = localZOrder;
}

// Sorting is put off until visit needs it, so a run of additions and reorderings costs one sort.
void Node::sortAllChildren() {
    if (!m_reorderDirty)
        return;
    std::stable_sort(m_children.items().begin(), m_children.items().end(),
                     [](const Node* a, const Node* b) {
                         if (a->m_localZOrder != b->m_localZOrder) {
                             return a->m_localZOrder < b->m_localZOrder;
                         }
                         return a->m_orderOfArrival < b->m_orderOfArrival;
                     });
    m_reorderDirty = false;
}

void Node::setUserObject(Ref* object) {
    assignRetained(m_userObject, object);
}

// ---------------------------------------------------------------------------------------------
// Geometry

void Node::setPosition(const Vec2& position) {
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    markTransformDirty();
}

// An anchor of (0.5, 0.5) on a content size of 200 by 100 gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, m_scaleY);
}

void Node::setScaleY(float scaleY) {
    setScale(m_scaleX, scaleY);
}

void Node::setRotation(float degrees) {
    m_rotationX = m_rotationY = degrees;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
    m_rotationX = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
    m_rotationY = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    m_skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    m_skewY = degrees;
    markTransformDirty();
}

// The result is in the parent's coordinates, not in world coordinates.
Rect Node::getBoundingBox() const {
    return transformRect(Rect(0, 0, m_contentSize.width, m_contentSize.height),
                         getNodeToParentTransform());
}

// ---------------------------------------------------------------------------------------------
// Transforms

const Mat4& Node::getNodeToParentTransform() const {
    // The cache covers the local matrix alone, so a moving parent need not mark its descendants
    // dirty. A new setter that affects this matrix has to call markTransformDirty, or the old
    // value stays in use.
    if (!m_transformDirty)
        return m_transform;

    const Vec2 anchorInPoints = getAnchorPointInPoints();
    // When the anchor is ignored for the position, the offset added here makes up for the one
    // subtracted further down. On an unscaled, unrotated node m_position then places the local
    // origin instead of the anchor.
    Vec2 translation = m_position;
    if (m_ignoreAnchorPointForPosition)
        translation += anchorInPoints;

    // Rotation is clockwise in degrees; the x and y axes may rotate by different angles.
    const float radiansX = -degreesToRadians(m_rotationX);
    const float radiansY = -degreesToRadians(m_rotationY);
    const float cx = std::cos(radiansX), sx = std::sin(radiansX);
    const float cy = std::cos(radiansY), sy = std::sin(radiansY);
    // With both rotations at 90 degrees and a scale of 1, the sines are -1 and the cosines 0, so
    // the first four values come to 0, -1, 1, 0.
    Mat4 local = Mat4::affine(cy * m_scaleX, sy * m_scaleX, -sx * m_scaleY, cx * m_scaleY,
                              translation.x, translation.y);
    if (m_skewX != 0.f || m_skewY != 0.f) {
        local = local * Mat4::affine(1.f, std::tan(degreesToRadians(m_skewY)),
                                     std::tan(degreesToRadians(m_skewX)), 1.f, 0.f, 0.f);
    }
    // As the last factor so far, this shift reaches a point before the skew, scale and rotation
    // do, which makes them act about the anchor.
    if (anchorInPoints != Vec2()) {
        local = local * Mat4::translation(-anchorInPoints.x, -anchorInPoints.y);
    }
    // The camera matrix is multiplied on the right and acts in the node's own space; the
    // additional matrix goes on the left and acts in the parent's space.
    if (m_useCameraTransform)
        local = local * m_cameraTransform;
    if (m_useAdditionalTransform)
        local = m_additionalTransform * local;

    m_transform = local;
    m_transformDirty = false;
    return m_transform;
}

// Multiplies upwards and stops before the ancestor's own matrix, giving coordinates inside the
// ancestor. With null, or a node that is not above this one, the walk runs to the root and yields
// the world transform.
Mat4 Node::getNodeToParentTransform(const Node* ancestor) const {
    Mat4 result = getNodeToParentTransform();
    for (const Node* p = m_parent; p && p != ancestor; p = p->m_parent) {
        result = p->getNodeToParentTransform() * result;
    }
    return result;
}

Mat4 Node::getNodeToWorldTransform() const {
    return getNodeToParentTransform(nullptr);
}

// Neither the world matrix nor its inverse is cached, so each call walks up the parents. To
// convert many points, fetch the matrix once.
Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

// The point is measured from the anchor, so (0, 0) gives the anchor's place in the world.
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// The matrix is copied, so the caller's may go away after the call. Null switches the extra
// transform off.
void Node::setAdditionalTransform(const Mat4* transform) {
    m_useAdditionalTransform = transform != nullptr;
    if (transform)
        m_additionalTransform = *transform;
    markTransformDirty();
}

void Node::setCameraTransform(const Mat4* transform) {
    m_useCameraTransform = transform != nullptr;
    if (transform)
        m_cameraTransform = *transform;
    markTransformDirty();
}

// ---------------------------------------------------------------------------------------------
// Appearance

void Node::setVisible(bool visible) {
    m_visible = visible;
}

bool Node::isVisibleWithAncestors() const {
    for (const Node* node = this; node; node = node->m_parent) {
        if (!node->m_visible)
            return false;
    }
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    m_realOpacity = opacity;
    // The parent's opacity counts when the parent cascades it; otherwise 255 stands for no
    // reduction.
    const bool inherit = m_parent && m_parent->m_cascadeOpacity;
    updateDisplayedOpacity(inherit ? m_parent->m_displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is an int, so it does not overflow, and the division rounds down: 128 under a
    // parent at 128 gives 16384 / 255 = 64.
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    updateColor();
    if (m_cascadeOpacity)
        propagateOpacity();
}

void Node::propagateOpacity() {
    // With cascading off the children receive 255, so switching it off gives them back their own
    // opacity.
    const uint8_t opacity = m_cascadeOpacity ? m_displayedOpacity : 255;
    for (Node* child : m_children)
        child->updateDisplayedOpacity(opacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (m_cascadeOpacity == enabled)
        return;
    m_cascadeOpacity = enabled;
    propagateOpacity();
}

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    // White leaves the colour as it is, since c * 255 / 255 = c. insertChild passes white as well,
    // so children do not take on their parent's colour.
    updateDisplayedColor(Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor.r = static_cast<uint8_t>(m_realColor.r * parentColor.r / 255);
    m_displayedColor.g = static_cast<uint8_t>(m_realColor.g * parentColor.g / 255);
    m_displayedColor.b = static_cast<uint8_t>(m_realColor.b * parentColor.b / 255);
    updateColor();
}

void Node::setProgramState(ProgramState* state) {
    assignRetained(m_programState, state);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Node::visit(Renderer* renderer, const Mat4& parentTransform) {
    // Children are visited from here, so hiding a node hides its whole subtree.
    if (!m_visible)
        return;
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    const auto& children = m_children.items();
    size_t i = 0;
    // Depends on the sort above, which puts negative z-orders at the front. Children at -1, 0 and
    // 2 are drawn as -1, this node, 0, 2.
    for (; i < children.size() && children[i]->m_localZOrder < 0; ++i) {
        children[i]->visit(renderer, transform);
    }
    draw(renderer, transform);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, transform);
}

void Node::draw(Renderer*, const Mat4&) {}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Node::onEnter() {
    m_transitionFinished = false;
    // Set before the children are entered: a child added by one of their callbacks is entered by
    // insertChild, and since it is missing from the copy below it gets onEnter once.
    m_running = true;
    const RefVector<Node> children = m_children;  // children may change during the callbacks
    for (Node* child : children) {
        // A callback on an earlier sibling may have removed this child, which must then not be
        // entered.
        if (child->m_parent == this)
            child->onEnter();
    }
    resume();
}

void Node::onEnterTransitionDidFinish() {
    m_transitionFinished = true;
    const RefVector<Node> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    const RefVector<Node> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this)
            child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by one of their callbacks is not entered
    // into a node that is leaving.
    m_running = false;
    const RefVector<Node> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this)
            child->onExit();
    }
}

// Removes the actions and timers of the whole subtree. Event listeners stay registered and are
// dropped in the destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const RefVector<Node> children = m_children;
    for (Node* child : children)
        child->cleanup();
}

// ---------------------------------------------------------------------------------------------
// Scheduling

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // A node that is not running registers its update paused, and resume in onEnter starts it. The
    // lambda captures this without a reference, so it relies on the destructor to unschedule it.
    getScheduler()->scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !m_running);
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(SchedulerCallback callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    getScheduler()->schedule(std::move(callback), this, key, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(SchedulerCallback callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

// onExit and onEnter use this pair too, so a pause made by hand ends the next time the node enters
// the running tree.
void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---------------------------------------------------------------------------------------------
// Actions

Action* Node::runAction(Action* action) {
    if (!action) {
        logWarn("Node::runAction: null action");
        return nullptr;
    }
    // An action given to a node that is not yet running is added paused and begins with resume in
    // onEnter.
    getActionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// Unlike the destructor, these getters do not test for missing services, so the services must
// exist before a node enters, schedules or runs an action.
Scheduler* Node::getScheduler() const {
    return EngineServices::get()->getScheduler();
}

NodeActions* Node::getActionManager() const {
    return EngineServices::get()->getActionManager();
}

EventDispatcher* Node::getEventDispatcher() const {
    return EngineServices::get()->getEventDispatcher();
}

}  // namespace eng
