/*
 * Turns file names into full paths and answers questions about the files behind them. Reads,
 * listings and existence checks go through fullPathForFilename, which tries the search folders in
 * order and then the resource root, and gives an empty string when nothing matches. Relative
 * search paths are joined to the root when they are added, so the root has to be set first:
 * changing it later does not move them.
 */
#include "engine/core/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// Roots and search paths are kept absolute so that a returned full path names the same file
// when it is looked up again (an absolute name is used as-is).
std::string absoluteFolder(const std::string& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(folder.empty() ? "." : folder, error);
    if (error)
        return withTrailingSlash(folder);
    // Folds "." and ".." by text alone, without reading the disk: "./" in the working folder
    // "/game" becomes "/game/./" and then "/game/".
    return withTrailingSlash(absolute.lexically_normal().string());
}

bool exists(const std::string& path) {
    std::error_code error;
    // The error-code overload returns false instead of throwing, so a path that cannot be examined
    // counts as missing.
    return fs::exists(path, error);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = [] {
        auto* created = new FileUtils();
        created->setResourceRoot("./");
        created->setWritablePath("./");
        return created;
    }();
    return instance;
}

void FileUtils::setResourceRoot(const std::string& root) {
    m_resourceRoot = absoluteFolder(root);
}

void FileUtils::addSearchPath(const std::string& path) {
    const bool isAbsolute = !path.empty() && path.front() == '/';
    // With the root "/game/", "fonts" is stored as "/game/fonts/" and an empty path as the root
    // itself.
    m_searchPaths.push_back(absoluteFolder(isAbsolute ? path : m_resourceRoot + path));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (const std::string& path : paths)
        addSearchPath(path);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty())
        return {};
    if (filename.front() == '/')
        return exists(filename) ? filename : std::string();
    // The first match wins, so a file in an earlier folder hides its namesake in a later one.
    // Folders match too, which is why callers check the kind afterwards.
    for (const std::string& folder : m_searchPaths) {
        std::string candidate = folder + filename;
        if (exists(candidate))
            return candidate;
    }
    std::string candidate = m_resourceRoot + filename;
    return exists(candidate) ? candidate : std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    const std::string fullPath = fullPathForFilename(filename);
    std::error_code error;
    return !fullPath.empty() && fs::is_regular_file(fullPath, error);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    const std::string fullPath = fullPathForFilename(path);
    std::error_code error;
    return !fullPath.empty() && fs::is_directory(fullPath, error);
}

// An empty result can also be an empty file, so it does not by itself mean failure.
std::vector<uint8_t> FileUtils::getData(const std::string& filename) const {
    const std::string fullPath = fullPathForFilename(filename);
    std::error_code error;
    if (!fullPath.empty() && fs::is_regular_file(fullPath, error)) {
        std::ifstream in(fullPath, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        if (!in.bad())
            return bytes;
    }
    logWarn("FileUtils: cannot read %s", filename.c_str());
    return {};
}

std::string FileUtils::getString(const std::string& filename) const {
    const std::vector<uint8_t> bytes = getData(filename);
    return std::string(bytes.begin(), bytes.end());
}

// Lists the first folder that matches, without merging namesakes from other search paths or
// entering subfolders.
std::vector<std::string> FileUtils::listFiles(const std::string& folder) const {
    std::vector<std::string> names;
    const std::string fullPath = fullPathForFilename(folder);
    if (fullPath.empty())
        return names;
    std::error_code error;
    for (fs::directory_iterator it(fullPath, error), end; !error && it != end;
         it.increment(error)) {
        // Kept apart from `error`, so an entry whose type cannot be read is skipped without ending
        // the loop.
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(it->path().filename().string());
    }
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty path must become "." first, or the added slash would make it "/", the file system
    // root.
    m_writablePath = withTrailingSlash(path.empty() ? "." : path);
}

std::string FileUtils::getWritablePath() const {
    return m_writablePath;
}

}  // namespace eng
