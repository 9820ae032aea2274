#pragma once
// The process-wide headless GL view that GL tests draw into.

#include "engine/platform/GLView.h"

namespace eng::test {

/// The 640x960 headless view, created on first use and kept for the whole test run. It is the
/// director's view and its context is current when this returns. Null (after a log line) if
/// this machine cannot make a headless context; tests then skip.
GLView* headlessView();

}  // namespace eng::test
