#pragma once
// The system services of the platform around the game: the photo album, alerts, the page with
// more games, the news blast and the packaged content. One implementation forwards to the phone's
// application through JNI, another serves the desktop and headless programs.

#include <functional>
#include <string>

namespace eng {
class Image;
}

/// Stateless entry to the system services; every call is static.
class STSystemFunction {
public:
    /// Receives true only when the photo file was completely written and closed.
    using SaveCallback = std::function<void(bool saved)>;

    /// Writes `image` as a JPEG into the folder `album` below the storage path, calls `callback`
    /// once with the result, then asks the system to index the new file.
    static void saveToAlbum(const eng::Image& image, const SaveCallback& callback,
                            const std::string& album);
    /// Shows `text` in a system alert.
    static void popAlertDialog(const std::string& text);
    /// Opens the page with more games of the maker.
    static void showMoreGame();
    /// Shows the news blast; `mode` is not passed on.
    static void showNewsBlast(int mode);
    /// The number of files in the packaged content folder `folder`; 0 when unavailable.
    static int listAssetFiles(const std::string& folder);
};
