#pragma once
// A rectangle of a texture, the unit sprites and frame animations show.

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

class Texture2D;

/// A picture inside a texture: its rectangle in pixels (rotated 90 degrees clockwise in the
/// texture when `rotated`), and, for trimmed pictures, the offset of the trimmed rectangle's
/// centre from the original picture's centre and the original size, both in points.
class SpriteFrame : public Ref {
public:
    /// The whole rectangle, untrimmed.
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels,
                                          bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    bool init(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offset,
              const Size& originalSize);

    Texture2D* getTexture() const { return m_texture; }
    /// The rectangle in points.
    Rect getRect() const;
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

    SpriteFrame() = default;

protected:
    ~SpriteFrame() override;

private:
    Texture2D* m_texture = nullptr;
    Rect m_rectInPixels;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace eng
