/*
 * Joins a canvas and a brush painter into one node and chooses their pictures by path. The
 * constructor prepares the painter, init makes the canvas, and a brush and a target are then
 * chosen before strokes are passed on to the painter. Targets are kept by path, so choosing one
 * again reuses its sprite. Since the canvas draws its picture outside the child list, enter, exit
 * and cleanup are forwarded to that picture by hand.
 */
#include "codebase/component/scribble/ScribbleNode.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

using namespace eng;

namespace {

// Brush scales this close to 1 use the picture itself.
constexpr float kScaleTolerance = 0.001f;

Renderer* renderer() {
    return Director::getInstance()->getRenderer();
}

}  // namespace

ScribbleNode* ScribbleNode::create(const Size& size) {
    return createWithInit<ScribbleNode>(size);
}

// The painter starts with an empty brush sprite that already carries its program state, so later
// brush and target choices have a place for their uniforms.
ScribbleNode::ScribbleNode() : m_Scribble(std::make_unique<Scribble>(Sprite::create())) {
    m_Scribble->setBrushShader();
    m_Scribble->setBrushType(kBrushPaint);
    m_Scribble->setTargetSolid(true, 1.f);
}

ScribbleNode::~ScribbleNode() {
    safeRelease(m_Canvas);
}

bool ScribbleNode::init(const Size& size) {
    if (!Node::init())
        return false;
    m_CanvasSize = size;
    // Fractions of the size are cut off for the canvas, while m_CanvasSize keeps them for centring
    // targets.
    RenderTexture* canvas =
        RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!canvas) {
        logError("ScribbleNode: cannot make a %.0f x %.0f canvas", size.width, size.height);
        return false;
    }
    // This reference is separate from the one held through the child list and is given back in the
    // destructor.
    assignRetained(m_Canvas, canvas);
    // The canvas picture is centred on this node's origin.
    m_Canvas->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_Canvas->setPosition(Vec2());
    m_Canvas->getTexture()->setAliasTexParameters();
    addChild(m_Canvas);
    setContentSize(size);
    return true;
}

// Copies a whole picture into the canvas, bypassing brush, target and brush type. Its lower left
// corner lands on the canvas origin.
void ScribbleNode::paint(const std::string& path) {
    Sprite* picture = Sprite::create(path);
    if (!picture || !m_Canvas) {
        logWarn("ScribbleNode: picture '%s' not painted", path.c_str());
        return;
    }
    picture->setAnchorPoint(Vec2());
    picture->setPosition(Vec2());
    m_Canvas->begin();
    picture->visit(renderer(), Mat4::IDENTITY);
    m_Canvas->end();
    // Rendered at once, so the picture is in the canvas on return and later dabs go on top of it.
    renderer()->render();
}

void ScribbleNode::paint(const Vec2& point) {
    m_Scribble->paint(m_Canvas, point);
}

void ScribbleNode::paint(const Vec2& from, const Vec2& to) {
    m_Scribble->paint(m_Canvas, from, to);
}

void ScribbleNode::paint(const std::vector<Vec2>& points) {
    m_Scribble->paint(m_Canvas, points);
}

bool ScribbleNode::useBrush(const std::string& path, BrushType type, float scale) {
    logDebug("Warning: Dot use this function frequently");
    if (path.empty())
        return false;
    // A scaled brush is drawn anew on each call, whereas an unscaled one comes from the texture
    // cache.
    Texture2D* texture = std::abs(scale - 1.f) > kScaleTolerance
                             ? scaledBrushTexture(path, scale)
                             : Director::getInstance()->getTextureCache()->addImage(path);
    ENG_ASSERT(texture, "brush is null");
    if (texture)
        m_Scribble->setBrush(texture);
    // Comes last because setBrush has just applied the blending of the previous type.
    m_Scribble->setBrushType(type);
    return true;
}

