#pragma once
// The logic data of one tool: what its row of the configuration file says the logic works on.

#include <string>

#include "engine/core/Ref.h"

namespace eng {
class Node;
}

/// A reference-counted record; each string field bears the name of the configuration column
/// that fills it.
class ToolBean : public eng::Ref {
public:
    /// An empty record: no target, empty strings.
    static ToolBean* create();
    ToolBean() = default;
    bool init() { return true; }

    /// The object the logic works on (the stage's model armature); not retained.
    eng::Node* m_Target = nullptr;
    std::string boneName;
    std::string brushPath;
    std::string targetPath;
    std::string particle;
    std::string soundLoop;
    std::string soundClick;
};
