#pragma once
// Pictures the widgets draw as parts of themselves (not as children).

#include <string>

#include "engine/core/Types.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

/// Loads the picture file `path` into `slot` (retained), releasing what was there. An empty
/// path just clears the slot; a picture that cannot be loaded is logged with the widget's name
/// and leaves the slot empty. Returns true when the slot holds the new picture.
bool replacePicture(Sprite*& slot, const std::string& path, const std::string& widgetName);

/// The channel-wise product of two colours (a tint applied over another).
inline Color3B multiplyColors(const Color3B& a, const Color3B& b) {
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255)};
}

}  // namespace eng::ui
