/*
 * Turns numbered picture files into sprites and puts them on show. loadIcons builds the list for a
 * category, and showIcons passes such a list to the adapter and has the grid lay it out.
 * loadItemPicture looks up the picture for a chosen item separately.
 */
#include "framework/widgets/IconGrid.h"

#include "codebase/core/FileUtility.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "framework/widgets/IAPAdapter.h"
#include "framework/widgets/KDGridView.h"

using namespace eng;

namespace {

Sprite* onTile(Sprite* icon, const char* tilePicture) {
    Sprite* tile = Sprite::create(tilePicture);
    if (!tile)
        return nullptr;
    const Size size = tile->getContentSize();
    icon->setPosition(size.width / 2, size.height / 2);
    tile->addChild(icon);
    return tile;
}

}  // namespace

RefVector<Sprite> loadIcons(const std::string& folder, const char* tilePicture) {
    const int count = FileUtility::getImgFileCount(folder);
    logDebug("icon count = %d", count);
    RefVector<Sprite> icons;
    // The numbering must have no gaps: with 1, 2 and 4 in the folder the count is 3, so 3 is tried
    // and 4 is never reached.
    for (int i = 1; i <= count; ++i) {
        Sprite* icon = Sprite::create(format("%s/%d.png", folder.c_str(), i));
        if (icon && tilePicture)
            icon = onTile(icon, tilePicture);
        if (icon)
            icons.pushBack(icon);
    }
    return icons;
}

Sprite* loadItemPicture(const std::string& root, const std::string& category, int index, int part) {
    const FileUtils* files = FileUtils::getInstance();
    const std::string folder = root + "/" + category + "/";
    std::string path = format("%s%d_%d.png", folder.c_str(), index, part);
    // Item 3, part 1 tries "3_1.png" and then "3.png"; part 2 tries only "3_2.png".
    if (part == 1 && !files->isFileExist(path))
        path = format("%s%d.png", folder.c_str(), index);
    return files->isFileExist(path) ? Sprite::create(path) : nullptr;
}

void showIcons(KDGridView* grid, IAPAdapter* adapter, const RefVector<Sprite>& icons,
               const std::string& category) {
    ENG_ASSERT(adapter, "数据适配器Apdapter未初始化");
    if (!adapter)
        return;
    // The data goes in before the layout, which reads it, and the choice comes last because the
    // layout's getView calls add the frames it shows.
    adapter->setData(icons, category);
    if (grid) {
        if (grid->getAdapter())
            grid->refresh();
        else
            grid->setAdapter(adapter);
    }
    adapter->defaultChoose();
}
