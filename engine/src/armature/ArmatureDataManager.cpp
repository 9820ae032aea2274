/*
 * Loads armature export files and hands out their armatures by name. Each file is parsed once and
 * counts its registrations; the last removal takes its armatures and atlases out again. Armature
 * data is shared, so an armature that already holds it keeps it after its file is removed.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/ArmatureReader.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/nodes/SpriteFrameCache.h"

namespace eng {

namespace {

// Keeps the trailing slash so a file name can be appended: "a/b/hero.json" gives "a/b/", and a
// path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager* manager = new ArmatureDataManager();
    return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& exportPath) {
    auto known = m_files.find(exportPath);
    if (known != m_files.end()) {
        // A repeated add only counts: after two adds, the first removal leaves everything loaded
        // and the second unloads it.
        ++known->second.registrations;
        return true;
    }
    const std::string text = FileUtils::getInstance()->getString(exportPath);
    if (text.empty()) {
        logWarn("ArmatureDataManager: cannot read '%s'", exportPath.c_str());
        return false;
    }
    ArmatureFileData file;
    std::string error;
    if (!ArmatureReader::parse(text, file, error)) {
        logWarn("ArmatureDataManager: '%s' refused: %s", exportPath.c_str(), error.c_str());
        return false;
    }
    FileEntry entry;
    entry.registrations = 1;
    for (const std::string& atlas : file.atlases) {
        const std::string atlasPath = folderOf(exportPath) + atlas;
        // A missing atlas does not fail the file. Only atlases that did load are recorded, so
        // removal takes out no others.
        if (SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlasPath))
            entry.atlasPaths.push_back(atlasPath);
        else
            logWarn("ArmatureDataManager: '%s' goes on without atlas '%s'", exportPath.c_str(),
                    atlasPath.c_str());
    }
    for (ArmatureData& armature : file.armatures) {
        auto data = std::make_shared<const ArmatureData>(std::move(armature));
        // The latest file to register a name wins; entry.armatures remembers which data object
        // came from this file.
        m_armatures[data->name] = data;
        entry.armatures.push_back(std::move(data));
    }
    // Stored last, so a file that could not be read or parsed leaves no entry and can be added
    // again later.
    m_files[exportPath] = std::move(entry);
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& exportPath) {
    auto it = m_files.find(exportPath);
    if (it == m_files.end() || --it->second.registrations > 0)
        return;
    for (const auto& data : it->second.armatures) {
        // A later file may have registered an armature of the same name; that one stays.
        auto registered = m_armatures.find(data->name);
        // Compares the object, not just the name, to tell this file's armature from a later one.
        if (registered != m_armatures.end() && registered->second == data)
            m_armatures.erase(registered);
    }
    for (const std::string& atlas : it->second.atlasPaths)
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(atlas);
    // Must stay last: removeAll passes the key of this very entry as exportPath, and the erase
    // destroys it.
    m_files.erase(it);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(
    const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second;
}

void ArmatureDataManager::removeAll() {
    while (!m_files.empty()) {
        // Sets the count to 1 so that the removal below brings it to 0 and erases the entry
        // however often the file was added; otherwise the loop would repeat.
        m_files.begin()->second.registrations = 1;
        removeArmatureFileInfo(m_files.begin()->first);
    }
}

}  // namespace eng
