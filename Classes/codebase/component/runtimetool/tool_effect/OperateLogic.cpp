/*
 * Turns tool touches into looping sound, particles, bubbles, opacity changes and custom events on
 * an armature's bones. Setting a row runs the virtual `dataRefresh`, which caches world-space
 * areas and, for the bubble makers, a pixel mask; the touch handlers then test points against
 * those caches, so the host node has to be set before the row if the particle is to get a parent.
 * Bubbles made here or handed over from another logic share `m_Results`, which the shower shrinks
 * and the fading `clearResults` overrides empty. Repeating checks run on the director's scheduler
 * under this object as target.
 */
#include "codebase/component/runtimetool/tool_effect/OperateLogic.h"

#include <algorithm>

#include "codebase/component/runtimetool/tool_core/RuntimeFactory.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolBean.h"
#include "codebase/core/AudioUtil.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace {

// Where the hidden particle waits between touches, in its parent's space.
const eng::Vec2 kParkedParticle(-100.f, -100.f);
// Stands in for an area name, so callers compare against it before they look up a bone.
const char* const kNoRect = "no_rect";
constexpr size_t kMaxPopsPerCheck = 10;

eng::Scheduler* scheduler() {
    return eng::Director::getInstance()->getScheduler();
}

// `world` in the space of `node`'s parent (world when it has none).
eng::Vec2 inParentSpace(eng::Node* node, const eng::Vec2& world) {
    eng::Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

// The rectangle a display covers: its local (0, 0) in world space and its unscaled size.
eng::Rect worldArea(eng::Node* display) {
    return eng::Rect(display->convertToWorldSpace(eng::Vec2()), display->getContentSize());
}

}  // namespace

DEFINE_RUNTIME(OperateLogic);
DEFINE_RUNTIME(OperateLogic_rect);
DEFINE_RUNTIME(Logic_3);
DEFINE_RUNTIME(Logic_1_ext);
DEFINE_RUNTIME(Logic_5_ext);
DEFINE_RUNTIME(Logic_4);
DEFINE_RUNTIME(Logic_5);
DEFINE_RUNTIME(Logic_6);
DEFINE_RUNTIME(Logic_7);
DEFINE_RUNTIME(Logic_8);

// ---------------------------------------------------------------------------------------------
// OperateLogic

OperateLogic::~OperateLogic() {
    // The timer callbacks capture a plain `this`; a tick after destruction would run on freed
    // memory.
    scheduler()->unscheduleAllForTarget(this);
    eng::safeRelease(m_Data);
    eng::safeRelease(m_Particle);
}

void OperateLogic::setToolAndNode(Tool* tool, eng::Node* node) {
    m_Tool = tool;
    m_Node = node;
}

void OperateLogic::setData(ToolBean* data) {
    eng::assignRetained(m_Data, data);
    // Being virtual, this rebuilds the derived caches too, and it runs even when the same row is
    // set again.
    dataRefresh();
}

void OperateLogic::dataRefresh() {
    if (!m_Data || m_Data->particle.empty())
        return;
    if (m_Particle) {
        // The host node holds its own reference, so releasing ours alone would leave the old
        // particle on screen.
        m_Particle->removeFromParent();
        eng::safeRelease(m_Particle);
    }
    eng::ParticleSystem* particle = eng::ParticleSystem::create(m_Data->particle);
    if (!particle)
        return;
    // Stays hidden until `touchDown` shows it and moves it to the tool.
    particle->setVisible(false);
    particle->setPosition(kParkedParticle);
    if (m_Node)
        m_Node->addChild(particle, 50);
    eng::assignRetained(m_Particle, particle);
}

void OperateLogic::touchDown(const eng::Vec2&) {
    AudioUtil* audio = AudioUtil::getInstance();
    // Silences every effect, including those other code started, so the loop begins alone.
    audio->stopAllEffect();
    // An empty cell means a silent tool, not a file to look for.
    if (m_Data && !m_Data->soundLoop.empty())
        m_SoundId = audio->playEffect(m_Data->soundLoop, true);
    if (m_Particle) {
        m_Particle->setVisible(true);
        // Without this the particle would stay at its parked position until the first move.
        followActionPoint();
    }
}

void OperateLogic::touchMove(const eng::Vec2&, const eng::Vec2&) {
    followActionPoint();
}

void OperateLogic::touchEnd(const eng::Vec2&) {
    AudioUtil* audio = AudioUtil::getInstance();
    audio->stopEffectBySoundId(m_SoundId);
    audio->stopAllEffect();
    if (m_Particle) {
        m_Particle->setVisible(false);
        m_Particle->setPosition(kParkedParticle);
    }
}

