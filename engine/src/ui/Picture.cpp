/*
 * Swaps a widget's retained picture, dropping the old one before trying the new, so a failed load
 * does not bring the previous picture back.
 */
#include "ui/Picture.h"

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

namespace eng::ui {

bool replacePicture(Sprite*& slot, const std::string& path, const std::string& widgetName) {
    safeRelease(slot);
    if (path.empty())
        return false;
    Sprite* picture = Sprite::create(path);
    if (!picture) {
        logWarn("ui: widget '%s' cannot load picture '%s'", widgetName.c_str(), path.c_str());
        return false;
    }
    picture->retain();
    slot = picture;
    return true;
}

}  // namespace eng::ui
