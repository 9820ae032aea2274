#pragma once
// Sprite frames by name.

#include <map>
#include <string>
#include <vector>

#include "engine/core/RefMap.h"
#include "engine/nodes/SpriteFrame.h"

namespace eng {

/// The registry of named sprite frames that sprites and animations look pictures up in.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Reads an atlas description (JSON beside its picture), loads the picture through the
    /// texture cache and adds every frame under its name, replacing frames of the same name.
    /// A file that cannot be read or parsed, or whose picture is missing or smaller than it
    /// says, adds nothing and logs a line naming the file. Returns whether frames were added.
    bool addSpriteFramesWithFile(const std::string& atlasPath);
    /// Removes the frames that `atlasPath` added; a name another loaded atlas also provides
    /// stays.
    void removeSpriteFramesFromFile(const std::string& atlasPath);
    /// Null (and a log line) when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return m_frames.at(name) != nullptr; }
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

protected:
    RefMap<std::string, SpriteFrame> m_frames;
    // Frame names added by each atlas file, by the path as given.
    std::map<std::string, std::vector<std::string>> m_framesByFile;
};

}  // namespace eng