Texture2D* ScribbleNode::scaledBrushTexture(const std::string& path, float scale) const {
    Sprite* picture = Sprite::create(path);
    if (!picture)
        return nullptr;
    const Size size = picture->getContentSize();
    // A 64 x 32 picture at scale 0.5 gets a 32 x 16 canvas and is centred at (16, 8), which fills
    // it exactly.
    RenderTexture* copy = RenderTexture::create(static_cast<int>(size.width * scale),
                                                static_cast<int>(size.height * scale), true);
    if (!copy)
        return nullptr;
    picture->setScale(scale);
    picture->setPosition(Vec2(size.width * scale / 2, size.height * scale / 2));
    // A canvas stores its bottom row first; drawing the picture flipped stores it top row
    // first, as a picture file's texture is, so the brush shape stays upright.
    picture->setFlippedY(true);
    copy->beginWithClear(0, 0, 0, 0);
    picture->visit(renderer(), Mat4::IDENTITY);
    copy->end();
    // The copy has to be drawn before its texture is handed out as a brush.
    renderer()->render();
    copy->getTexture()->setAliasTexParameters();
    return copy->getTexture();
}

bool ScribbleNode::useBrush(BrushType type) {
    m_Scribble->setBrushType(type);
    return true;
}

bool ScribbleNode::addTarget(const std::string& path, const Vec2& position) {
    // A known path keeps its sprite and its present position; the position passed in is ignored
    // here.
    if (m_Targets.at(path))
        return true;
    Sprite* target = Sprite::create(path);
    if (!target) {
        logWarn("ScribbleNode: target picture '%s' is missing", path.c_str());
        return false;
    }
    target->setPosition(position);
    m_Targets.insert(path, target);
    return true;
}

bool ScribbleNode::addTarget(const std::string& path) {
    // Positions mean the target's centre, so half the canvas size centres it.
    return addTarget(path, Vec2(m_CanvasSize.width / 2, m_CanvasSize.height / 2));
}

bool ScribbleNode::useTarget(const std::string& path, const Vec2& position) {
    if (!addTarget(path, position))
        return false;
    // Passes the position again because addTarget leaves an already known target where it was.
    return useTarget(m_Targets.at(path), position);
}

bool ScribbleNode::useTarget(const std::string& path) {
    if (!addTarget(path))
        return false;
    // Without a position, a known target stays where it was last placed.
    return useTarget(m_Targets.at(path));
}

bool ScribbleNode::useTarget(Sprite* sprite, const Vec2& position) {
    if (sprite)
        sprite->setPosition(position);
    return useTarget(sprite);
}

bool ScribbleNode::useTarget(Sprite* sprite) {
    m_Scribble->setTarget(sprite);
    return true;
}

// Besides clearing the pixels, this undoes any fade or tint left on the picture, which would
// otherwise hide or darken new dabs.
bool ScribbleNode::resetCanvas() {
    if (!m_Canvas)
        return false;
    m_Canvas->getSprite()->setOpacity(255);
    m_Canvas->getSprite()->setColor(Color3B::WHITE);
    m_Canvas->clear(0, 0, 0, 0);
    return true;
}

bool ScribbleNode::setBrushSolid(bool solid, float rate) {
    m_Scribble->setTargetSolid(solid, rate);
    return true;
}

void ScribbleNode::setBrushAlphaTestValue(float value) {
    m_Scribble->setBrushAlphaTestValue(value);
}

// Call this before useBrush, which chooses the blending from the flag.
void ScribbleNode::setAntiAliasingBrush(bool on) {
    m_Scribble->setAntiAliasingBrush(on);
}

void ScribbleNode::antiAliasing() {
    Scribble::antiAliasing(m_Canvas);
}

// The picture is not a child, so the base class does not reach it; without this call, actions run
// on the picture would not play.
void ScribbleNode::onEnter() {
    Node::onEnter();
    if (m_Canvas)
        m_Canvas->getSprite()->onEnter();
}

// Mirrors onEnter in reverse: the picture leaves before the node.
void ScribbleNode::onExit() {
    if (m_Canvas)
        m_Canvas->getSprite()->onExit();
    Node::onExit();
}

// Actions on the picture can hold a reference to this node through their callbacks, so they need
// to be dropped here as well.
void ScribbleNode::cleanup() {
    if (m_Canvas)
        m_Canvas->getSprite()->cleanup();
    Node::cleanup();
}
