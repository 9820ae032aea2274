#pragma once
// The registry of armature data loaded from export files.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace eng {

/// Armature data by name, registered per export file. Registrations are counted: a file added
/// twice stays until it has been removed twice, so two scenes may share one export.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    /// Reads an export file, loads its atlases into the sprite-frame cache and registers its
    /// armatures by name (replacing armatures of the same name). A file that cannot be read
    /// or parsed registers nothing and logs a line naming the file; a missing atlas is logged
    /// and the rest loads. Returns whether the file is registered.
    bool addArmatureFileInfo(const std::string& exportPath);
    /// Drops one registration of the file; with the last one its armatures and atlas frames go.
    /// Armatures already built keep their data.
    void removeArmatureFileInfo(const std::string& exportPath);
    /// The data of an armature, or null.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    /// Forgets every file.
    void removeAll();
    /// Export files registered now.
    size_t getFileCount() const { return m_files.size(); }

private:
    struct FileEntry {
        int registrations = 0;
        std::vector<std::shared_ptr<const ArmatureData>> armatures;
        std::vector<std::string> atlasPaths;
    };

    std::map<std::string, FileEntry> m_files;
    std::map<std::string, std::shared_ptr<const ArmatureData>> m_armatures;
};

}  // namespace eng
