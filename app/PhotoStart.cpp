/*
 * Loads the requested model at once but changes the scene later: startInPhotoScene hands the
 * armature to GameData and leaves a callback with the scheduler, which waits out a running
 * transition and then brings in ShareScene. A true result therefore means the change is scheduled,
 * and the director must keep stepping for it to happen.
 */
#include "PhotoStart.h"

#include "GameData.h"
#include "codebase/core/AdapterScreen.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/nodes/Transition.h"
#include "scenes/ShareScene.h"

using namespace eng;

namespace {
// Key and target address together identify the callback, so schedule and unschedule must pass the
// same pair.
constexpr char kStartKey[] = "startInPhotoScene";
// The scheduler target of the one-shot start.
int s_StartTarget;
}  // namespace

bool startInPhotoScene(const std::string& modelArgument) {
    // The last colon splits: "a:b:Girl" gives export "a:b" and armature "Girl". A missing, leading
    // or trailing colon is refused.
    const size_t colon = modelArgument.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == modelArgument.size()) {
        logError("salon: --photo-model wants EXPORT:ARMATURE, not %s", modelArgument.c_str());
        return false;
    }
    const std::string exportFile = modelArgument.substr(0, colon);
    const std::string name = modelArgument.substr(colon + 1);
    if (!ArmatureDataManager::getInstance()->addArmatureFileInfo(exportFile))
        return false;
    Armature* model = Armature::create(name);
    if (!model)
        return false;
    const Size& design = AdapterScreen::getInstance()->m_DesignSize;
    _G_SetPositon(model, design.width / 2, design.height / 2, kBorderNone, kBorderNone);
    GameData::getInstance()->setGameArmature(model);
    // The splash comes in through a cross-fade; the photo scene takes over once it has ended
    // (a replaced transition would leave the new scene off stage).
    Director::getInstance()->getScheduler()->schedule(
        [](float) {
            Director* director = Director::getInstance();
            if (dynamic_cast<TransitionScene*>(director->getRunningScene()))
                return;
            // The callback repeats forever, so without this it would replace the scene again on
            // later steps.
            director->getScheduler()->unschedule(kStartKey, &s_StartTarget);
            director->replaceScene(ShareScene::scene());
        },
        &s_StartTarget, kStartKey, 0.f, Scheduler::REPEAT_FOREVER, 0.f, false);
    return true;
}
