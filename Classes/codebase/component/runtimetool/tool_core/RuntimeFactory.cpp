/*
 * Keeps creator functions by class name and calls them on request; `CreateDynamic` objects fill
 * the same shared map from their constructors.
 */
#include "codebase/component/runtimetool/tool_core/RuntimeFactory.h"

namespace {
constexpr size_t kInitialBuckets = 10;
}

RuntimeFactory::RuntimeFactory() : m_Creators(kInitialBuckets) {}

RuntimeFactory* RuntimeFactory::getInstance() {
    static RuntimeFactory* s_Instance = new RuntimeFactory();
    return s_Instance;
}

void RuntimeFactory::registRuntime(const std::string& name, RuntimeCreator creator) {
    // Null creators are dropped here, so `getRuntimeByName` can call whatever it finds without
    // another check.
    if (creator)
        m_Creators.emplace(name, creator);
}

void* RuntimeFactory::getRuntimeByName(const std::string& name) const {
    auto found = m_Creators.find(name);
    if (found == m_Creators.end())
        return nullptr;
    return found->second();
}

CreateDynamic::CreateDynamic(const std::string& name, RuntimeCreator creator) {
    RuntimeFactory::getInstance()->registRuntime(name, creator);
}
