// Feeds arbitrary bytes to the settings reader as the settings file, then writes the settings
// back: neither may crash or throw, whatever the file held.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/UserSettings.h"

namespace {

// One file per fuzzing process, removed when the process ends.
struct ScratchFile {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("settings_fuzz_" + std::to_string(getpid()) + ".json"))
                                 .string();
    ~ScratchFile() {
        std::error_code error;
        std::filesystem::remove(path, error);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile scratch;
    std::ofstream(scratch.path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    eng::UserSettings* settings = eng::UserSettings::getInstance();
    settings->load(scratch.path);
    settings->getBool("AllAudio", true);
    settings->getInt("AllAudio", 0);
    settings->getString("AllAudio", "");
    settings->flush();
    return 0;
}
