#pragma once
// What a tool does to the model while it is used: the logic base, the rectangle base, the
// bubble, area and signal kinds, and the kinds that paint on a bone of the model's armature.
// Every class is made by name through the runtime class registry.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/core/Types.h"

namespace eng {
class Armature;
class Bone;
class Node;
class ParticleSystem;
class Sprite;
}  // namespace eng

class CreateDynamic;
class ScribbleArmatureNode;
class Tool;
class ToolBean;

/// The custom events a logic sends through the global event dispatcher; the user data is a
/// `LogicData*` valid only during the dispatch.
namespace LogicEvent {
constexpr const char* kBegin = "logic_begin";
constexpr const char* kMove = "logic_move";
constexpr const char* kDone = "logic_done";
constexpr const char* kClick = "logic_click";
}  // namespace LogicEvent

/// The payload of every logic event: the sending tool and a bone name. Listeners copy what
/// they keep.
struct LogicData {
    Tool* tool = nullptr;
    std::string name;
};

/// The base logic: plays the tool's looping sound while it is used and its click sound on a
/// tap, and shows the tool's particle effect at the tool's action position while it is used.
/// Points handed in are world coordinates.
class OperateLogic : public eng::Ref {
public:
    static void* createRuntime();
    static CreateDynamic OperateLogicgd;

    OperateLogic() = default;
    virtual bool init() { return true; }
    /// Rebuilds the logic's state from `m_Data`.
    virtual void dataRefresh();
    virtual void touchDown(const eng::Vec2& point);
    virtual void touchMove(const eng::Vec2& previous, const eng::Vec2& current);
    virtual void touchEnd(const eng::Vec2& point);
    virtual void touchClick(const eng::Vec2& point);
    /// Removes or fades what the logic produced; the base does nothing.
    virtual void clearResults() {}

    /// The owning tool and the node that receives particles and bubbles (neither retained).
    void setToolAndNode(Tool* tool, eng::Node* node);
    /// Retains `data` (may be null), releases the previous row, then always runs `dataRefresh`.
    void setData(ToolBean* data);
    ToolBean* getData() const { return m_Data; }
    Tool* getTool() const { return m_Tool; }
    eng::Node* getNode() const { return m_Node; }
    eng::ParticleSystem* getParticle() const { return m_Particle; }
    /// Appends `node` (retained) unless it is already listed.
    void addResult(eng::Node* node);
    const eng::RefVector<eng::Node>& getResults() const { return m_Results; }
    /// The list itself, for another logic that takes the nodes over and empties it.
    eng::RefVector<eng::Node>& getResults() { return m_Results; }

protected:
    ~OperateLogic() override;

    /// Sends `event` with this logic's tool and `name`.
    void sendEvent(const char* event, const std::string& name) const;
    /// The configured bone name, or empty without a row.
    std::string boneName() const;
    /// `m_Target` of the row when it is an armature, else null.
    eng::Armature* targetArmature() const;
    /// Moves the particle to the tool's action position.
    void followActionPoint();
    /// Repeating timer on the main scheduler, keyed per logic.
    void startTimer(const std::string& key, float interval, std::function<void(float)> callback);
    void stopTimer(const std::string& key);

    // The shower's stream, shared by the kinds that pop handed-over bubbles.
    /// Takes every node of `list` not yet in `m_Results`, in order, then empties `list`.
    void takeResults(eng::RefVector<eng::Node>& list);
    /// True when one of `steps` points ((k / steps) x, (k / steps) x + y - x), k = 1 to
    /// `steps`, lies in the box at the world position of the node's anchor with its unscaled
    /// content size.
    static bool streamCrosses(eng::Node* node, const eng::Vec2& point, int steps);
    /// Shrinks away, over `seconds`, up to 10 listed nodes that the stream ending at `point`
    /// crosses; they leave `m_Results` at once.
    void popCrossedResults(const eng::Vec2& point, int steps, float seconds);
    /// Fades every listed node out over `seconds` and removes it; empties `m_Results`.
    void fadeOutResults(float seconds);

