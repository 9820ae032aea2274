#include "LeakCheck.h"

#ifdef __SANITIZE_ADDRESS__

#include <sanitizer/lsan_interface.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kAttempts = 3;
// The child's status when it reported leaks; any other failure means the check did not run.
constexpr int kLeaksReported = 23;
bool g_checked = false;

}  // namespace

// Asked by LeakSanitizer before its check at exit, which would only repeat the one made here.
extern "C" int __lsan_is_turned_off() {
    return g_checked ? 1 : 0;
}

int checkForLeaksBeforeExit() {
    std::fflush(nullptr);  // the copy must not write this process's buffered output again
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        const pid_t child = fork();
        if (child == 0)
            _exit(__lsan_do_recoverable_leak_check() ? kLeaksReported : 0);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            break;
        if (WIFEXITED(status) &&
            (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kLeaksReported)) {
            g_checked = true;
            return WEXITSTATUS(status) == 0 ? 0 : 1;
        }
        std::fprintf(stderr, "salon: the leak check could not run (attempt %d of %d)\n", attempt,
                     kAttempts);
    }
    std::fprintf(stderr, "salon: no leak check could run\n");
    return 1;
}

#else

int checkForLeaksBeforeExit() {
    return 0;
}

#endif
