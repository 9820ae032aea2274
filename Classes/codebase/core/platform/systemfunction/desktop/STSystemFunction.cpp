// The system services of the desktop and headless programs.

#include "codebase/core/platform/systemfunction/STSystemFunction.h"

#include "codebase/core/FileUtility.h"
#include "codebase/core/platform/systemfunction/PhotoAlbum.h"
#include "codebase/core/platform/systemfunction/desktop/AlertToast.h"
#include "codebase/core/platform/systemfunction/desktop/DesktopSystemFunction.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

void STSystemFunction::saveToAlbum(const eng::Image& image, const SaveCallback& callback,
                                   const std::string& album) {
    DesktopSystemFunction* system = DesktopSystemFunction::getInstance();
    const std::string storage = system->getStoragePath();
    // On a phone the storage folder always exists; here it is whatever was configured.
    std::string path;
    // `writePhotoToAlbum` creates only the album folder and needs its parent, so the storage
    // folder comes first: for storage "out" and album "A", "out" is made here and "out/A" there.
    if (FileUtility::createDirectory(storage.c_str())) {
        path = writePhotoToAlbum(image, storage + "/" + album);
    } else {
        eng::logError("STSystemFunction: cannot create the storage folder %s", storage.c_str());
    }
    // Offered before the callback, whose alert carries the offer's note.
    if (!path.empty())
        system->offerPhoto(path);
    if (callback)
        callback(!path.empty());
    // A failed save has already been reported through the callback and leaves no index record. For
    // a saved photo the record follows the callback, so a callback reading `getIndexedPhotos` does
    // not find it yet.
    if (path.empty())
        return;
    eng::logInfo("STSystemFunction: photo saved to %s", path.c_str());
    system->recordIndexedPhoto(path);
}

void STSystemFunction::popAlertDialog(const std::string& text) {
    eng::logInfo("STSystemFunction: alert \"%s\"", text.c_str());
    DesktopSystemFunction* system = DesktopSystemFunction::getInstance();
    system->recordAlert(text);
    // Taking the note uses it up, so it appears under one alert only. The record keeps the bare
    // text: with text "Saved" and note "See downloads", `getAlerts` holds "Saved" while the toast
    // shows both on separate lines.
    const std::string note = system->takeAlertNote();
    showAlertToast(note.empty() ? text : text + "\n" + note);
}

void STSystemFunction::showMoreGame() {
    eng::logInfo("STSystemFunction: more games requested");
    DesktopSystemFunction::getInstance()->recordMoreGameRequest();
}

void STSystemFunction::showNewsBlast(int mode) {
    eng::logInfo("STSystemFunction: news blast requested (mode %d)", mode);
    DesktopSystemFunction::getInstance()->recordNewsBlastRequest();
}

int STSystemFunction::listAssetFiles(const std::string& folder) {
    const std::string root = DesktopSystemFunction::getInstance()->getResourceRoot();
    // With an empty root the folder is used alone, because a leading "/" would make it an absolute
    // path.
    const std::string path = root.empty() ? folder : root + "/" + folder;
    return static_cast<int>(eng::FileUtils::getInstance()->listFiles(path).size());
}