    eng::RefVector<eng::Node> m_Results;
    ToolBean* m_Data = nullptr;
    Tool* m_Tool = nullptr;
    eng::Node* m_Node = nullptr;
    /// Retained as well as owned by the host node, so a particle without a host cannot dangle.
    eng::ParticleSystem* m_Particle = nullptr;
    unsigned int m_SoundId = 0;
};

/// A logic with target areas: the world rectangles of the pictures of every bone whose name
/// contains the row's bone name, taken when the row is set.
class OperateLogic_rect : public OperateLogic {
public:
    static void* createRuntime();
    static CreateDynamic OperateLogic_rectgd;

    void dataRefresh() override;
    /// The name of the first area in name order containing `point` (edges included), or
    /// "no_rect".
    std::string isInRect(const eng::Vec2& point) const;
    const std::map<std::string, eng::Rect>& getRects() const { return m_Rects; }

protected:
    /// Gives the picture of the area under `point` `opacity` and sends the done event with the
    /// area's name when its bone exists. Returns the area's name, or "no_rect".
    std::string setOpacityOfAreaAt(const eng::Vec2& point, uint8_t opacity);

    eng::Armature* m_Armature = nullptr;
    std::map<std::string, eng::Rect> m_Rects;
};

/// Blows bubbles where the tool passes over the opaque pixels of one bone's skin picture; the
/// bubbles go into the host node in front of the model, one at most every 0.02 s.
class Logic_3 : public OperateLogic {
public:
    static void* createRuntime();
    static CreateDynamic Logic_3gd;

    void dataRefresh() override;
    void touchMove(const eng::Vec2& previous, const eng::Vec2& current) override;
    void touchEnd(const eng::Vec2& point) override;
    /// Every bubble fades out over 0.3 s and removes itself; the list empties at once.
    void clearResults() override;
    /// True when `point` lies on an opaque pixel of the bubble area.
    bool isInRect(const eng::Vec2& point) const;
    virtual void createBubbles(const eng::Vec2& point);
    /// Timer callback: a bubble may be made again.
    void canCreateBubbles(float dt);

    bool canCreate() const { return m_CanCreate; }
    const eng::Rect& getArea() const { return m_Area; }

protected:
    /// Whether this kind reads its mask from `display`.
    virtual bool acceptsDisplay(eng::Node* display) const;
    /// Builds the mask from the bone picture.
    virtual void readSpritePixels(eng::Sprite* picture);
    /// Draws `drawn` into a new canvas of `width` x `height` pixels and keeps it as the mask.
    void readMask(eng::Sprite* drawn, int width, int height);
    /// A bubble at `point` under the host node at `z`, scale 0.1 growing to `scale` in
    /// `duration`; null when the picture is missing (bubbles may be made again then).
    eng::Sprite* addBubble(const eng::Vec2& point, int z, float scale, float duration);
    /// The bone the bubble area comes from, after the row's checks; null when there is none.
    eng::Bone* areaBone() const;

    eng::Armature* m_Armature = nullptr;
    bool m_CanCreate = true;
    eng::Rect m_Area;
    std::string m_BubblePath;
    /// RGBA, 4 bytes per pixel, first row the top row.
    std::vector<uint8_t> m_Mask;
    int m_MaskWidth = 0;
    int m_MaskHeight = 0;
};

/// Bubbles behind the model, of random sizes, one on every qualifying move until 151 are
/// listed; the area and mask follow the bone's set-up scale.
class Logic_1_ext : public Logic_3 {
public:
    static void* createRuntime();
    static CreateDynamic Logic_1_extgd;

    void dataRefresh() override;
    void createBubbles(const eng::Vec2& point) override;

protected:
    bool acceptsDisplay(eng::Node* display) const override;
    void readSpritePixels(eng::Sprite* picture) override;
};

/// Bubbles behind the model, of random sizes, one on every qualifying move without limit.
class Logic_5_ext : public Logic_3 {
public:
    static void* createRuntime();
    static CreateDynamic Logic_5_extgd;

