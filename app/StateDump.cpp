/*
 * Turns the running game into one JSON object and that object into text. dumpState builds it
 * section by section: each helper reads the engine's and the game's shared objects, or what the
 * caller passes in RunState, and returns a JSON value. shownScene decides which scene counts as
 * current, so the scene name and the transition flag agree. The node and armature sections walk
 * the tree from the running scene down and share texturePath and className, so a picture or class
 * reads the same in both.
 */
#include "StateDump.h"

#include <cxxabi.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_set>

#include "GameData.h"
#include "codebase/core/AudioUtil.h"
#include "codebase/core/LoadingScene.h"
#include "codebase/core/platform/promotion/PromotionBridge.h"
#include "codebase/core/platform/systemfunction/desktop/DesktopSystemFunction.h"
#include "engine/actions/ActionManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Mat4.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/Transition.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "framework/layer_base/CFLayer.h"

using nlohmann::json;
using namespace eng;

namespace {

// Counting stops here: enough to tell a blank frame from a drawn one.
constexpr size_t kMaxCountedColors = 4096;

// Keeps three decimals, so float noise does not show up in the dump: 0.12345 becomes 123.45, then
// 123, then 0.123.
double rounded(double value) {
    return std::round(value * 1000) / 1000;
}

json point(const Vec2& p) {
    return json::array({rounded(p.x), rounded(p.y)});
}

// Written as [x, y, width, height]. The box starts as the content size at the node's own origin
// and then goes through its world transform, so bounds of different nodes can be compared
// directly.
json worldBounds(const Node* node) {
    const Size& size = node->getContentSize();
    const Rect box =
        transformRect(Rect(0, 0, size.width, size.height), node->getNodeToWorldTransform());
    return json::array({rounded(box.origin.x), rounded(box.origin.y), rounded(box.size.width),
                        rounded(box.size.height)});
}

// While a transition runs, the director's running scene is the transition itself, so the incoming
// scene is returned in its place. Without a running scene the cast gives null, the flag is false
// and the result is null, which callers must check.
Scene* shownScene(bool& inTransition) {
    Scene* running = Director::getInstance()->getRunningScene();
    auto* transition = dynamic_cast<TransitionScene*>(running);
    inTransition = transition != nullptr;
    return transition ? transition->getInScene() : running;
}

json dumpScene() {
    bool inTransition = false;
    // Called for the flag alone; mainLayerClass resolves the scene again for its name.
    shownScene(inTransition);
    return {{"scene", mainLayerClass()},
            {"transition", inTransition},
            {"sceneStackDepth", Director::getInstance()->getSceneStackSize()}};
}

// The sprite, render target and armature are reported only as present or not, and the make-up
// bones only by their keys.
json dumpGame() {
    GameData* game = GameData::getInstance();
    return {{"modelId", game->getModelId()},
            {"eyeId", game->getEyeId()},
            {"hairId", game->getHairId()},
            {"earringId", game->getEarringId()},
            {"necklaceId", game->getNecklaceId()},
            {"headwearId", game->getHeadwearId()},
            {"makeUpSprite", game->getMakeUpSprite() != nullptr},
            {"makeUpRender", game->getMakeUpRender() != nullptr},
            {"gameArmature", game->getGameArmature() != nullptr},
            {"makeUpBones", game->getMakeUpBones().keys()}};
}

json dumpAudio(const RunState& run) {
    AudioUtil* audio = AudioUtil::getInstance();
    return {{"music", audio->getBgMusicPath()},
            {"playing", AudioEngine::getInstance()->isBackgroundMusicPlaying()},
            {"allAudio", audio->isAllAudioOn()},
            {"bgMusic", audio->isBgMusicOn()},
            {"effectMusic", audio->isEffectMusicOn()},
            {"effects", run.effects}};
}

json dumpSystem(const RunState& run) {
    json album = json::array();
    std::error_code error;
    // An empty folder name or a missing folder leaves the album an empty array. The checks take an
    // error code, so a folder that is not there yet does not throw.
    if (!run.albumDir.empty() && std::filesystem::is_directory(run.albumDir, error)) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(run.albumDir, error)) {
            if (entry.is_regular_file(error))
                album.push_back(
                    std::filesystem::relative(entry.path(), run.albumDir, error).string());
        }
        // Directory iteration has no defined order; sorting keeps an index into the album the same
        // from one dump to the next.
        std::sort(album.begin(), album.end());
    }
    DesktopSystemFunction* system = DesktopSystemFunction::getInstance();
    return {{"album", album},
            {"alerts", system->getAlerts()},
            {"indexedPhotos", system->getIndexedPhotos()},
            {"moreGames", system->getMoreGameRequests()},
            {"newsBlasts", system->getNewsBlastRequests()},
            {"promotion", PromotionBridge::getRequests()}};
}