void OperateLogic::touchClick(const eng::Vec2&) {
    if (m_Data && !m_Data->soundClick.empty())
        AudioUtil::getInstance()->playEffect(m_Data->soundClick, false);
}

void OperateLogic::addResult(eng::Node* node) {
    // A node listed twice would get two fade actions in `fadeOutResults`.
    if (node && !m_Results.contains(node))
        m_Results.pushBack(node);
}

void OperateLogic::sendEvent(const char* event, const std::string& name) const {
    LogicData data;
    data.tool = m_Tool;
    data.name = name;
    eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, &data);
}

std::string OperateLogic::boneName() const {
    return m_Data ? m_Data->boneName : std::string();
}

eng::Armature* OperateLogic::targetArmature() const {
    // The cast also gives null for a null target, so callers need a single check.
    return m_Data ? dynamic_cast<eng::Armature*>(m_Data->m_Target) : nullptr;
}

void OperateLogic::followActionPoint() {
    // The action position is taken as a world point and converted, since the particle's host may
    // be moved or scaled.
    if (m_Particle && m_Tool)
        m_Particle->setPosition(inParentSpace(m_Particle, m_Tool->getActionPos()));
}

void OperateLogic::startTimer(const std::string& key, float interval,
                              std::function<void(float)> callback) {
    // A second start while the timer runs keeps its period going.
    if (scheduler()->isScheduled(key, this))
        return;
    // Repeats until `stopTimer` is called with the same key or the logic is destroyed.
    scheduler()->schedule(std::move(callback), this, key, interval, eng::Scheduler::REPEAT_FOREVER,
                          0.f, false);
}

void OperateLogic::stopTimer(const std::string& key) {
    scheduler()->unschedule(key, this);
}

void OperateLogic::takeResults(eng::RefVector<eng::Node>& list) {
    // Each node is retained here before `list` drops its reference, so the order matters. `list`
    // must not be `m_Results` itself, which would simply be emptied.
    for (eng::Node* node : list)
        addResult(node);
    list.clear();
}

bool OperateLogic::streamCrosses(eng::Node* node, const eng::Vec2& point, int steps) {
    eng::Rect box(node->convertToWorldSpace(node->getAnchorPointInPoints()),
                  node->getContentSize());
    for (int k = 1; k <= steps; ++k) {
        // With `point` (200, 300) and 20 steps the samples run from (10, 110) to (200, 300), 10
        // apart in x, all on the line y = x + 100. More steps give closer samples.
        float x = static_cast<float>(k) / steps * point.x;
        if (box.containsPoint(eng::Vec2(x, x + point.y - point.x)))
            return true;
    }
    return false;
}

void OperateLogic::popCrossedResults(const eng::Vec2& point, int steps, float seconds) {
    // A copy, because `eraseObject` below changes `m_Results` while the loop runs.
    const std::vector<eng::Node*> listed = m_Results.items();
    size_t hits = 0;
    for (eng::Node* node : listed) {
        if (!streamCrosses(node, point, steps))
            continue;
        // Started before the erase, while the list still holds a reference to the node.
        node->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(seconds, 0.1f), eng::RemoveSelf::create()}));
        // Leaving the list at once keeps the next check from hitting a bubble that is still
        // shrinking.
        m_Results.eraseObject(node);
        // Further crossed nodes stay listed for later checks: 25 crossed bubbles go in batches of
        // 10, 10 and 5.
        if (++hits == kMaxPopsPerCheck)
            break;
    }
}

void OperateLogic::fadeOutResults(float seconds) {
    for (eng::Node* node : m_Results)
        node->runAction(
            eng::Sequence::create({eng::FadeOut::create(seconds), eng::RemoveSelf::create()}));
    // The nodes finish fading under their parents, while new results can be listed straight away.
    m_Results.clear();
}

// ---------------------------------------------------------------------------------------------
// OperateLogic_rect

void OperateLogic_rect::dataRefresh() {
    OperateLogic::dataRefresh();
    if (!m_Data)
        return;
    // Not retained, so the armature has to stay alive for as long as touches are handled with this
    // row.
    m_Armature = targetArmature();
    if (!m_Armature)
        return;
    m_Rects.clear();
    const std::string& part = m_Data->boneName;
    for (const auto& entry : m_Armature->getBoneDic()) {
        // A substring match: "arm" takes in both "arm_left" and "forearm".
        if (entry.first.find(part) == std::string::npos)
            continue;
        // A snapshot in world space; if the model moves afterwards, the areas stay put until the
        // next refresh. Bones without a display get no area.
        if (eng::Node* display = entry.second->getDisplayRenderNode())
            m_Rects[entry.first] = worldArea(display);
    }
}