    void createBubbles(const eng::Vec2& point) override;

protected:
    bool acceptsDisplay(eng::Node* display) const override;
};

/// The shower: while used, every 0.3 s pops up to 10 of its listed bubbles that the stream
/// (a line running down and left at 45 degrees to the tool) crosses.
class Logic_4 : public OperateLogic {
public:
    static void* createRuntime();
    static CreateDynamic Logic_4gd;

    void touchDown(const eng::Vec2& point) override;
    void touchMove(const eng::Vec2& previous, const eng::Vec2& current) override;
    void touchEnd(const eng::Vec2& point) override;
    void clearResults() override;
    /// Takes every node of `list` not yet listed, in order, then empties `list`.
    void addNode(eng::RefVector<eng::Node>& list);
    void checkBubbles(float dt);
    /// True when one of 20 stream points ending at `point` lies in the node's box.
    bool isCrossRect(eng::Node* node, const eng::Vec2& point) const;

private:
    eng::Vec2 m_StreamPoint;
};

/// Reveals a bone picture (opacity 255) the first time a move passes over its area.
class Logic_5 : public OperateLogic_rect {
public:
    static void* createRuntime();
    static CreateDynamic Logic_5gd;
    void touchMove(const eng::Vec2& previous, const eng::Vec2& current) override;
};

/// Hides a bone picture (opacity 0) every time a move passes over its area.
class Logic_6 : public OperateLogic_rect {
public:
    static void* createRuntime();
    static CreateDynamic Logic_6gd;
    void touchMove(const eng::Vec2& previous, const eng::Vec2& current) override;
};

/// Fades a bone picture in steps of 51 with a burst particle, once every 42 moves over an area.
class Logic_8 : public OperateLogic_rect {
public:
    static void* createRuntime();
    static CreateDynamic Logic_8gd;
    void touchMove(const eng::Vec2& previous, const eng::Vec2& current) override;
    int getCounter() const { return m_Counter; }

private:
    int m_Counter = 0;
};

/// Only reports the gesture: begin, move, done and click events with the row's bone name.
class Logic_7 : public OperateLogic {
public:
    static void* createRuntime();
    static CreateDynamic Logic_7gd;
    void touchDown(const eng::Vec2& point) override;
    void touchMove(const eng::Vec2& previous, const eng::Vec2& current) override;
    void touchEnd(const eng::Vec2& point) override;
    void touchClick(const eng::Vec2& point) override;
};

/// Paints the target picture in on one bone where the tool passes.
class Logic_1 : public OperateLogic {
public:
    static void* createRuntime();
    static CreateDynamic Logic_1gd;

    void dataRefresh() override;
    void touchDown(const eng::Vec2& point) override;
    void touchMove(const eng::Vec2& previous, const eng::Vec2& current) override;
    /// Fades the canvas out and clears it.
    void clearResults() override;
    ScribbleArmatureNode* getCanvasNode() const { return m_CanvasNode; }

protected:
    eng::Armature* m_Armature = nullptr;
    /// Owned by the bone's display list.
    ScribbleArmatureNode* m_CanvasNode = nullptr;
};

/// As Logic_1, and every stroke fades away when the finger lifts.
class Logic_9 : public Logic_1 {
public:
    static void* createRuntime();
    static CreateDynamic Logic_9gd;
    void touchEnd(const eng::Vec2& point) override;
};

/// Covers a bone with a picture, then wipes it off where the tool rests or passes, 10 % more
/// every 0.05 s.
class Logic_2 : public OperateLogic {
public:
    static void* createRuntime();
    static CreateDynamic Logic_2gd;

    void dataRefresh() override;
    void touchDown(const eng::Vec2& point) override;
    void touchMove(const eng::Vec2& previous, const eng::Vec2& current) override;
    void touchEnd(const eng::Vec2& point) override;
    /// Paint timer callback: wipes the path moved along since the last tick, or the last
    /// segment again when the finger rested.
    void schdulePaint(float dt);
    ScribbleArmatureNode* getCanvasNode() const { return m_CanvasNode; }

protected:
    /// Wipes and forgets the path moved along since the last tick; false when there was none.
    bool wipePathSinceTick();

