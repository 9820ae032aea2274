#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureCoverage.h"

namespace eng {

namespace {

// Clipping ends the batch, so a sprite clips only when that saves at least this many pixels.
constexpr float kLeastClippedPixels = 64.f * 64.f;
// Sprites smaller than this on the target are drawn in one piece, keeping their batch.
constexpr float kLeastPatchedPixels = 128.f * 128.f;
// Target pixels per texture pixel below which cell edges could round past a cell's reach.
constexpr float kLeastPatchedScale = 0.5f;
// Texture pixels kept round the visible ones: linear filtering mixes in the next pixel, and one
// more allows for the rasteriser's rounding.
constexpr float kFilterReach = 2.f;

// Whole pixels holding `r`.
Rect outwardToPixels(const Rect& r) {
    const float left = std::floor(r.minX()), bottom = std::floor(r.minY());
    return Rect(left, bottom, std::ceil(r.maxX()) - left, std::ceil(r.maxY()) - bottom);
}

bool isAffine(const Mat4& m) {
    return m.m[3] == 0.f && m.m[7] == 0.f && m.m[11] == 0.f && m.m[15] == 1.f;
}

}  // namespace

Sprite* Sprite::create() {
    return createWithInit<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    auto* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->initWithFile(filename));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture)
        return nullptr;
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->initWithSpriteFrame(frame));
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = EngineServices::get()->getTextureCache()->addImage(filename);
    if (!texture)
        return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !Sprite::init())
        return false;
    assignRetained(m_texture, texture);
    updateBlendFunc();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Sprite::init())
        return false;
    setSpriteFrame(frame);
    return m_texture != nullptr;
}

Sprite::~Sprite() {
    safeRelease(m_texture);
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture)
        return;
    assignRetained(m_texture, texture);
    updateBlendFunc();
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(EngineServices::get()->getTextureCache()->addImage(filename));
}

void Sprite::updateBlendFunc() {
    if (!m_texture)
        return;
    m_blendFunc = m_texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                     : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    setTextureRect(rect, rotated, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    m_rect = rect;
    setTextureCoords(rect);
    updateQuadPositions();
    updateColor();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    m_unflippedOffset = frame->getOffset();
    if (frame->getTexture() != m_texture) {
        assignRetained(m_texture, frame->getTexture());
        updateBlendFunc();
    }
    m_rectRotated = frame->isRotated();
    const Rect rect = frame->getRect();
    setContentSize(frame->getOriginalSize());
    m_rect = rect;
    setTextureCoords(rect);
    updateQuadPositions();
    updateColor();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!m_texture)
        return nullptr;
    const float scale = EngineServices::get()->getContentScaleFactor();
    return SpriteFrame::createWithTexture(m_texture,
                                          Rect(m_rect.origin * scale, m_rect.size * scale),
                                          m_rectRotated, m_unflippedOffset, getContentSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame)
        return false;
    return frame->getTexture() == m_texture && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated;
}

void Sprite::setFlippedX(bool flipped) {
    if (m_flippedX == flipped)
        return;
    m_flippedX = flipped;
    setTextureCoords(m_rect);
    updateQuadPositions();
}

void Sprite::setFlippedY(bool flipped) {
    if (m_flippedY == flipped)
        return;
    m_flippedY = flipped;
    setTextureCoords(m_rect);
    updateQuadPositions();
}

