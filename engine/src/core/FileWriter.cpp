// Whole-file writes that a reader never sees half done and that leave alone what they must not
// replace, and the removal of what interrupted writes left behind.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// Temporaries are named ".writing-PID-N": hidden, short enough beside a name of any legal
// length, never ending like a picture, and telling which process made them.
constexpr char kTemporaryPrefix[] = ".writing-";
// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path a write to `path` must replace: a symbolic link is followed, link after link, to the
// file it names (which need not exist yet), so the link stays as it is. False when the links go
// round in a loop or cannot be read.
bool followLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::error_code error;
        const std::string linked = fs::read_symlink(target, error).string();
        if (error || linked.empty())
            return false;
        target = linked.front() == '/' ? linked : folderOf(target) + linked;
    }
    return false;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// Whether a write may put a new file at `target`: nothing is there yet, or a regular file. The
// permission bits of a file that is there go to `mode` (else -1), so its replacement keeps them.
bool mayReplace(const std::string& path, const std::string& target, int& mode) {
    mode = -1;
    struct stat info;
    if (lstat(target.c_str(), &info) != 0)
        return true;
    if (!S_ISREG(info.st_mode)) {
        logError("FileUtils: cannot write %s: it is %s, which is left as it is", path.c_str(),
            kindOf(info.st_mode));
        return false;
    }
    mode = static_cast<int>(info.st_mode & 07777);
    return true;
}

// Creates a new temporary beside `target`; -1 when none can be made.
int createTemporary(const std::string& target, std::string& temporaryPath) {
    static std::atomic<unsigned> s_sequence{0};
    for (;;) {
        temporaryPath = folderOf(target) + kTemporaryPrefix + std::to_string(getpid()) + "-" +
                        std::to_string(++s_sequence);
        const int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Closes the file if open, removes the temporary and says which step failed and why.
bool failWrite(int fd, const std::string& temporaryPath, const std::string& path,
               const char* step) {
    const int cause = errno;
    if (fd >= 0)
        close(fd);
    if (!temporaryPath.empty())
        unlink(temporaryPath.c_str());
    logError("FileUtils: cannot write %s (%s failed: %s)", path.c_str(), step, std::strerror(cause));
    return false;
}

bool isNumber(const std::string& text, size_t maxDigits) {
    return !text.empty() && text.size() <= maxDigits &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The process id in a temporary's name made by this writer, or 0 for any other name.
pid_t temporaryOwner(const std::string& name) {
    const size_t prefixLength = sizeof kTemporaryPrefix - 1;
    const size_t dash = name.find('-', prefixLength);
    if (name.compare(0, prefixLength, kTemporaryPrefix) != 0 || dash == std::string::npos)
        return 0;
    const std::string pid = name.substr(prefixLength, dash - prefixLength);
    if (!isNumber(pid, 9) || !isNumber(name.substr(dash + 1), 10))
        return 0;
    return static_cast<pid_t>(std::stol(pid));
}

// Whether `folder` is swept for the first time in this process. Writes and sweeps happen on the
// main thread only.
bool firstSweepOf(const std::string& folder) {
    static std::set<std::string> s_sweptFolders;
    return s_sweptFolders.insert(folder).second;
}

// A process that cannot be signalled for lack of permission still runs.
bool processIsGone(pid_t pid) {
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    if (path.empty() || (size > 0 && !data)) {
        logError("FileUtils: cannot write '%s' (no path or no data)", path.c_str());
        return false;
    }
    std::string target;
    if (!followLinks(path, target)) {
        logError("FileUtils: cannot write %s (its links cannot be followed to a file)", path.c_str());
        return false;
    }
    int mode = -1;
    if (!mayReplace(path, target, mode))
        return false;
    std::string temporaryPath;
    const int fd = createTemporary(target, temporaryPath);
    if (fd < 0)
        return failWrite(fd, "", path, "open");
    if (!writeAll(fd, data, size))
        return failWrite(fd, temporaryPath, path, "write");
    if (mode >= 0 && fchmod(fd, static_cast<mode_t>(mode)) != 0)
        return failWrite(fd, temporaryPath, path, "chmod");
    if (fsync(fd) != 0)
        return failWrite(fd, temporaryPath, path, "sync");
    if (close(fd) != 0)
        return failWrite(-1, temporaryPath, path, "close");
    if (rename(temporaryPath.c_str(), target.c_str()) != 0)
        return failWrite(-1, temporaryPath, path, "rename");
    return true;
}

void FileUtils::removeStaleTemporaries(const std::string& path) {
    std::string target;
    if (!followLinks(path, target))
        return;
    const std::string folder = folderOf(target);
    if (!firstSweepOf(folder))
        return;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = temporaryOwner(name);
        std::error_code typeError;
        if (owner == 0 || it->symlink_status(typeError).type() != fs::file_type::regular ||
            !processIsGone(owner))
            continue;
        if (unlink(it->path().c_str()) == 0)
            logInfo("FileUtils: removed %s, left by a write that was cut short", it->path().c_str());
    }
}

}  // namespace eng
