#pragma once
// The armature's own bone picture.

#include <string>

#include "engine/armature/ArmatureData.h"
#include "engine/nodes/Sprite.h"

namespace eng {

class Bone;

/// A sprite shown as a bone's display. Its skin data (placement within the bone) sets its
/// position, scale and rotation once; giving it another frame or texture keeps them, so a new
/// picture lands where the old one was. Its transform is the bone's node-to-armature transform
/// times its own, and its world transform goes on through the armature, although the skin is
/// not a child in the node tree.
class Skin : public Sprite {
public:
    static Skin* create();
    /// Null (logged) when no frame has that name.
    static Skin* createWithSpriteFrameName(const std::string& frameName);
    static Skin* createWithSpriteFrame(SpriteFrame* frame);

    /// Places the skin within its bone: position (x, y), scale, and rotation skews of
    /// skewX and -skewY in degrees, the same placement `TransformData::toMatrix` describes.
    void setSkinData(const TransformData& data);
    const TransformData& getSkinData() const { return m_skinData; }
    /// The bone whose display this is (not retained; the bone clears it when it lets go).
    void setBone(Bone* bone) {
        m_bone = bone;
        markTransformDirty();
    }
    Bone* getBone() const { return m_bone; }

    const Mat4& getNodeToParentTransform() const override;
    Mat4 getNodeToWorldTransform() const override;

    Skin() = default;

private:
    TransformData m_skinData;
    Bone* m_bone = nullptr;
    mutable Mat4 m_boneTransform;
};

}  // namespace eng
