// Feeds arbitrary bytes to the UI layout parser: it must refuse or accept without crashing.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ui/LayoutDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::ui::parseLayout(text, "fuzz.json");
    return 0;
}
