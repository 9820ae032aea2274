// Feeds arbitrary bytes to the atlas description parser.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/nodes/AtlasReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::AtlasData atlas;
    std::string error;
    eng::AtlasReader::parse(std::string(reinterpret_cast<const char*>(data), size), atlas, error);
    return 0;
}
