#include "support/KilledWrite.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/FileUtils.h"

namespace fs = std::filesystem;

namespace eng::test {
namespace {

std::set<std::string> entriesOf(const fs::path& folder) {
    std::set<std::string> paths;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        paths.insert(it->path().string());
    return paths;
}

// The first entry of `folder` that `before` does not hold, or "".
std::string newEntry(const fs::path& folder, const std::set<std::string>& before) {
    for (const std::string& path : entriesOf(folder)) {
        if (!before.count(path))
            return path;
    }
    return "";
}

void killAndReap(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

std::string killDuringWrite(const std::string& path, size_t size) {
    const fs::path folder = fs::path(path).parent_path();
    const std::set<std::string> before = entriesOf(folder);
    const std::vector<char> data(size, 'n');
    const pid_t child = fork();
    if (child == 0) {
        FileUtils::writeFileAtomically(path, data.data(), data.size());
        _exit(0);
    }
    if (child < 0)
        return "";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string temporary;
    while (temporary.empty() && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return "";  // finished first (and reaped: its id must not be signalled any more)
        temporary = newEntry(folder, before);
        std::this_thread::yield();
    }
    // Stopped, the child can neither finish nor rename; the temporary is checked then.
    int status = 0;
    if (temporary.empty() || kill(child, SIGSTOP) != 0 ||
        waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) {
        killAndReap(child);
        return "";
    }
    const bool stillThere = fs::exists(temporary);
    killAndReap(child);
    return stillThere ? temporary : "";
}

}  // namespace eng::test
