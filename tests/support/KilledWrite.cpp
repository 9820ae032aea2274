#include "support/KilledWrite.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Forks a child writing `data` to `path` and kills it while its temporary is there; the
// temporary, or "" when the child finished first.
std::string killOneWrite(const std::string& path, const std::vector<char>& data) {
    const fs::path folder = fs::path(path).parent_path();
    const std::set<std::string> before = entriesOf(folder);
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

}  // namespace

std::string killDuringWrite(const std::string& path, size_t size) {
    std::ifstream in(path, std::ios::binary);
    const bool existed = in.is_open();
    const std::string original((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // A child that finished before it was caught replaced the file: it is put back, and the next
    // child has more to write, so that a busy machine only makes this slower.
    for (int attempt = 0; attempt < 4; ++attempt, size *= 2) {
        const std::string leftover = killOneWrite(path, std::vector<char>(size, 'n'));
        if (!leftover.empty())
            return leftover;
        if (existed)
            std::ofstream(path, std::ios::binary) << original;
        else
            fs::remove(path);
    }
    return "";
}

}  // namespace eng::test
