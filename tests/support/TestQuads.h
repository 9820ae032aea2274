#pragma once
// Quads made up for tests that queue drawing on the renderer directly.

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"

namespace eng::test {

/// An axis-aligned quad over `r` (in the target's points) of one premultiplied colour, its
/// texture coordinates spanning the whole texture.
Quad solidQuad(const Rect& r, const Color4B& color);

}  // namespace eng::test
