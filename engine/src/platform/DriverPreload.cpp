#include "platform/DriverPreload.h"

#ifdef SALON_SANITIZE

#include <EGL/egl.h>
#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace eng {

namespace {

constexpr int kKeepLoaded = RTLD_NOW | RTLD_NODELETE;

// The directory libEGL was loaded from; Mesa's libraries sit beside it, its drivers in "dri".
std::filesystem::path eglLibraryDirectory() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&eglGetProcAddress), &info) || !info.dli_fname)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

void loadGalliumLibraries(const std::filesystem::path& libDir) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(libDir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("libgallium", 0) == 0 && entry.path().extension() == ".so") {
            dlopen(entry.path().c_str(), kKeepLoaded);
        }
    }
}

void loadSoftwareDriver(const std::filesystem::path& libDir) {
    std::error_code error;
    for (const char* driver : {"swrast_dri.so", "kms_swrast_dri.so"}) {
        const std::filesystem::path file = libDir / "dri" / driver;
        if (std::filesystem::exists(file, error) && dlopen(file.c_str(), kKeepLoaded))
            return;
    }
}

void loadDriverLibraries() {
    for (const char* soname : {"libEGL_mesa.so.0", "libglapi.so.0"})
        dlopen(soname, kKeepLoaded);
    const std::filesystem::path libDir = eglLibraryDirectory();
    if (libDir.empty())
        return;
    loadGalliumLibraries(libDir);
    loadSoftwareDriver(libDir);
}

}  // namespace

void keepGLDriverLoaded() {
    static const bool loaded = (loadDriverLibraries(), true);
    (void)loaded;
}

}  // namespace eng

#endif  // SALON_SANITIZE

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SALON_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SALON_ADDRESS_SANITIZER)
// LeakSanitizer reads this at start-up. Mesa's software rasteriser keeps a few small blocks of
// its own state after a context is gone; only leaks allocated inside the driver are ignored, so
// leaks of ours are still reported.
//
// The monkey's runs of the program check for leaks without thread-local storage as roots
// (use_tls=0, set by its tests and the soak): the sanitizer's record of the main thread's
// dynamic TLS now and then holds a range starting near address 0, and scanning that killed the
// check. Without those roots two system blocks held only through thread-local or loader state
// look lost in every run: the dynamic loader's global scope array (add_to_global_resize) and
// one block of glib's. Neither is allocated by our code, and the program keeps nothing of its
// own in thread-locals. With the default roots these two never show, so the lines are inert.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:add_to_global_resize\n"
           "leak:libglib-2.0.so\n";
}
#endif
