#pragma once
// Checks of the runner's `expect` command against the state dump.

#include <string>

#include <nlohmann/json.hpp>

#include "Script.h"

/// The value at `path` in `state`, or null when there is none. A path is dotted keys
/// ("game.modelId"), with array indices as numbers ("nodes.children.0.name"); "node:NAME.FIELD"
/// looks FIELD up in the first node of the tree named NAME (depth first, parents before
/// children).
const nlohmann::json* findStateValue(const nlohmann::json& state, const std::string& path);

/// Whether the picture at `path` (relative to the resource root, as the dump gives it) is the one
/// `name` asks for: the same path, or its end from a folder boundary on ("tool/comb_n.png").
bool picturePathMatches(const std::string& path, const std::string& name);

/// Whether `actual OP expected` holds. Numbers compare as numbers, booleans as true / false,
/// strings as text; `contains` finds a substring, an array element or an object key. A value
/// that does not fit its operator fails and says why in `why`.
bool expectHolds(const nlohmann::json* actual, ExpectOp op, const std::string& expected,
                 std::string& why);
