#include "codebase/core/platform/systemfunction/PhotoAlbum.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "codebase/core/FileUtility.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace {

constexpr int kPhotoQuality = 90;
// Enough for any burst of saves within one millisecond; past it something else is wrong.
constexpr int kMaxNameAttempts = 100;

bool pathExists(const std::string& path) {
    struct stat existing;
    return lstat(path.c_str(), &existing) == 0;
}

// The first free name: the time-based stem, then the stem with "_1", "_2"... so that a second
// photo in the same millisecond never replaces the first.
std::string freePhotoPath(const std::string& album, const std::string& name) {
    const std::string stem = name.substr(0, name.size() - 4);  // without ".jpg"
    std::string path = album + "/" + name;
    for (int attempt = 1; pathExists(path); ++attempt) {
        if (attempt == kMaxNameAttempts)
            return "";
        path = album + "/" + stem + "_" + std::to_string(attempt) + ".jpg";
    }
    return path;
}

}  // namespace

std::string photoFileName(const eng::TimeValue& time) {
    // Unsigned arithmetic wraps without undefined behaviour; the cast back gives the signed
    // 32-bit value.
    const uint32_t milliseconds = static_cast<uint32_t>(time.seconds) * 1000u +
                                  static_cast<uint32_t>(time.microseconds / 1000);
    char name[32];
    std::snprintf(name, sizeof name, "%ld.jpg",
                  static_cast<long>(static_cast<int32_t>(milliseconds)));
    return name;
}

std::string writePhotoToAlbum(const eng::Image& image, const std::string& album) {
    if (!FileUtility::createDirectory(album.c_str())) {
        eng::logError("PhotoAlbum: cannot create the album folder %s", album.c_str());
        return "";
    }
    const std::string path = freePhotoPath(album, photoFileName(eng::Clock::now()));
    if (path.empty()) {
        eng::logError("PhotoAlbum: no free photo name in %s", album.c_str());
        return "";
    }
    eng::FileUtils::removeStaleTemporaries(path);
    if (!image.saveToFile(path, kPhotoQuality)) {
        eng::logError("PhotoAlbum: the photo %s was not saved", path.c_str());
        return "";
    }
    return path;
}
