#pragma once
// The desktop and headless stand-in for the platform's alert: a short message over the scene.

#include <string>

/// Shows `text` for a moment in a soft plum box at the centre of the visible screen over the
/// running scene (the node "alert"), then fades it out and removes it. A new alert replaces one
/// still shown. Without a running scene nothing is shown.
void showAlertToast(const std::string& text);