    eng::Vec2 m_PaintFrom;
    eng::Vec2 m_PaintTo;
    /// The points the finger moved through since the last tick, in order.
    std::vector<eng::Vec2> m_PathSinceTick;
    eng::Armature* m_Armature = nullptr;
    ScribbleArmatureNode* m_CanvasNode = nullptr;
};

/// As Logic_2, and pops handed-over bubbles that its stream crosses, like the shower.
class Logic_2_ext : public Logic_2 {
public:
    static void* createRuntime();
    static CreateDynamic Logic_2_extgd;

    void touchDown(const eng::Vec2& point) override;
    void touchMove(const eng::Vec2& previous, const eng::Vec2& current) override;
    void touchEnd(const eng::Vec2& point) override;
    /// Every bubble fades out over 0.1 s and removes itself.
    void clearResults() override;
    void addNode(eng::RefVector<eng::Node>& list);
    void checkBubbles(float dt);
    /// True when one of 50 stream points ending at `point` lies in the node's box.
    bool isCrossRect(eng::Node* node, const eng::Vec2& point) const;

private:
    eng::Vec2 m_StreamPoint;
};

/// The base of the make-up kinds: the colour number chosen in the colour grid, from 1.
class Logic_MakeUp : public OperateLogic {
public:
    static void* createRuntime();
    static CreateDynamic Logic_MakeUpgd;
    virtual void updateIndex(long index) { m_Index = index; }
    long getIndex() const { return m_Index; }

protected:
    long m_Index = 1;
};

/// Paints make-up of the chosen colour ("makeup/<targetPath>/<index>.png") on one bone.
class Logic_10 : public Logic_MakeUp {
public:
    static void* createRuntime();
    static CreateDynamic Logic_10gd;

    void dataRefresh() override;
    void touchDown(const eng::Vec2& point) override;
    void touchMove(const eng::Vec2& previous, const eng::Vec2& current) override;
    void clearResults() override;
    /// Takes effect at the next touch down.
    void updateIndex(long index) override;
    const std::string& getMakeUpPath() const { return m_MakeUpPath; }
    ScribbleArmatureNode* getCanvasNode() const { return m_CanvasNode; }

protected:
    /// A new canvas on `bone` for the make-up picture; null when the picture is missing.
    virtual ScribbleArmatureNode* createCanvas(eng::Bone* bone);

    eng::Armature* m_Armature = nullptr;
    ScribbleArmatureNode* m_CanvasNode = nullptr;
    std::string m_MakeUpPath;
};

/// As Logic_10, and a canvas it creates starts filled with the whole make-up picture.
class Logic_12 : public Logic_10 {
public:
    static void* createRuntime();
    static CreateDynamic Logic_12gd;

protected:
    ScribbleArmatureNode* createCanvas(eng::Bone* bone) override;
};

/// Erases make-up from the canvases of several bones ("{a,b}") at once.
class Logic_11 : public OperateLogic {
public:
    static void* createRuntime();
    static CreateDynamic Logic_11gd;

    void dataRefresh() override;
    void touchDown(const eng::Vec2& point) override;
    void touchMove(const eng::Vec2& previous, const eng::Vec2& current) override;
    void touchEnd(const eng::Vec2& point) override;
    /// Collects the canvases of the pending bones that have one now.
    void addScibbleNodeByName();
    /// Appends `node` unless it is already listed.
    void addScibbleNode(ScribbleArmatureNode* node);
    const eng::RefVector<ScribbleArmatureNode>& getCanvasNodes() const { return m_CanvasNodes; }
    const std::vector<std::string>& getPendingBones() const { return m_PendingBones; }

protected:
    ~Logic_11() override;

private:
    eng::Armature* m_Armature = nullptr;
    eng::RefVector<ScribbleArmatureNode> m_CanvasNodes;
    std::vector<std::string> m_PendingBones;
};
