/*
 * Holds the settings and the records of the system calls for the whole process in one static
 * object. The folders fall back to the engine's own when left empty, decided at each call, so a
 * later change takes effect at once. A photo offer leaves a note behind that the next alert
 * collects, while the records just grow until they are cleared.
 */
#include "codebase/core/platform/systemfunction/desktop/DesktopSystemFunction.h"

#include <utility>

#include "engine/core/FileUtils.h"

namespace {

std::string withoutTrailingSlash(std::string path) {
    // Strips repeated slashes, so "photos//" becomes "photos", but stops at one character to keep
    // the root "/" from turning into an empty path.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

DesktopSystemFunction* DesktopSystemFunction::getInstance() {
    static DesktopSystemFunction instance;
    return &instance;
}

void DesktopSystemFunction::setAlbumFolder(const std::string& folder) {
    m_AlbumFolder = folder;
}

void DesktopSystemFunction::setResourceRoot(const std::string& root) {
    m_ResourceRoot = root;
}

std::string DesktopSystemFunction::getStoragePath() const {
    const std::string& folder =
        m_AlbumFolder.empty() ? eng::FileUtils::getInstance()->getWritablePath() : m_AlbumFolder;
    return withoutTrailingSlash(folder);
}

std::string DesktopSystemFunction::getResourceRoot() const {
    return withoutTrailingSlash(
        m_ResourceRoot.empty() ? eng::FileUtils::getInstance()->getResourceRoot() : m_ResourceRoot);
}

void DesktopSystemFunction::setPhotoOffer(PhotoOffer offer) {
    m_PhotoOffer = std::move(offer);
    // A note left by the previous offer must not turn up in an alert after the offer has changed.
    m_AlertNote.clear();
}

void DesktopSystemFunction::offerPhoto(const std::string& path) {
    if (m_PhotoOffer)
        m_AlertNote = m_PhotoOffer(path);
}

std::string DesktopSystemFunction::takeAlertNote() {
    // Reading and emptying are one step, so a second call gives "" until another photo is offered.
    return std::exchange(m_AlertNote, std::string());
}

void DesktopSystemFunction::recordAlert(const std::string& text) {
    m_Alerts.push_back(text);
}

void DesktopSystemFunction::recordIndexedPhoto(const std::string& path) {
    m_IndexedPhotos.push_back(path);
}

void DesktopSystemFunction::recordMoreGameRequest() {
    ++m_MoreGameRequests;
}

void DesktopSystemFunction::recordNewsBlastRequest() {
    ++m_NewsBlastRequests;
}

// The photo offer and a note not yet taken also stay.
void DesktopSystemFunction::clearRecords() {
    m_Alerts.clear();
    m_IndexedPhotos.clear();
    m_MoreGameRequests = 0;
    m_NewsBlastRequests = 0;
}
