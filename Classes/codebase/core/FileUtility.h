#pragma once
// File helpers of the game: album folders and counts of packaged pictures.

#include <string>

class FileUtility {
public:
    /// Creates the directory `path` with permission bits 0777 whatever the process's
    /// file-creation mask (the mask is cleared for the call and restored afterwards). Only the
    /// last component is created. True when the directory was created or already existed.
    static bool createDirectory(const char* path);

    /// The number of files in the packaged content folder `folder` (such as a category's icon
    /// folder), as the system functions report it; 0 when the folder is empty, missing, or the
    /// platform bridge is not ready.
    static int getImgFileCount(const std::string& folder);
};