std::string OperateLogic_rect::isInRect(const eng::Vec2& point) const {
    // The map is sorted by name, so where areas overlap the alphabetically first one wins.
    for (const auto& entry : m_Rects) {
        if (entry.second.containsPoint(point))
            return entry.first;
    }
    return kNoRect;
}

// ---------------------------------------------------------------------------------------------
// Bubble makers

eng::Bone* Logic_3::areaBone() const {
    return m_Armature ? m_Armature->getBone(boneName()) : nullptr;
}

void Logic_3::dataRefresh() {
    OperateLogic::dataRefresh();
    if (!m_Data)
        return;
    // Everything is cleared before the checks, so each early return leaves an empty mask and
    // `isInRect` answers false everywhere.
    m_Armature = nullptr;
    m_Area = eng::Rect();
    m_Mask.clear();
    m_MaskWidth = m_MaskHeight = 0;
    m_BubblePath = m_Data->targetPath;
    m_Armature = targetArmature();
    if (!m_Armature)
        return;
    eng::Bone* bone = areaBone();
    if (!bone) {
        ENG_ASSERT(false, "操作逻辑的中的骨骼名称有误");
        return;
    }
    eng::Node* display = bone->getDisplayRenderNode();
    if (!acceptsDisplay(display))
        return;
    // `acceptsDisplay` has already proved the type; an override that lets other nodes through
    // would break this cast.
    auto* picture = static_cast<eng::Sprite*>(display);
    m_Area = worldArea(picture);
    readSpritePixels(picture);
}

bool Logic_3::acceptsDisplay(eng::Node* display) const {
    return dynamic_cast<eng::Skin*>(display) != nullptr;
}

void Logic_3::readSpritePixels(eng::Sprite* picture) {
    // The picture's own frame: an armature's skins share atlas textures, so the whole texture
    // would not line up with the bubble area.
    eng::Sprite* frame = eng::Sprite::createWithSpriteFrame(picture->getSpriteFrame());
    const eng::Size size = picture->getContentSize();
    // `frame` may be null here; `readMask` checks it and leaves the mask empty.
    readMask(frame, static_cast<int>(size.width), static_cast<int>(size.height));
}

void Logic_3::readMask(eng::Sprite* drawn, int width, int height) {
    if (!drawn || width <= 0 || height <= 0)
        return;
    eng::RenderTexture* canvas = eng::RenderTexture::create(width, height);
    if (!canvas)
        return;
    // Anchor and position at zero put the picture's lower left corner on the canvas origin; a
    // centred anchor would push part of it off the canvas.
    drawn->setAnchorPoint(eng::Vec2());
    drawn->setPosition(eng::Vec2());
    // A fully transparent start, so pixels the picture does not cover keep alpha 0 and count as
    // misses.
    canvas->beginWithClear(0, 0, 0, 0);
    drawn->visit(eng::Director::getInstance()->getRenderer(), eng::Mat4::IDENTITY);
    canvas->end();
    std::unique_ptr<eng::Image> image = canvas->newImage();
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0)
        return;
    // Taken from the image read back rather than the requested size, since `isInRect` computes
    // byte offsets from them.
    m_MaskWidth = image->getWidth();
    m_MaskHeight = image->getHeight();
    m_Mask.assign(image->getData(), image->getData() + image->getDataLen());
}

bool Logic_3::isInRect(const eng::Vec2& point) const {
    if (m_Mask.empty() || !m_Area.containsPoint(point))
        return false;
    int x = static_cast<int>(point.x - m_Area.minX());
    // The mask's first row is the top one while world y grows upward, hence the flip. For a 100 x
    // 50 mask and an area starting at (200, 300), point (230, 310) gives x = 30, y = 40 and alpha
    // byte (40 * 100 + 30) * 4 + 3 = 16123.
    int y = static_cast<int>(m_MaskHeight - (point.y - m_Area.minY()));
    // Points on the area's edges count as inside: the bottom edge gives y = 50 in a 50-row mask,
    // which would index past the end without the clamp.
    x = std::clamp(x, 0, m_MaskWidth - 1);
    y = std::clamp(y, 0, m_MaskHeight - 1);
    return m_Mask[(static_cast<size_t>(y) * m_MaskWidth + x) * 4 + 3] != 0;
}

void Logic_3::touchMove(const eng::Vec2& previous, const eng::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    // Tests where the tool was, so bubbles trail the tool by one move.
    if (isInRect(previous))
        createBubbles(previous);
}