void Sprite::setTextureCoords(const Rect& rectInPoints) {
    if (!m_texture)
        return;
    const float scale = EngineServices::get()->getContentScaleFactor();
    const float textureWidth = static_cast<float>(m_texture->getPixelsWide());
    const float textureHeight = static_cast<float>(m_texture->getPixelsHigh());
    // The rectangle's extent in the texture; a rotated picture lies on its side.
    const float w = (m_rectRotated ? rectInPoints.size.height : rectInPoints.size.width) * scale;
    const float h = (m_rectRotated ? rectInPoints.size.width : rectInPoints.size.height) * scale;
    const float left = rectInPoints.origin.x * scale / textureWidth;
    const float right = left + w / textureWidth;
    const float top = rectInPoints.origin.y * scale / textureHeight;  // row 0 is the image top
    const float bottom = top + h / textureHeight;

    // Texture coordinates of the picture's corners. A rotated picture is stored turned 90
    // degrees clockwise, so its top-left corner lies at the texture rectangle's top right.
    struct UV {
        float u, v;
    };
    UV tl{left, top}, tr{right, top}, bl{left, bottom}, br{right, bottom};
    if (m_rectRotated) {
        tl = {right, top};
        tr = {right, bottom};
        bl = {left, top};
        br = {left, bottom};
    }
    if (m_flippedX) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (m_flippedY) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    m_quad.tl.u = tl.u, m_quad.tl.v = tl.v;
    m_quad.tr.u = tr.u, m_quad.tr.v = tr.v;
    m_quad.bl.u = bl.u, m_quad.bl.v = bl.v;
    m_quad.br.u = br.u, m_quad.br.v = br.v;
}

void Sprite::updateQuadPositions() {
    // A trimmed picture sits at its offset from the centre of the untrimmed size.
    Vec2 offset = m_unflippedOffset;
    if (m_flippedX)
        offset.x = -offset.x;
    if (m_flippedY)
        offset.y = -offset.y;
    const Size size = getContentSize();
    const float x1 = (size.width - m_rect.size.width) / 2 + offset.x;
    const float y1 = (size.height - m_rect.size.height) / 2 + offset.y;
    const float x2 = x1 + m_rect.size.width;
    const float y2 = y1 + m_rect.size.height;
    m_quad.bl.x = x1, m_quad.bl.y = y1;
    m_quad.br.x = x2, m_quad.br.y = y1;
    m_quad.tl.x = x1, m_quad.tl.y = y2;
    m_quad.tr.x = x2, m_quad.tr.y = y2;
}

void Sprite::updateColor() {
    const Color3B color = getDisplayedColor();
    const uint8_t alpha = getDisplayedOpacity();
    const bool premultiplied = !m_texture || m_texture->hasPremultipliedAlpha();
    uint8_t r = color.r, g = color.g, b = color.b;
    if (premultiplied) {
        r = static_cast<uint8_t>(r * alpha / 255);
        g = static_cast<uint8_t>(g * alpha / 255);
        b = static_cast<uint8_t>(b * alpha / 255);
    }
    for (Vertex* v : {&m_quad.bl, &m_quad.br, &m_quad.tl, &m_quad.tr}) {
        v->r = r, v->g = g, v->b = b, v->a = alpha;
    }
}

void Sprite::draw(Renderer* renderer, const Mat4& transform) {
    if (!m_texture)
        return;
    Quad quad = m_quad;
    for (Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        const Vec4 p = transform.transform(v->x, v->y);
        v->x = p.x, v->y = p.y, v->z = p.z, v->w = p.w;
    }
    const RenderTarget& target = renderer->getQueuedTarget();
    if (!renderer->doesVisibilityWork() || !mayLeaveOutClearTexels(transform, target)) {
        renderer->addQuads(m_texture, getProgramState(), m_blendFunc, &quad, 1);
        return;
    }
    FramePlacement placement;
    if (placeOnPixelGrid(transform, target, placement)) {
        drawPatches(renderer, quad, placement);
        return;
    }
    Rect clip;
    switch (coverage(transform, target, clip)) {
        case Coverage::Nothing:
            return;
        case Coverage::Whole:
            renderer->addQuads(m_texture, getProgramState(), m_blendFunc, &quad, 1);
            return;
        case Coverage::Clipped:
            renderer->pushClipRect(clip);
            renderer->addQuads(m_texture, getProgramState(), m_blendFunc, &quad, 1);
            renderer->popClipRect();
            return;
    }
}

// Pixels of the quad whose texture coordinates lie away from every visible texture pixel get
// a clear source from the default program, which the blend keeps the target through; leaving
// them out changes no pixel. Rotated frames, frames reaching beyond the texture and
// non-affine transforms are drawn whole.
bool Sprite::mayLeaveOutClearTexels(const Mat4& transform, const RenderTarget& target) const {
    if (getProgramState() || m_rectRotated || !clearSourceKeepsTarget(m_blendFunc) ||
        !isAffine(transform) || !isAffine(target.projection))
        return false;
    const Rect texture(Vec2(), m_texture->getContentSizeInPixels());
    return frameInPixels().intersection(texture) == frameInPixels();
}

