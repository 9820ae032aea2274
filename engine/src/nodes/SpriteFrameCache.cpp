/*
 * Keeps sprite frames by name and remembers which atlas file supplied which names. Loading an
 * atlas parses its text, fetches its picture through the shared texture cache and registers one
 * frame per entry; the name list stored beside it later lets the atlas be removed by path. Frames
 * added directly have no such list, so removal by path reaches them only through an atlas that
 * lists the same name.
 */
#include "engine/nodes/SpriteFrameCache.h"

#include <algorithm>

#include "engine/core/EngineServices.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/nodes/AtlasReader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // A function-local static is initialised once, on the first call, even if several threads
    // arrive together.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    m_frames.insert(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = m_frames.at(name);
    if (!frame)
        logWarn("SpriteFrameCache: no frame named '%s'", name.c_str());
    return frame;
}

namespace {

// Keeps the trailing slash so a file name can be appended directly: 'ui/menu.atlas' gives 'ui/',
// and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasPath) {
    const std::string text = FileUtils::getInstance()->getString(atlasPath);
    if (text.empty()) {
        logWarn("SpriteFrameCache: cannot read atlas '%s'", atlasPath.c_str());
        return false;
    }
    AtlasData atlas;
    std::string error;
    if (!AtlasReader::parse(text, atlas, error)) {
        logWarn("SpriteFrameCache: atlas '%s' refused: %s", atlasPath.c_str(), error.c_str());
        return false;
    }
    const std::string imagePath = folderOf(atlasPath) + atlas.image;
    Texture2D* texture = EngineServices::get()->getTextureCache()->addImage(imagePath);
    if (!texture) {
        logWarn("SpriteFrameCache: atlas '%s' has no picture '%s'", atlasPath.c_str(),
                imagePath.c_str());
        return false;
    }
    // A larger picture is accepted; a smaller one is refused before any frame is registered,
    // because frame rectangles could then reach outside it.
    if (texture->getPixelsWide() < atlas.size.width ||
        texture->getPixelsHigh() < atlas.size.height) {
        logWarn("SpriteFrameCache: atlas '%s' says %gx%g but '%s' is %dx%d", atlasPath.c_str(),
                atlas.size.width, atlas.size.height, imagePath.c_str(), texture->getPixelsWide(),
                texture->getPixelsHigh());
        return false;
    }
    // Loading the same path again reuses its entry, so the list is emptied first to keep names
    // from piling up.
    std::vector<std::string>& names = m_framesByFile[atlasPath];
    names.clear();
    for (const AtlasFrame& entry : atlas.frames) {
        addSpriteFrame(SpriteFrame::createWithTexture(texture, entry.rect, entry.rotated,
                                                      entry.offset, entry.sourceSize),
                       entry.name);
        names.push_back(entry.name);
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& atlasPath) {
    auto it = m_framesByFile.find(atlasPath);
    if (it == m_framesByFile.end())
        return;
    for (const std::string& name : it->second) {
        // A name that another loaded atlas also provides stays for that atlas.
        bool replaced = false;
        for (const auto& [path, names] : m_framesByFile) {
            if (path != atlasPath && std::find(names.begin(), names.end(), name) != names.end())
                replaced = true;
        }
        if (!replaced)
            m_frames.erase(name);
    }
    // Erased after the loop, since the loop still reads the name list through this iterator.
    m_framesByFile.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_framesByFile.clear();
}

}  // namespace eng
