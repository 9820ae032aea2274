#pragma once
// The scene-graph node: a transform, children in z-order, colour and opacity, and a lifecycle.

#include <functional>
#include <string>

#include "engine/core/Mat4.h"
#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Types.h"

namespace eng {

class Action;
class EventDispatcher;
class NodeActions;
class ProgramState;
class Renderer;
class Touch;

/// A node of the scene tree. Positions are in the parent's space, in points, origin at the
/// lower left, y up. Rotation is in degrees, clockwise. Children draw in ascending local
/// z-order (equal z keeps insertion order); children with negative z draw before the node.
///
/// Lifecycle: `onEnter` when the node joins a running scene (schedules, actions and event
/// listeners resume), `onEnterTransitionDidFinish` once any transition into the scene ends,
/// `onExitTransitionDidStart` and `onExit` when it leaves (they pause), and `cleanup` when it is
/// removed with cleanup (actions stopped, callbacks unscheduled). Event listeners of a node are
/// removed when the node is destroyed.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    Node();
    static Node* create();
    virtual bool init();

    // Tree.
    virtual void addChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const RefVector<Node>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    /// Changes this node's z-order within its parent (moves it behind later equal-z siblings).
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void reorderChild(Node* child, int localZOrder);
    /// Sorts children by z-order now (drawing does this when needed).
    void sortAllChildren();

    // Identity.
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    /// A retained object the node keeps for its owner.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return m_userObject; }

    // Geometry.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    /// The anchor in fractions of the content size; the point the position places and the
    /// node rotates and scales about.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    /// When set, the position places the lower-left corner, whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The x scale (equal to y when uniform).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotationX; }
    /// Rotation of the node's x axis and y axis separately (a skewing rotation).
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    /// Skew angles in degrees.
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    /// The frame's box in the parent's space: the content rectangle through the node-to-parent
    /// transform.
    Rect getBoundingBox() const;

    // Transforms.
    /// Position, anchor, rotation, skew and scale, then the additional transform.
    virtual const Mat4& getNodeToParentTransform() const;
    /// Virtual for nodes drawn by an owner outside the tree (armature skins).
    virtual Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    /// The transform from this node's space into `ancestor`'s (world when null).
    Mat4 getNodeToParentTransform(const Node* ancestor) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// A transform applied to the node's points after its own (the parent side); used by
    /// nodes that follow another transform, such as an armature bone.
    /// Null removes it. Virtual so that a display can follow its bone its own way.
    virtual void setAdditionalTransform(const Mat4* transform);
    /// A transform applied about the node's centre before its own, used by the orbit camera.
    void setCameraTransform(const Mat4* transform);

    // Appearance.
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    /// True when this node and every ancestor are visible.
    bool isVisibleWithAncestors() const;
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_realColor; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    /// When enabled, children's displayed opacity is multiplied by this node's. Colour does not
    /// cascade: a node shows its own colour (an armature bone passes its tint on by itself).
    void setCascadeOpacityEnabled(bool enabled);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    /// The shader program and uniform values this node draws with (retained).
    void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const { return m_programState; }

    // Drawing.
    /// Draws this subtree: children below zero, the node itself, then the rest.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform);
    /// Queues this node's own drawing with its node-to-world transform.
    virtual void draw(Renderer* renderer, const Mat4& transform);

    // Lifecycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and scheduled callbacks, recursively.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // Scheduling.
    /// Calls `update(dt)` every frame while running.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(SchedulerCallback callback, const std::string& key, float interval = 0.f,
                  unsigned repeat = Scheduler::REPEAT_FOREVER, float delay = 0.f);
    void scheduleOnce(SchedulerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Pauses / resumes this node's schedules, actions and event listeners.
    void pause();
    void resume();

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    Scheduler* getScheduler() const;
    NodeActions* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    ~Node() override;

    /// Marks the transform for recomputation (children's world transforms follow).
    void markTransformDirty() { m_transformDirty = true; }
    /// Called when the displayed colour or opacity changed.
    virtual void updateColor() {}

    RefVector<Node> m_children;
    Node* m_parent = nullptr;

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);
    void propagateOpacity();

    int m_localZOrder = 0;
    unsigned m_orderOfArrival = 0;
    bool m_reorderDirty = false;
    int m_tag = INVALID_TAG;
    std::string m_name;
    Ref* m_userObject = nullptr;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f, m_scaleY = 1.f;
    float m_rotationX = 0.f, m_rotationY = 0.f;
    float m_skewX = 0.f, m_skewY = 0.f;
    bool m_ignoreAnchorPointForPosition = false;
    mutable Mat4 m_transform;
    mutable bool m_transformDirty = true;
    bool m_useAdditionalTransform = false;
    Mat4 m_additionalTransform;
    bool m_useCameraTransform = false;
    Mat4 m_cameraTransform;

    bool m_visible = true;
    uint8_t m_realOpacity = 255, m_displayedOpacity = 255;
    Color3B m_realColor, m_displayedColor;
    bool m_cascadeOpacity = false;
    ProgramState* m_programState = nullptr;

    bool m_running = false;
    bool m_transitionFinished = false;
};

}  // namespace eng
