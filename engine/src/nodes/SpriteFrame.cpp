/*
 * Keeps a retained texture together with the pixel rectangle of one picture in it, the picture's
 * rotation, offset and untrimmed size. The rectangle is stored in pixels, and getRect() hands it
 * out in points by dividing by the content scale factor at each call.
 */
#include "engine/nodes/SpriteFrame.h"

#include "engine/core/EngineServices.h"
#include "engine/render/Texture2D.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels) {
    const float scale = EngineServices::get()->getContentScaleFactor();
    // The rectangle stays in pixels but the original size is in points: at a scale of 2, 100x60
    // pixels give a size of 50x30.
    return createWithInit<SpriteFrame>(texture, rectInPixels, false, Vec2(),
                                       rectInPixels.size * (1.f / scale));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels,
                                            bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    return createWithInit<SpriteFrame>(texture, rectInPixels, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                       const Vec2& offset, const Size& originalSize) {
    if (!texture)
        return false;
    assignRetained(m_texture, texture);
    m_rectInPixels = rectInPixels;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    safeRelease(m_texture);
}

Rect SpriteFrame::getRect() const {
    const float scale = EngineServices::get()->getContentScaleFactor();
    return {m_rectInPixels.origin / scale, m_rectInPixels.size * (1.f / scale)};
}

}  // namespace eng