// The stored switches as the settings file holds them (true when absent).
json dumpSettings() {
    UserSettings* settings = UserSettings::getInstance();
    json result = json::object();
    for (const char* key : AudioUtil::kSwitchKeys)
        result[key] = settings->getBool(key, true);
    return result;
}

json dumpScreen(GLView* view) {
    std::unique_ptr<Image> image = view->readScreen();
    // Without a picture the section is an empty object, so width, height and colors are absent
    // rather than zero.
    if (!image)
        return json::object();
    std::unordered_set<uint32_t> colors;
    const uint8_t* pixels = image->getData();
    const size_t count = static_cast<size_t>(image->getWidth()) * image->getHeight();
    // Stops as soon as the limit is reached, so a colorful frame is not scanned to its end. A
    // count of 4096 therefore means that many or more.
    for (size_t i = 0; i < count && colors.size() < kMaxCountedColors; ++i) {
        const uint8_t* p = pixels + i * 4;
        // Packs the four bytes of a pixel into one number to serve as the set's key: 255, 0, 0,
        // 255 becomes 0xFF0000FF. Pixels that differ only in the last byte count as different
        // colors.
        colors.insert(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
    }
    return {
        {"width", image->getWidth()}, {"height", image->getHeight()}, {"colors", colors.size()}};
}

// `path` relative to the resource root or the overlay it lies in; as it is when under neither.
std::string contentPath(const std::string& path) {
    // Search paths may lie inside the root ("content/"): the outermost folder names the path
    // as the game asks for it.
    size_t cut = 0;
    // Keeps the length of the shortest folder that begins the path. For "/r/content/spa/a.png"
    // with the folders "/r/content/" (11 characters) and "/r/" (3), the cut is 3 and the result
    // "content/spa/a.png", whichever folder comes first.
    auto consider = [&](const std::string& folder) {
        if (path.compare(0, folder.size(), folder) == 0 && (cut == 0 || folder.size() < cut))
            cut = folder.size();
    };
    const FileUtils* files = FileUtils::getInstance();
    for (const std::string& folder : files->getSearchPaths())
        consider(folder);
    consider(files->getResourceRoot());
    return path.substr(cut);
}

json dumpBone(const Bone* bone) {
    json result = {{"displayIndex", bone->getCurrentDisplayIndex()}};
    Node* display = bone->getDisplayRenderNode();
    if (!display) {
        // A bone that shows nothing still gets the same keys as one that does, so a script can ask
        // for its picture or visibility without knowing whether a display is set.
        result.update({{"class", ""}, {"picture", ""}, {"opacity", 0}, {"visible", false}});
        return result;
    }
    std::string picture;
    // A display that is not a sprite keeps the empty picture; its class tells it apart from a bone
    // without a display.
    if (auto* sprite = dynamic_cast<const Sprite*>(display))
        picture = texturePath(sprite);
    result.update({{"class", className(typeid(*display))},
                   {"picture", picture},
                   {"opacity", display->getOpacity()},
                   {"visible", display->isVisible()}});
    return result;
}

// Armatures in the tree, parents before children, each keyed by bone name so that a script can
// ask for `armatures.0.bones.face_1.picture`.
void collectArmatures(const Node* node, json& out) {
    // The entry is added before the children are visited, so an armature nested inside another
    // gets a higher index than the outer one.
    if (auto* armature = dynamic_cast<const Armature*>(node)) {
        json bones = json::object();
        // Keyed by name: of two bones with the same name in one armature, the later one replaces
        // the earlier.
        for (const Bone* bone : armature->getBones())
            bones[bone->getName()] = dumpBone(bone);
        const ArmatureData* data = armature->getArmatureData();
        out.push_back({{"name", data ? data->name : node->getName()}, {"bones", bones}});
    }
    for (const Node* child : node->getChildren())
        collectArmatures(child, out);
}

json dumpArmatures(const Node* running) {
    // Starts as an array because a default JSON value is null: with no armature on stage the
    // section is then [] and not null.
    json armatures = json::array();
    if (running)
        collectArmatures(running, armatures);
    return armatures;
}

// The resident memory in KiB, 0 where the system does not tell (the browser build).
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The number follows the six characters of the label. atol skips the blanks before it and
        // stops at the unit, so "VmRSS:   51200 kB" gives 51200.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

// The C library's heap in KiB: what it has handed out, and what it holds from the system for
// that (handed out, or free but kept). Zero where the C library does not tell.
struct HeapFigures {
    long usedKiB = 0;
    long heldKiB = 0;
};

HeapFigures heapFigures() {
    HeapFigures figures;
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    // Blocks with a mapping of their own (hblkhd) are not part of the arena figures, so they are
    // added to both sums. With 10 MiB of arena, 6 MiB of it in use, and 4 MiB mapped, used is
    // 10240 and held 14336.
    figures.usedKiB = static_cast<long>((info.uordblks + info.hblkhd) / 1024);
    figures.heldKiB = static_cast<long>((info.arena + info.hblkhd) / 1024);
#endif
    return figures;
}

// What the engine holds: counts that play must bring back to where they were at the same point
// of the next round, and the resident memory, which may wander a little.
json dumpMemory() {
    Director* director = Director::getInstance();
    Scheduler* scheduler = director->getScheduler();
    ActionManager* actions = director->getActionManager();
    // Read once, so both heap figures describe the same moment. The sections dumpState has already
    // built are still allocated then and count as used.
    const HeapFigures heap = heapFigures();
    return {{"residentKiB", residentKiB()},
            {"heapUsedKiB", heap.usedKiB},
            {"heapHeldKiB", heap.heldKiB},
            {"objects", Ref::getLiveCount()},
            {"autoreleased", AutoreleasePool::getInstance()->size()},
            {"textures", director->getTextureCache()->getTextureCount()},
            {"spriteFrames", SpriteFrameCache::getInstance()->getSpriteFrameCount()},
            {"armatureFiles", ArmatureDataManager::getInstance()->getFileCount()},
            {"listeners", director->getEventDispatcher()->listenerCount()},
            {"updates", scheduler->getUpdateCount()},
            {"timers", scheduler->getTimerCount()},
            {"pausedTargets", scheduler->getPausedTargetCount()},
            {"actions", actions->getActionCount()},
            {"actionTargets", actions->getTargetCount()}};
}

json dumpLog(const RunState& run) {
    // Without a log the section is an empty array, the same as for a log with no lines.
    json lines = json::array();
    if (run.logLines) {
        for (const std::string& line : *run.logLines)
            lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::string texturePath(const Sprite* sprite) {
    const Texture2D* texture = sprite->getTexture();
    return texture ? contentPath(texture->getPath()) : "";
}

std::string className(const std::type_info& type) {
    int status = 0;
    // The demangler returns a buffer from malloc, so it has to be released with free, not delete.
    // The string returned below is copied from it before that happens.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // A name that cannot be demangled is given in its raw form, so the result is still usable as a
    // label.
    return status == 0 && name ? name.get() : type.name();
}

std::string mainLayerClass() {
    bool inTransition = false;
    Scene* scene = shownScene(inTransition);
    if (!scene)
        return "";
    // Tested before the children, so that a loading scene gets this fixed name whatever layers it
    // holds.
    if (dynamic_cast<LoadingScene*>(scene))
        return "LoadingScene";
    // Only direct children are looked at, and the first CFLayer among them gives the name, in its
    // most derived class. A scene without one is named by its own class.
    for (Node* child : scene->getChildren()) {
        if (dynamic_cast<CFLayer*>(child))
            return className(typeid(*child));
    }
    return className(typeid(*scene));
}

std::string stateText(const json& value, int indent) {
    // With the default strict handler, dump throws on bytes that are not UTF-8, and a single odd
    // file name would lose the whole dump. Valid non-ASCII text is written as it is, not escaped.
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

json dumpNode(const Node* node) {
    json result = {{"class", className(typeid(*node))},
                   {"name", node->getName()},
                   {"tag", node->getTag()},
                   {"z", node->getLocalZOrder()},
                   {"visible", node->isVisible()},
                   {"opacity", node->getOpacity()},
                   {"position", point(node->getPosition())},
                   {"bounds", worldBounds(node)}};
    // The key exists for sprites only, and is an empty string when the sprite has no picture.
    if (auto* sprite = dynamic_cast<const Sprite*>(node))
        result["texture"] = texturePath(sprite);
    json children = json::array();
    for (const Node* child : node->getChildren())
        children.push_back(dumpNode(child));
    result["children"] = children;
    return result;
}

json dumpState(const RunState& run) {
    json state = {{"frame", run.frame}, {"time", rounded(run.time)}};
    // Merged into the top level, so scene, transition and sceneStackDepth stand beside frame and
    // time; the sections below each get a key of their own.
    state.update(dumpScene());
    state["game"] = dumpGame();
    state["audio"] = dumpAudio(run);
    state["system"] = dumpSystem(run);
    state["settings"] = dumpSettings();
    if (run.view)
        state["screen"] = dumpScreen(run.view);
    Scene* running = Director::getInstance()->getRunningScene();
    // The tree starts at the director's running scene. During a transition its root is therefore
    // the transition, while "scene" already names the incoming scene's layer. Without a running
    // scene the value is null.
    state["nodes"] = running ? dumpNode(running) : json(nullptr);
    state["armatures"] = dumpArmatures(running);
    state["memory"] = dumpMemory();
    state["log"] = dumpLog(run);
    return state;
}
