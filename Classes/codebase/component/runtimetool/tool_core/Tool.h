#pragma once
// One instrument of a tool scene: a node with a normal, a select and a use picture that the
// tool manager picks up, moves under the finger and hands to its logic object.

#include <string>

#include "engine/core/Types.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class OperateLogic;
class ToolBean;

/// A draggable tool. It does no gesture recognition itself: the manager decides when it is
/// taken, used and let go; the tool answers hit tests, moves its use picture, remembers where
/// its pictures started and turns finger positions into the world positions its logic uses.
/// Effects animate the three pictures through the public fields.
class Tool : public eng::Node {
public:
    /// A tool showing `normal` (required; it gives the tool its size); `select` and `use` may be
    /// empty. Null after a log line when `normal` is empty.
    static Tool* create(const std::string& normal, const std::string& select,
                        const std::string& use);
    bool initTool(const std::string& normal, const std::string& select, const std::string& use);

    /// The normalised point of the use picture that stays under the finger (its anchor).
    void setDragPoint(const eng::Vec2& point);
    /// The normalised point of the use picture whose world position the logic receives.
    void setResponsePoint(const eng::Vec2& point);
    /// A second normalised point of the use picture, reported by `getActionPos`.
    void setActionPoint(const eng::Vec2& point);
    /// Retains `data` (releasing the previous row) and hands it to the logic, if any.
    void setLogicData(ToolBean* data);
    /// Replaces the logic with a new one from the manager's logic table at `index`; keeps the
    /// current logic when the manager has none for it.
    void refreshLogic(int index);

    bool isActionLock() const { return m_ActionLock; }
    void setActionLock(bool lock) { m_ActionLock = lock; }
    /// Stops every action on the tool and on its three pictures.
    void stopToolAction();
    /// Stores the current positions of the three pictures as their origins.
    void saveOriginPos();
    /// Moves the use picture under the current touch, at once or in 0.3 s; nothing without a
    /// touch.
    void moveUseToTouchPos(bool animated);
    /// Glides the use picture to `target` (in the tool's own space) in `duration` seconds. The
    /// glide gives way to the finger: the next move of a drag ends it.
    void glideUseTo(const eng::Vec2& target, float duration);

    // Touch handling, called by the manager.

    /// Whether the touch hits the tool; refuses while locked or hidden (or an ancestor is).
    bool toolTouchBegin(eng::Touch* touch, eng::Event* event);
    /// Keeps the touch and puts the use picture's drag point under it, ending its glide.
    void toolTouchMove(eng::Touch* touch, eng::Event* event);
    /// Keeps the touch.
    void toolTouchEnd(eng::Touch* touch, eng::Event* event);
    /// Keeps `touch` as the current touch (retained; null forgets it).
    void setTouch(eng::Touch* touch);
    /// Hit test of the visible pictures in order normal, select, use (the use picture only
    /// while the tool is not the manager's active tool).
    bool isTouchTool(eng::Touch* touch);
    /// Whether the world point lies in the node's unscaled, unrotated content rectangle placed
    /// at the world position of its local origin; never for an empty node.
    bool isInNode(eng::Node* node, const eng::Vec2& point);

    // Calls into the logic; each does nothing without a logic.

    void executeLogicDown();
    /// Hands the logic the segment the response point travels from the touch's previous to
    /// its current location; the use picture ends at the current location.
    void executeLogicMove(eng::Touch* touch);
    void executeLogicUp();
    void executeLogicClick();
    /// The world position of the action point of the use picture.
    eng::Vec2 getActionPos() const;

    eng::Sprite* m_NormalImg = nullptr;
    eng::Sprite* m_SelectImg = nullptr;
    eng::Sprite* m_UseImg = nullptr;
    /// The touch now driving the tool, retained so that effects running after the finger
    /// lifted still read its last location.
    eng::Touch* m_Touch = nullptr;
    bool m_ActionLock = false;
    int m_DefaultEffectIndex = 0;
    int m_BeforeEffectIndex = 0;
    int m_UsingEffectIndex = 0;
    int m_AfterEffectIndex = 0;
    int m_ClickEffectIndex = 0;
    int m_LogicIndex = 0;
    OperateLogic* m_Logic = nullptr;
    ToolBean* m_LogicData = nullptr;
    eng::Vec2 m_OriginNormal;
    eng::Vec2 m_OriginSelect;
    eng::Vec2 m_OriginUse;
    eng::Vec2 m_DragPoint{0.5f, 0.5f};
    eng::Vec2 m_ResponsePoint{0.5f, 0.5f};
    eng::Vec2 m_ActionPoint;

    Tool() = default;

protected:
    ~Tool() override;

private:
    /// Places the use picture at a world location.
    void placeUseAtWorld(const eng::Vec2& worldPoint);
    /// The world position of a normalised point of the use picture.
    eng::Vec2 useWorldPoint(const eng::Vec2& normalised) const;
};
