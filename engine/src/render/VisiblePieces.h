#pragma once
// What is left of a drawing's pixel box once later drawing overwrites parts of it, as pieces
// worth a draw call each.

#include <vector>

#include "engine/core/Types.h"

namespace eng {

/// A draw call costs about as much as filling this many pixels: overwriting drawing smaller
/// than this is not cut out, and a cut must leave out more pixels than its extra draws cost.
constexpr float kPixelsPerDraw = 32.f * 32.f;

/// Adds to `pieces` disjoint rectangles that together hold every pixel of `from` outside
/// `cuts` (and maybe some inside them), and returns true, when drawing those pieces costs less
/// than drawing `from` once; returns false, adding nothing, otherwise. No pieces and true mean
/// the cuts cover all of `from`. Rectangles are in pixels.
bool visiblePieces(const Rect& from, const std::vector<Rect>& cuts, std::vector<Rect>& pieces);

}  // namespace eng