Rect Sprite::frameInPixels() const {
    const float scale = EngineServices::get()->getContentScaleFactor();
    return Rect(m_rect.origin * scale, m_rect.size * scale);
}

Sprite::Coverage Sprite::coverage(const Mat4& transform, const RenderTarget& target,
                                  Rect& clip) const {
    const Rect frame = frameInPixels();
    const Rect& visible = m_texture->getVisibleRectInPixels();
    if (visible.area() == 0.f)
        return Coverage::Nothing;
    const Rect reach(visible.origin.x - kFilterReach, visible.origin.y - kFilterReach,
                     visible.size.width + 2 * kFilterReach, visible.size.height + 2 * kFilterReach);
    const Rect kept = frame.intersection(reach);
    if (kept.area() == 0.f)
        return Coverage::Nothing;
    if (kept == frame)
        return Coverage::Whole;
    const Rect whole = pixelBoundsOf(quadRect(), transform, target);
    clip = outwardToPixels(pixelBoundsOf(framePixelsToNode(frame, kept), transform, target));
    return whole.area() - clip.area() >= kLeastClippedPixels ? Coverage::Clipped : Coverage::Whole;
}

Rect Sprite::quadRect() const {
    return Rect(m_quad.bl.x, m_quad.bl.y, m_quad.tr.x - m_quad.bl.x, m_quad.tr.y - m_quad.bl.y);
}

float Sprite::AxisPlacement::edge(float texel) const {
    const float pixel = scale * texel + offset;
    if (texel != frameFirst && texel != frameLast)
        return std::round(pixel);
    const float otherEnd = scale * (texel == frameFirst ? frameLast : frameFirst) + offset;
    return pixel < otherEnd ? std::floor(pixel) : std::ceil(pixel);
}

// The frame's texture pixels land on the target's pixels by a scale and an offset per axis
// when the sprite is neither turned nor skewed. Patches only pay for a large quad, and their
// edges round to the pixel grid, which the cells' reach allows for down to half the texture's
// scale.
bool Sprite::placeOnPixelGrid(const Mat4& transform, const RenderTarget& target,
                              FramePlacement& placement) const {
    const Mat4 toClipSpace = target.projection * transform;
    if (toClipSpace.m[1] != 0.f || toClipSpace.m[4] != 0.f)
        return false;
    if (pixelBoundsOf(quadRect(), transform, target).area() < kLeastPatchedPixels)
        return false;
    const Rect frame = frameInPixels();
    const float x1 = m_quad.bl.x, x2 = m_quad.tr.x, y1 = m_quad.bl.y, y2 = m_quad.tr.y;
    // Node coordinates of the frame's first and last texture column and row; rows run down.
    const float firstX = m_flippedX ? x2 : x1, lastX = m_flippedX ? x1 : x2;
    const float firstY = m_flippedY ? y1 : y2, lastY = m_flippedY ? y2 : y1;
    const auto pixelX = [&](float x) {
        const float ndc = toClipSpace.m[0] * x + toClipSpace.m[12];
        return target.viewportX + (ndc + 1.f) * 0.5f * target.viewportWidth;
    };
    const auto pixelY = [&](float y) {
        const float ndc = toClipSpace.m[5] * y + toClipSpace.m[13];
        return target.viewportY + (ndc + 1.f) * 0.5f * target.viewportHeight;
    };
    const auto place = [](AxisPlacement& axis, float first, float last, float from, float to) {
        axis.scale = (to - from) / (last - first);
        axis.offset = from - axis.scale * first;
        axis.frameFirst = first;
        axis.frameLast = last;
        return std::abs(axis.scale) >= kLeastPatchedScale;
    };
    return place(placement.x, frame.minX(), frame.maxX(), pixelX(firstX), pixelX(lastX)) &&
           place(placement.y, frame.minY(), frame.maxY(), pixelY(firstY), pixelY(lastY));
}

