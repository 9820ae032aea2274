#pragma once
// Parsing of armature export files.

#include <string>

#include "engine/armature/ArmatureData.h"

namespace eng {

/// Parses armature export JSON without touching files or GL.
class ArmatureReader {
public:
    /// Fills `file` from `text`; false with `error` describing the first problem, in which case
    /// `file` holds nothing.
    static bool parse(const std::string& text, ArmatureFileData& file, std::string& error);
};

}  // namespace eng
