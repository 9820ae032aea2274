// Feeds arbitrary bytes to the tool configuration reader: rows and fields, the tool records a
// stage builds its tools from, and their points and bone lists. Making the tools themselves needs
// GL and pictures, so it is left out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "codebase/component/runtimetool/tool_core/CSVParse.h"
#include "codebase/component/runtimetool/tool_core/FrameWorkHelper.h"
#include "codebase/component/runtimetool/tool_core/ToolConfig.h"
#include "engine/core/AutoreleasePool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSVParse* reader =
        CSVParse::createWithText(std::string(reinterpret_cast<const char*>(data), size));
    for (const ToolConfigRow& row : ToolConfig::readRows(*reader, "fuzz.csv")) {
        std::vector<std::string> bones;
        FrameWorkHelper::splitWithForm(row.boneName, bones);
    }
    eng::AutoreleasePool::getInstance()->drain();
    return 0;
}
