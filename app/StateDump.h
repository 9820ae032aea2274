#pragma once
// The state of a running game as JSON, for the runner's `dump` and `expect` commands.

#include <deque>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class GLView;
class Node;
class Sprite;
}  // namespace eng

/// What the runner knows beyond the game itself.
struct RunState {
    unsigned frame = 0;
    /// Game seconds since the start of the run.
    double time = 0;
    std::string albumDir;
    const std::deque<std::string>* logLines = nullptr;
    /// The view whose last frame `screen` describes; null leaves the section out.
    eng::GLView* view = nullptr;
    /// Effects the game asked for since the last dump.
    std::vector<std::string> effects;
};

/// Every section: frame, time, scene, game, audio, system, settings, screen, nodes, armatures,
/// memory and log.
nlohmann::json dumpState(const RunState& run);

/// The class name of the running scene's main layer ("LoadingScene" while loading).
std::string mainLayerClass();
/// `value` as JSON text, `indent` spaces a level (-1: one line). Names and log lines come from
/// files and folders and may hold bytes that are not UTF-8; each such sequence is written as
/// U+FFFD.
std::string stateText(const nlohmann::json& value, int indent = -1);
/// One node and its subtree.
nlohmann::json dumpNode(const eng::Node* node);
/// The path of the picture `sprite` shows, relative to the resource root or to the overlay it
/// was found in ("content/spa/tool/comb_n.png"); the key of a picture made in memory as it is;
/// empty without a picture.
std::string texturePath(const eng::Sprite* sprite);
/// The readable name of a class ("eng::Sprite", "EnterScene").
std::string className(const std::type_info& type);
