#pragma once
// A skeletal armature node built from registered armature data.

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/core/RefMap.h"
#include "engine/nodes/Node.h"

namespace eng {

class ArmatureAnimation;
class Bone;

/// A node that holds the bones of one armature and draws their current displays in bone
/// z-order (equal z in file order) under its own transform, between its children with
/// negative z and the others. While running it advances its animation and then gives generic
/// displays their bones' transforms, every frame.
class Armature : public Node {
public:
    /// The armature of the registered data `name`; null (logged) when unknown.
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);

    /// Null when the armature has no bone of that name.
    Bone* getBone(const std::string& name) const;
    /// Every bone by name, in ascending name order.
    const RefMap<std::string, Bone>& getBoneDic() const { return m_boneDic; }
    /// Every bone, parents first, in file order.
    const RefVector<Bone>& getBones() const { return m_bones; }
    ArmatureAnimation* getAnimation() const { return m_animation; }
    const ArmatureData* getArmatureData() const { return m_data.get(); }

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const Mat4& parentTransform) override;

    Armature() = default;

protected:
    ~Armature() override;

private:
    std::shared_ptr<const ArmatureData> m_data;
    RefVector<Bone> m_bones;
    RefMap<std::string, Bone> m_boneDic;
    // Bones in drawing order.
    std::vector<Bone*> m_drawOrder;
    ArmatureAnimation* m_animation = nullptr;
};

}  // namespace eng
