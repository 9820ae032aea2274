#pragma once
// Sprite frames by name.

#include <string>

#include "engine/core/RefMap.h"
#include "engine/nodes/SpriteFrame.h"

namespace eng {

/// The registry of named sprite frames that sprites and animations look pictures up in.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Null (and a log line) when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return m_frames.at(name) != nullptr; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

protected:
    RefMap<std::string, SpriteFrame> m_frames;
};

}  // namespace eng
