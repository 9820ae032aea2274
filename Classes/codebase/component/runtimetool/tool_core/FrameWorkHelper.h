#pragma once
// Small text helpers of the tool framework.

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace FrameWorkHelper {

/// Appends to `list` the pieces of `text` between occurrences of `separator`, the piece after
/// the last one included. An empty separator appends the whole text.
void split(const std::string& text, const std::string& separator, std::vector<std::string>& list);

/// Splits the text between the first "{" and the first "}" at every ",". Answers false, leaving
/// `list` untouched, when a brace is missing, the braces are in the wrong order, or the text
/// between them is empty or holds another brace. Empty items stay in the list.
bool splitWithForm(const std::string& text, std::vector<std::string>& list);

/// Reads a point written as "{x,y}": exactly two non-empty parts, each read as its leading
/// decimal number (0 when none). Anything else sets `ok` false (when given) and gives (0, 0).
eng::Vec2 pointFromString(const std::string& text, bool* ok = nullptr);

}  // namespace FrameWorkHelper
