// Feeds arbitrary bytes to the armature export parser.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/armature/ArmatureReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::ArmatureFileData file;
    std::string error;
    eng::ArmatureReader::parse(std::string(reinterpret_cast<const char*>(data), size), file, error);
    return 0;
}
