#pragma once
// Writing photos into an album folder, shared by every system-functions implementation.

#include <string>

#include "engine/core/Clock.h"

namespace eng {
class Image;
}

/// The file name of a photo taken at `time`: the milliseconds (seconds x 1000 + microseconds /
/// 1000) wrapped to a signed 32-bit number, as "%ld.jpg"; the name may be negative.
std::string photoFileName(const eng::TimeValue& time);

/// Creates the folder `album` (its parent must exist) and writes `image` into it as an RGB JPEG
/// named by `photoFileName` for the current time, with "_1", "_2"... added when that name is
/// taken. The file is written beside its final name, synced, closed and then renamed into place.
/// The first save into an album in a process removes the temporaries that saves cut short by a
/// killed process left there.
/// Returns the final path, or "" after a log line when no complete file was saved; a failure
/// leaves no file behind.
std::string writePhotoToAlbum(const eng::Image& image, const std::string& album);
