#pragma once
// The two ways the salon program plays the game once its view exists.

#include <vector>

#include "Options.h"
#include "Script.h"

namespace eng {
class GLView;
}

/// Off-screen on the virtual clock: the script's commands, or `options.frames` frames.
int playHeadless(eng::GLView* view, const Options& options,
                 const std::vector<ScriptCommand>& script);
/// In the desktop window until it closes, with F12 screenshots and `--record`.
int playWindow(eng::GLView* view, const Options& options);
