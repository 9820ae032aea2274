#pragma once
// Starting a run in the photo scene with a given model, so that a script can check that scene
// without first playing the scenes leading to it.

#include <string>

/// `modelArgument` is "EXPORT:ARMATURE": an armature export file (looked up like any resource) and
/// the name of an armature in it. Registers the export, puts a new armature of that name at the
/// centre of the design area into the game state and replaces the running scene with the
/// photo scene. False (logged) when the export or the armature cannot be had.
bool startInPhotoScene(const std::string& modelArgument);
