/*
 * Holds the data of frame animations: sprite frames with delays in units, a length per unit and a
 * loop count, plus a shared cache that finds animations by name. The add methods build the frame
 * list from sprite frames, ready-made AnimationFrame objects or picture files. Bad input is logged
 * and skipped, so one bad frame does not stop the rest from being added. Playing the frames is
 * left to other code, which multiplies the units by the delay per unit to get seconds.
 */
#include "engine/actions/Animation.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// AnimationFrame

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    return createWithInit<AnimationFrame>(frame, delayUnits);
}

bool AnimationFrame::init(SpriteFrame* frame, float delayUnits) {
    // A delay of 0 is allowed. A negative one would put the next frame's start before this one's,
    // and the start times need to rise for a sorted search.
    if (!frame || delayUnits < 0.f) {
        logWarn("AnimationFrame::create: needs a sprite frame and a non-negative delay");
        return false;
    }
    assignRetained(m_frame, frame);
    m_delayUnits = delayUnits;
    return true;
}

AnimationFrame::~AnimationFrame() {
    safeRelease(m_frame);
}

// ---------------------------------------------------------------------------------------------
// Animation

Animation* Animation::create() {
    return createWithInit<Animation>();
}

Animation* Animation::createWithSpriteFrames(const RefVector<SpriteFrame>& frames,
                                             float delayPerUnit, unsigned loops) {
    return createWithInit<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const RefVector<SpriteFrame>& frames, float delayPerUnit, unsigned loops) {
    // Each frame gets a delay of one unit, so delayPerUnit is the seconds per frame here. Null
    // entries are dropped with a warning, and the animation can therefore have fewer frames than
    // the list, or none.
    for (SpriteFrame* frame : frames)
        addSpriteFrame(frame);
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // The null check is left to AnimationFrame's init, which logs it; the list then stays as it
    // was.
    if (AnimationFrame* animationFrame = AnimationFrame::create(frame, 1.f)) {
        m_frames.pushBack(animationFrame);
    }
}

// Unlike addSpriteFrame, this keeps the delay already stored in the frame, so frames of different
// lengths can be mixed.
void Animation::addFrame(AnimationFrame* frame) {
    if (!frame) {
        logWarn("Animation::addFrame: null frame");
        return;
    }
    m_frames.pushBack(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& picture) {
    TextureCache* cache = EngineServices::get()->getTextureCache();
    // A missing texture cache ends the same way as a picture that fails to load: a warning and no
    // new frame.
    Texture2D* texture = cache ? cache->addImage(picture) : nullptr;
    if (!texture) {
        logWarn("Animation::addSpriteFrameWithFile: cannot load '%s'", picture.c_str());
        return;
    }
    // The frame covers the full picture, measured in the texture's pixels.
    const Rect wholeTexture(0.f, 0.f, static_cast<float>(texture->getPixelsWide()),
                            static_cast<float>(texture->getPixelsHigh()));
    addSpriteFrame(SpriteFrame::create(texture, wholeTexture));
}

// The sum is in units for a single loop, so delays of 1, 2 and 1 give 4. Seconds need the delay
// per unit as a factor, and the loop count is not included.
float Animation::getTotalDelayUnits() const {
    float total = 0.f;
    for (AnimationFrame* frame : m_frames)
        total += frame->getDelayUnits();
    return total;
}

// ---------------------------------------------------------------------------------------------
// AnimationCache

AnimationCache* AnimationCache::getInstance() {
    // Never destroyed: releasing textures after the GL context is gone at exit is not safe.
    static AnimationCache* instance = new AnimationCache();
    return instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // Refusing null here lets getAnimation take a null lookup to mean that the name is absent.
    if (!animation) {
        logWarn("AnimationCache::addAnimation: null animation for '%s'", name.c_str());
        return;
    }
    m_animations.insert(name, animation);
}

// An unknown name is logged and gives null, so callers must check the result before using it.
Animation* AnimationCache::getAnimation(const std::string& name) const {
    Animation* animation = m_animations.at(name);
    if (!animation)
        logWarn("AnimationCache::getAnimation: no animation '%s'", name.c_str());
    return animation;
}

void AnimationCache::removeAnimation(const std::string& name) {
    m_animations.erase(name);
}

}  // namespace eng
