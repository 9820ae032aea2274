#pragma once
// One bone of an armature: its animated placement and its list of displays.

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/core/Ref.h"

namespace eng {

class Armature;
class Node;
class Renderer;

/// A bone placed relative to its parent bone by its set-up pose changed by the running
/// animation. It holds a list of displays, at most one of them shown. Displays are not children
/// in the node tree: the armature draws them, so they get no onEnter/onExit of their own. A
/// skin (`Skin`) follows the bone by itself; any other node receives the bone's
/// node-to-armature transform through `Node::setAdditionalTransform` at every armature update.
class Bone : public Ref {
public:
    /// Made by the armature for each bone of its data; `parent` may be null.
    static Bone* create(Armature* armature, std::shared_ptr<const ArmatureData> data,
                        const BoneData* boneData, Bone* parent);

    const std::string& getName() const { return m_boneData->name; }
    Bone* getParentBone() const { return m_parent; }
    /// Null once the armature is gone.
    Armature* getArmature() const { return m_armature; }
    /// The set-up pose from the export file.
    const BoneData* getBoneData() const { return m_boneData; }
    int getZOrder() const { return m_boneData->zOrder; }

    /// The animation's change to the set-up pose, with its opacity and colour.
    void setTween(const FrameData& tween) { m_tween = tween; }
    const FrameData& getTween() const { return m_tween; }
    /// Placement relative to the parent bone: the set-up pose changed by the tween.
    TransformData getLocalPose() const;
    /// From this bone's space into the armature's: the parents' poses times this one's.
    Mat4 getNodeToArmatureTransform() const;

    /// The display shown, -1 for none.
    int getCurrentDisplayIndex() const { return m_currentIndex; }
    /// The node shown, or null (index -1, an empty display, or a picture that was missing).
    Node* getDisplayRenderNode() const;
    /// Shows display `index` (-1: nothing) and makes its node visible. Asking for the index
    /// already shown does nothing unless `force`. An index past the list is logged and ignored.
    void changeDisplayWithIndex(int index, bool force);
    /// Puts `display` at `index`, replacing what was there (and showing it if that index is the
    /// current one), or appends it when `index` is past the end. A `Skin` is attached to this
    /// bone; any other node is a generic display.
    void addDisplay(Node* display, int index);
    /// The same with a display built from data: a skin of the named frame, or an empty slot.
    void addDisplay(const DisplayData& data, int index);

    /// Gives a generic current display the bone's transform (the armature calls this every
    /// update).
    void updateDisplayTransform();
    /// Draws the current display under the armature's transform, with the tween's opacity
    /// and colour times the armature's.
    void visitDisplay(Renderer* renderer, const Mat4& armatureTransform, uint8_t opacity,
                      const Color3B& color);
    /// The armature is going away.
    void detachFromArmature();

    Bone() = default;

protected:
    ~Bone() override;

private:
    bool init(Armature* armature, std::shared_ptr<const ArmatureData> data,
              const BoneData* boneData, Bone* parent);
    void releaseDisplay(Node* display);

    Armature* m_armature = nullptr;
    Bone* m_parent = nullptr;
    // Keeps the bone data alive for as long as the bone.
    std::shared_ptr<const ArmatureData> m_data;
    const BoneData* m_boneData = nullptr;
    FrameData m_tween;
    // Retained nodes; null for empty slots.
    std::vector<Node*> m_displays;
    int m_currentIndex = -1;
};

/// Enters `display` (calls its onEnter) unless it is running already. A bone's display is drawn
/// by its armature and is no child in the running tree, so it is never entered by the tree and
/// its actions and schedules do not run. Code that runs actions on a display enters it with this
/// first and leaves it (onExit) once those actions are done.
void enterBoneDisplay(Node* display);

}  // namespace eng
