// Feeds arbitrary bytes to the picture decoders (PNG and JPEG, chosen by signature): they must
// decode or refuse with a log line, without crashing, hanging or allocating past the texture
// limit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Image image;
    if (!image.initWithData(data, size))
        return 0;
    const uint64_t pixels = static_cast<uint64_t>(image.getWidth()) * image.getHeight();
    if (pixels > eng::Image::MAX_DECODED_PIXELS || image.getDataLen() != pixels * 4)
        std::abort();
    return 0;
}
