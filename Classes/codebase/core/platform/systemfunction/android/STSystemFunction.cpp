// The system services of the phone: every call goes to the application's Java object.

#include "codebase/core/platform/systemfunction/STSystemFunction.h"

#include "codebase/core/platform/systemfunction/PhotoAlbum.h"
#include "codebase/core/platform/systemfunction/android/SystemFunctionManager.h"
#include "engine/core/Log.h"

void STSystemFunction::saveToAlbum(const eng::Image& image, const SaveCallback& callback,
                                   const std::string& album) {
    SystemFunctionManager* manager = SystemFunctionManager::getInstance();
    const std::string storage = manager->getSdCardPath();
    std::string path;
    // The path is empty until the manager has been initialised; without this check the album would
    // become "/" + `album`, a folder at the file system root.
    if (storage.empty()) {
        eng::logError("STSystemFunction: no storage path, the photo is not saved");
    } else {
        path = writePhotoToAlbum(image, storage + "/" + album);
    }
    // An empty `path` stands for failure in both branches, so the callback also hears about a
    // missing storage path.
    if (callback)
        callback(!path.empty());
    // Passes on the final path, which may end in "_1.jpg" when the plain name was taken.
    if (!path.empty())
        manager->refreshDCIM(path.c_str());
}

void STSystemFunction::popAlertDialog(const std::string& text) {
    SystemFunctionManager::getInstance()->popAlertDialog(text.c_str());
}

void STSystemFunction::showMoreGame() {
    SystemFunctionManager::getInstance()->showMoreGame();
}

void STSystemFunction::showNewsBlast(int /*mode*/) {
    SystemFunctionManager::getInstance()->newsBlast();
}

// Also 0 while the manager is not ready, so 0 does not prove an empty folder.
int STSystemFunction::listAssetFiles(const std::string& folder) {
    return SystemFunctionManager::getInstance()->listAssetFiles(folder.c_str());
}
