// Feeds arbitrary bytes to the particle description reader and, when it accepts them, to the
// embedded-picture decoder. Neither may crash, hang or leak, whatever the input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/TextureImageData.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::ParticleConfig config;
    std::string error;
    if (!eng::ParticleConfig::parse(reinterpret_cast<const char*>(data), size, config, error))
        return 0;
    if (!config.textureImageData.empty()) {
        eng::Image image;
        eng::decodeTextureImageData(config.textureImageData, image, error);
    }
    return 0;
}
