// Feeds arbitrary bytes to the headless runner's script parser: it must accept or name the
// first malformed line without crashing, and every command it accepts must carry the numbers
// and touch points its kind is played with.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Script.h"

namespace {

struct Needs {
    size_t numbers;
    size_t points;
};

Needs needsOf(CommandKind kind) {
    switch (kind) {
        case CommandKind::Wait:
        case CommandKind::Frames:
            return {1, 0};
        case CommandKind::Down:
        case CommandKind::Move:
        case CommandKind::Up:
        case CommandKind::Cancel:
        case CommandKind::Tap:
            return {0, 1};
        case CommandKind::Drag:
            return {1, 2};
        default:
            return {0, 0};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ScriptCommand> commands;
    ScriptError error;
    if (!parseScript(std::string(reinterpret_cast<const char*>(data), size), commands, error))
        return 0;
    for (const ScriptCommand& command : commands) {
        const Needs needs = needsOf(command.kind);
        if (command.numbers.size() != needs.numbers || command.points.size() != needs.points)
            std::abort();
    }
    return 0;
}