void Logic_3::touchEnd(const eng::Vec2& point) {
    OperateLogic::touchEnd(point);
    // Sent at every touch end, whether or not a bubble was made.
    sendEvent(LogicEvent::kDone, boneName());
}

void Logic_3::clearResults() {
    fadeOutResults(0.3f);
}

eng::Sprite* Logic_3::addBubble(const eng::Vec2& point, int z, float scale, float duration) {
    if (!m_Node)
        return nullptr;
    eng::Sprite* bubble = eng::Sprite::create(m_BubblePath);
    if (!bubble)
        return nullptr;
    bubble->setPosition(m_Node->convertToNodeSpace(point));
    bubble->setScale(0.1f);
    m_Node->addChild(bubble, z);
    bubble->runAction(eng::ScaleTo::create(duration, scale));
    // Listing the bubble lets `clearResults` fade it and lets another logic take it over.
    addResult(bubble);
    return bubble;
}

void Logic_3::createBubbles(const eng::Vec2& point) {
    if (!m_CanCreate)
        return;
    // Closes the gate until the timer reopens it; moves in between make no bubble and are not
    // queued.
    m_CanCreate = false;
    if (!addBubble(point, 0, 1.f, 0.3f)) {
        // No timer is started on this path, so the gate must be reopened here or no bubble would
        // ever follow.
        m_CanCreate = true;
        return;
    }
    // Repeat count 0 with a 0.02 s delay makes this a single call.
    scheduler()->schedule([this](float dt) { canCreateBubbles(dt); }, this, "canCreateBubbles", 0.f,
                          0, 0.02f, false);
}

void Logic_3::canCreateBubbles(float) {
    m_CanCreate = true;
}

namespace {

// 0.5 to 1.4 in steps of 0.1.
float randomBubbleScale() {
    return 0.5f + static_cast<float>(eng::Random::nextInt() % 10) / 10.f;
}

}  // namespace

bool Logic_1_ext::acceptsDisplay(eng::Node* display) const {
    return dynamic_cast<eng::Sprite*>(display) != nullptr;
}

void Logic_1_ext::dataRefresh() {
    Logic_3::dataRefresh();
    eng::Bone* bone = areaBone();
    // A non-empty mask shows that the base refresh got through its checks and that `m_Area` holds
    // a real rectangle.
    if (bone && !m_Mask.empty()) {
        const eng::BoneData* setup = bone->getBoneData();
        // `isInRect` assumes one mask pixel per world unit, so the area must grow with the mask: a
        // 100 x 50 picture with set-up scale (2, 0.5) gives a 200 x 25 area and mask.
        m_Area.size =
            eng::Size(m_Area.size.width * setup->scaleX, m_Area.size.height * setup->scaleY);
    }
}

void Logic_1_ext::readSpritePixels(eng::Sprite* picture) {
    eng::Bone* bone = areaBone();
    const float sx = bone ? bone->getBoneData()->scaleX : 1.f;
    const float sy = bone ? bone->getBoneData()->scaleY : 1.f;
    eng::Sprite* frame = eng::Sprite::createWithSpriteFrame(picture->getSpriteFrame());
    // Needed before `setScale`; the null check in `readMask` would come too late.
    if (!frame)
        return;
    frame->setScale(sx, sy);
    const eng::Size size = picture->getContentSize();
    readMask(frame, static_cast<int>(size.width * sx), static_cast<int>(size.height * sy));
}

void Logic_1_ext::createBubbles(const eng::Vec2& point) {
    constexpr size_t kMostBubbles = 150;
    // The limit counts listed bubbles, not visible ones, so fading them or handing them over makes
    // room at once. The check comes before the add, so at 150 one more is still made.
    if (!m_CanCreate || m_Results.size() > kMostBubbles)
        return;
    addBubble(point, -1, randomBubbleScale(), 0.1f);
}

bool Logic_5_ext::acceptsDisplay(eng::Node* display) const {
    return dynamic_cast<eng::Sprite*>(display) != nullptr;
}

void Logic_5_ext::createBubbles(const eng::Vec2& point) {
    if (!m_CanCreate)
        return;
    // Unlike the base version, this never closes the gate, so there is no pause between bubbles.
    addBubble(point, -1, randomBubbleScale(), 0.1f);
}

// ---------------------------------------------------------------------------------------------
// Shower

void Logic_4::touchDown(const eng::Vec2& point) {
    OperateLogic::touchDown(point);
    // Set before the timer starts, so the first check uses this press and not the end of the last
    // one.
    m_StreamPoint = point;
    startTimer("checkBubbles", 0.3f, [this](float dt) { checkBubbles(dt); });
}

