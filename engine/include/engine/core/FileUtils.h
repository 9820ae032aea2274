#pragma once
// Content file lookup below a resource root and search paths, and the writable folder.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();

    /// The folder every relative search path is resolved against.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return m_resourceRoot; }
    /// Appends a search path (relative to the root, or absolute) after the existing ones.
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    /// The full path of the first existing file: absolute paths as given, relative ones tried
    /// under each search path in order and then under the root. Empty when nothing exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    /// The whole file as bytes; empty (and a log line) when it cannot be read.
    std::vector<uint8_t> getData(const std::string& filename) const;
    std::string getString(const std::string& filename) const;
    /// Names (not paths) of the regular files in a folder, sorted; the folder is looked up like
    /// a file.
    std::vector<std::string> listFiles(const std::string& folder) const;

    void setWritablePath(const std::string& path);
    /// A folder the program may write to, ending in '/'.
    std::string getWritablePath() const;

    /// Writes `data` to a temporary file beside `path`, syncs it and renames it into place, so a
    /// reader never sees a half-written file. A symbolic link at `path` is followed and the file
    /// it names is written; the link stays. Anything at `path` that is not a regular file (a
    /// folder, FIFO, device or socket) is refused and left as it is. A replaced file keeps its
    /// permission bits. The temporary is hidden (".writing-PID-N", whatever the length of the
    /// final name) and removed on any failure. Returns false (and logs) on any failure.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);
    /// Removes, from the folder a write to `path` puts its file in, the temporaries that writes
    /// of processes killed part-way left there: only names of this writer's own pattern whose
    /// process no longer runs. Each removal is logged. A folder is swept once in a process (its
    /// first call), so that a start clears what earlier runs left and later calls cost nothing.
    static void removeStaleTemporaries(const std::string& path);

    /// Whether every content file is in place. A platform that streams part of its content in
    /// after start-up sets false until the rest has arrived; elsewhere it stays true.
    void setContentComplete(bool complete) { m_contentComplete = complete; }
    bool isContentComplete() const { return m_contentComplete; }

private:
    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    bool m_contentComplete = true;
};

}  // namespace eng
