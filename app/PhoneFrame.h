#pragma once
// What the window and the browser page do when the player resizes the frame mid-game.

#include "engine/core/Types.h"

/// The bars beside or above a resized phone: a quiet dark plum grey.
constexpr eng::Color3B kPhoneMarginColour{38, 32, 40};

/// Keeps showing the phone the game started as after its frame changed size: the screen, laid
/// out once, is scaled to fit and centred, with plain bars beside or above it.
void keepPhoneInResizedFrame();
