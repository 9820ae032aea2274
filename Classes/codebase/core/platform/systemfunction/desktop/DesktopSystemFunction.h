#pragma once
// The system services of the desktop and headless programs: photos go to a folder on disk, and
// alerts, more-games and news-blast requests are recorded for the window and the state dump.

#include <functional>
#include <string>
#include <vector>

class DesktopSystemFunction {
public:
    static DesktopSystemFunction* getInstance();

    /// The storage folder; albums (such as "Primvelle") are created inside it. Empty means the
    /// engine's writable folder.
    void setAlbumFolder(const std::string& folder);
    /// The folder packaged content is counted in. Empty means the engine's resource root.
    void setResourceRoot(const std::string& root);

    /// The storage folder in use, without a trailing '/'.
    std::string getStoragePath() const;
    /// The content folder in use, without a trailing '/'.
    std::string getResourceRoot() const;

    /// Alert texts, oldest first.
    const std::vector<std::string>& getAlerts() const { return m_Alerts; }
    /// Photos handed to the media index, oldest first.
    const std::vector<std::string>& getIndexedPhotos() const { return m_IndexedPhotos; }
    int getMoreGameRequests() const { return m_MoreGameRequests; }
    int getNewsBlastRequests() const { return m_NewsBlastRequests; }

    /// Hands a saved photo on to where the user keeps it (a browser page offers it as a
    /// download) and returns a note for the save's alert, "" for none.
    using PhotoOffer = std::function<std::string(const std::string& path)>;
    /// Unset, photos stay in the album folder and alerts carry no note.
    void setPhotoOffer(PhotoOffer offer);
    /// Offers the photo at `path` through the photo offer, if one is set.
    void offerPhoto(const std::string& path);
    /// The note of the last offered photo, once: the next alert shows it under its text.
    std::string takeAlertNote();

    void recordAlert(const std::string& text);
    void recordIndexedPhoto(const std::string& path);
    void recordMoreGameRequest();
    void recordNewsBlastRequest();
    /// Forgets every record; the folders stay.
    void clearRecords();

private:
    std::string m_AlbumFolder;
    std::string m_ResourceRoot;
    std::vector<std::string> m_Alerts;
    std::vector<std::string> m_IndexedPhotos;
    int m_MoreGameRequests = 0;
    int m_NewsBlastRequests = 0;
    PhotoOffer m_PhotoOffer;
    std::string m_AlertNote;
};
