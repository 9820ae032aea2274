/*
 * Turns each promotion call into a log line and an entry in one process-wide list, which can be
 * read back and cleared.
 */
#include "codebase/core/platform/promotion/PromotionBridge.h"

#include "engine/core/Log.h"

namespace {

std::vector<std::string>& requests() {
    static std::vector<std::string> made;
    return made;
}

void record(const char* request) {
    eng::logInfo("PromotionBridge: %s (no advertising or analytics component in this build)",
                 request);
    requests().emplace_back(request);
}

}  // namespace

void PromotionBridge::preloadAds() {
    record("preloadAds");
}

void PromotionBridge::removeBanner() {
    record("removeBanner");
}

void PromotionBridge::endPlaySession() {
    record("endPlaySession");
}

// The reference is to the live list, so later requests and `clearRequests` change what the caller
// sees.
const std::vector<std::string>& PromotionBridge::getRequests() {
    return requests();
}

void PromotionBridge::clearRequests() {
    requests().clear();
}