void Logic_4::touchMove(const eng::Vec2& previous, const eng::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    m_StreamPoint = current;
}

void Logic_4::touchEnd(const eng::Vec2& point) {
    OperateLogic::touchEnd(point);
    // Bubbles already shrinking still finish, as their actions run on the nodes and not on this
    // timer.
    stopTimer("checkBubbles");
}

void Logic_4::clearResults() {
    fadeOutResults(0.3f);
}

void Logic_4::addNode(eng::RefVector<eng::Node>& list) {
    takeResults(list);
}

void Logic_4::checkBubbles(float) {
    popCrossedResults(m_StreamPoint, 20, 0.3f);
}

bool Logic_4::isCrossRect(eng::Node* node, const eng::Vec2& point) const {
    // The same sampling as `checkBubbles`, so both agree on what the stream hits.
    return streamCrosses(node, point, 20);
}

// ---------------------------------------------------------------------------------------------
// Target areas

std::string OperateLogic_rect::setOpacityOfAreaAt(const eng::Vec2& point, uint8_t opacity) {
    std::string name = isInRect(point);
    if (name == kNoRect)
        return name;
    if (eng::Bone* bone = m_Armature ? m_Armature->getBone(name) : nullptr) {
        if (eng::Node* display = bone->getDisplayRenderNode())
            display->setOpacity(opacity);
        // Depends on the bone alone: the event goes out even when the bone has no display to
        // change.
        sendEvent(LogicEvent::kDone, name);
    }
    return name;
}

void Logic_5::touchMove(const eng::Vec2& previous, const eng::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    const std::string name = setOpacityOfAreaAt(previous, 255);
    // Dropping the area makes each reveal and its done event happen once; the next `dataRefresh`
    // brings the area back. An area overlapped by this one can be hit from the next move on.
    if (name != kNoRect)
        m_Rects.erase(name);
}

void Logic_6::touchMove(const eng::Vec2& previous, const eng::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    // The area is kept, so the done event is sent again on every move over it.
    setOpacityOfAreaAt(previous, 0);
}

void Logic_8::touchMove(const eng::Vec2& previous, const eng::Vec2&) {
    // The particle shown at touch down stays where it was: no base move.
    constexpr int kMovesPerStep = 41;
    std::string name = isInRect(previous);
    // Moves outside the areas return before the counter, so they neither advance nor reset it; all
    // areas share the one count.
    eng::Bone* bone = name != kNoRect && m_Armature ? m_Armature->getBone(name) : nullptr;
    if (!bone)
        return;
    // The counter is read before it grows: 41 moves return with values 0 to 40, and the 42nd reads
    // 41 and goes on.
    if (m_Counter++ < kMovesPerStep)
        return;
    m_Counter = 0;
    eng::Node* display = bone->getDisplayRenderNode();
    // From 255 the picture goes through 204, 153, 102 and 51 to 0, then stops here. Below 51 the
    // subtraction would go negative and wrap to a high opacity.
    if (!display || display->getOpacity() <= 50)
        return;
    // Sent before the opacity drops, so a listener reading the picture during the dispatch sees
    // the old value.
    sendEvent(LogicEvent::kDone, name);
    if (m_Node && m_Data && !m_Data->particle.empty()) {
        if (eng::ParticleSystem* burst = eng::ParticleSystem::create(m_Data->particle)) {
            // The burst is kept in neither `m_Particle` nor `m_Results`, so `clearResults` cannot
            // reach it and it has to remove itself.
            burst->setAutoRemoveOnFinish(true);
            burst->setPosition(m_Node->convertToNodeSpace(previous));
            m_Node->addChild(burst, 0);
        }
    }
    display->setOpacity(static_cast<uint8_t>(display->getOpacity() - 51));
}

// ---------------------------------------------------------------------------------------------
// Signal kind

void Logic_7::touchDown(const eng::Vec2& point) {
    OperateLogic::touchDown(point);
    // An empty name is sent when no row is set, so listeners should expect one.
    sendEvent(LogicEvent::kBegin, boneName());
}

void Logic_7::touchMove(const eng::Vec2& previous, const eng::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    sendEvent(LogicEvent::kMove, boneName());
}

void Logic_7::touchEnd(const eng::Vec2& point) {
    // Runs before the event because it stops all effects; a sound started by a done listener would
    // otherwise be cut off.
    OperateLogic::touchEnd(point);
    sendEvent(LogicEvent::kDone, boneName());
}

void Logic_7::touchClick(const eng::Vec2& point) {
    OperateLogic::touchClick(point);
    sendEvent(LogicEvent::kClick, boneName());
}