// Patches are disjoint and cover every pixel whose sample reads a visible texel, so the quad's
// parts in the patches (`QuadClipper`) give the picture the whole quad gives. Where every
// sample is opaque at full opacity, a normal blend gives the source itself, so blending is
// left off there: cheaper, and it lets the renderer leave out whatever lies under it. The
// parts are disjoint too, so the opaque ones go first, all in one batch, then the others.
void Sprite::drawPatches(Renderer* renderer, const Quad& quad,
                         const FramePlacement& placement) const {
    const FramePatches& frame = framePatches();
    // Patches are drawn only with the default program (`mayLeaveOutClearTexels`).
    const bool opaqueReplaces = quad.bl.a == 255 && opaqueSourceReplacesTarget(m_blendFunc);
    const QuadClipper clipper(quad, renderer->getQueuedTarget());
    if (!clipper.isUpright()) {
        renderer->addQuads(m_texture, nullptr, m_blendFunc, &quad, 1);
        return;
    }
    std::vector<Quad> opaqueParts;
    std::vector<std::pair<Quad, size_t>> blendedParts;  // with the patch's index
    for (size_t i = 0; i < frame.patches.size(); ++i) {
        const TextureCoverage::Patch& patch = frame.patches[i];
        Quad part;
        if (!clipper.clip(placement.pixelsOf(patch.texels), part))
            continue;
        if (opaqueReplaces && patch.opaque)
            opaqueParts.push_back(part);
        else
            blendedParts.emplace_back(part, i);
    }
    renderer->addQuads(m_texture, nullptr, BlendFunc::DISABLE, opaqueParts.data(),
                       opaqueParts.size());
    std::vector<Rect> replaced;
    for (const auto& [part, patch] : blendedParts) {
        if (!opaqueReplaces) {
            renderer->addQuads(m_texture, nullptr, m_blendFunc, &part, 1);
            continue;
        }
        // Blended, the patch's opaque cells still give the source alone.
        replaced.clear();
        for (const Rect& opaque : frame.opaqueTexels[patch])
            replaced.push_back(placement.pixelsOf(opaque));
        renderer->addReplacingQuad(m_texture, m_blendFunc, part, replaced);
    }
}

const Sprite::FramePatches& Sprite::framePatches() const {
    const TextureCoverage& coverage = m_texture->getCoverage();
    const Rect frame = frameInPixels();
    if (m_framePatches.coverageVersion == coverage.getVersion() && m_framePatches.frame == frame)
        return m_framePatches;
    m_framePatches.coverageVersion = coverage.getVersion();
    m_framePatches.frame = frame;
    coverage.getPatches(frame, m_framePatches.patches);
    m_framePatches.opaqueTexels.resize(m_framePatches.patches.size());
    for (size_t i = 0; i < m_framePatches.patches.size(); ++i)
        coverage.getOpaqueRects(m_framePatches.patches[i].texels, m_framePatches.opaqueTexels[i]);
    return m_framePatches;
}

Rect Sprite::FramePlacement::pixelsOf(const Rect& texels) const {
    const float left = x.edge(texels.minX()), right = x.edge(texels.maxX());
    const float top = y.edge(texels.minY()), bottom = y.edge(texels.maxY());
    return Rect(std::min(left, right), std::min(top, bottom), std::abs(right - left),
                std::abs(bottom - top));
}

Rect Sprite::framePixelsToNode(const Rect& frame, const Rect& texels) const {
    // The quad spans the frame; texture rows run downwards from the quad's top edge, and a
    // flipped sprite shows the frame mirrored.
    const float x1 = m_quad.bl.x, x2 = m_quad.tr.x, y1 = m_quad.bl.y, y2 = m_quad.tr.y;
    auto nodeX = [&](float px) {
        const float f = (px - frame.minX()) / frame.size.width;
        return m_flippedX ? x2 - f * (x2 - x1) : x1 + f * (x2 - x1);
    };
    auto nodeY = [&](float py) {
        const float f = (py - frame.minY()) / frame.size.height;
        return m_flippedY ? y1 + f * (y2 - y1) : y2 - f * (y2 - y1);
    };
    const float ax = nodeX(texels.minX()), bx = nodeX(texels.maxX());
    const float ay = nodeY(texels.minY()), by = nodeY(texels.maxY());
    return Rect(std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay));
}

}  // namespace eng
