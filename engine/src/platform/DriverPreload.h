#pragma once
// Keeps the system's GL driver mapped for the whole run of a sanitizer build.

namespace eng {

#ifdef SALON_SANITIZE
/// Loads Mesa's EGL and DRI driver libraries once with RTLD_NODELETE, before any backend opens a
/// display. Mesa unloads its driver when the last display goes away, after which LeakSanitizer
/// can no longer attribute the driver's cached allocations and reports them as leaks. Missing
/// libraries are skipped: EGL then finds its driver on its own.
void keepGLDriverLoaded();
#else
/// Without LeakSanitizer nothing needs the driver kept: EGL loads and unloads it on its own.
inline void keepGLDriverLoaded() {}
#endif

}  // namespace eng
