#include "codebase/core/FileUtility.h"

#include <sys/stat.h>

#include <cerrno>

#include "codebase/core/platform/systemfunction/STSystemFunction.h"

bool FileUtility::createDirectory(const char* path) {
    if (!path || !*path)
        return false;
    const mode_t previousMask = umask(0);
    const bool created = mkdir(path, 0777) == 0;
    const int error = errno;
    umask(previousMask);
    if (created)
        return true;
    // Something already there counts only when it is a directory: a regular file of that name
    // cannot hold the files the caller means to put inside.
    struct stat existing;
    return error == EEXIST && stat(path, &existing) == 0 && S_ISDIR(existing.st_mode);
}

int FileUtility::getImgFileCount(const std::string& folder) {
    return STSystemFunction::listAssetFiles(folder);
}
