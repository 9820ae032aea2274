#pragma once
// A painting canvas that stands in for the picture of one armature bone.

#include <vector>

#include "codebase/component/scribble/ScribbleTouchNode.h"
#include "engine/armature/ArmatureData.h"
#include "engine/core/Mat4.h"

namespace eng {
class Bone;
}

/// A bone's display that holds a live canvas. Like the armature's own skins it keeps skin data
/// (its placement within the bone) and its transform is the bone's node-to-armature transform
/// times that placement, refreshed whenever the armature updates the bone. It has no parent in
/// the node tree, so its "world" transform is its transform in armature space; paint points
/// (world space) are first mapped into armature space with the armature transform captured by
/// `setArmatureTransform`. Its touch listener lets touches pass on.
class ScribbleArmatureNode : public ScribbleTouchNode {
public:
    static ScribbleArmatureNode* create(const eng::Size& size);

    using ScribbleTouchNode::init;
    bool init(const eng::Size& size) override;

    using ScribbleNode::paint;
    void paint(const eng::Vec2& point) override;
    /// Both ends mapped into armature space; the dabs are spaced there.
    void paint(const eng::Vec2& from, const eng::Vec2& to) override;
    void paint(const std::vector<eng::Vec2>& points) override;

    /// Places the canvas within its bone (skews in radians) and follows the bone again.
    virtual void setSkinData(const eng::TransformData& data);
    virtual const eng::TransformData& getSkinData() const { return m_SkinData; }
    /// The bone whose display this is (not retained); null is reported and ignored.
    virtual void setBone(eng::Bone* bone);
    virtual eng::Bone* getBone() const { return m_Bone; }

    /// Fades the canvas picture out while tinting it black over `seconds`, then clears the
    /// canvas and restores its picture. The canvas is entered (`eng::enterBoneDisplay`) for the
    /// fade to play and left afterwards; it is kept alive until then. A fade already running is
    /// replaced.
    void fadeOutAndClear(float seconds);

    /// Captures the armature's node-to-world transform for mapping paint points.
    void setArmatureTransform(const eng::Mat4& transform) { m_ArmatureTransform = transform; }
    /// World to armature space by the captured translation and diagonal scale only.
    eng::Vec2 positionInArmature(const eng::Vec2& point) const;
    /// Node-to-parent := the bone's node-to-armature transform times the skin placement.
    void updateArmatureTransform();
    /// The armature's per-update hook for generic displays: the argument is ignored and the
    /// node follows its bone as `updateArmatureTransform` does.
    void setAdditionalTransform(const eng::Mat4* transform) override;
    /// The bone's transform at the last refresh times the skin placement.
    const eng::Mat4& getNodeToParentTransform() const override;

protected:
    eng::Mat4 m_ArmatureTransform;
    eng::TransformData m_SkinData;
    eng::Bone* m_Bone = nullptr;
    eng::Mat4 m_SkinTransform;

private:
    void followBone(const char* caller);
    std::vector<eng::Vec2> positionsInArmature(const std::vector<eng::Vec2>& points) const;

    // The bone's node-to-armature transform at the last refresh.
    eng::Mat4 m_BoneTransform;
    mutable eng::Mat4 m_NodeToParent;
};
