#pragma once
// The headless runner's script language: one command a line, '#' starts a comment.

#include <string>
#include <vector>

enum class CommandKind {
    Wait,        // wait S: advance S seconds of game time
    Frames,      // frames N
    Down,        // down POINT: X Y (frame pixels, origin top-left) or @NODE[:DX:DY]
    Move,        // move X Y
    Up,          // up X Y
    Cancel,      // cancel X Y
    Tap,         // tap POINT: down, one frame, up
    Drag,        // drag POINT POINT S
    KeyBack,     // key back: press and release
    Background,  // background
    Foreground,  // foreground
    Shot,        // shot NAME: NAME.png of the frame
    Dump,        // dump NAME: NAME.json of the state
    Expect,      // expect PATH OP VALUE
    Setting,     // setting KEY true|false: stores a user setting
};

enum class ExpectOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

/// Where a touch goes: a frame pixel, or the centre of a node's box on screen moved by an offset.
struct ScriptPoint {
    /// The frame pixel, or with `node` the offset in screen points (x rightwards, y downwards).
    double x = 0, y = 0;
    /// The name of the node (the first shown one, parents before children); empty for a pixel.
    std::string node;
};

struct ScriptCommand {
    CommandKind kind = CommandKind::Frames;
    int line = 0;
    /// Seconds or the frame count.
    std::vector<double> numbers;
    /// The touch points of down, move, up, cancel, tap and drag.
    std::vector<ScriptPoint> points;
    /// The shot or dump name, the setting key, or the expect path.
    std::string name;
    ExpectOp op = ExpectOp::Equal;
    /// The expect value (the rest of the line) or the setting value.
    std::string value;
    /// The line as written, for messages.
    std::string source;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

/// Parses a whole script. On the first malformed line returns false with its number and why.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, ScriptError& error);
/// Reads the script file at the absolute `path` and parses it. False with one line naming the
/// file in `problem` when it is no readable file or a line is malformed ("PATH:LINE: why").
bool readScriptFile(const std::string& path, std::vector<ScriptCommand>& commands,
                    std::string& problem);
