#pragma once
// Keeps the system's GL driver mapped for the whole run.

namespace eng {

/// Loads Mesa's EGL and DRI driver libraries once with RTLD_NODELETE, before any backend opens a
/// display. Mesa unloads its driver when the last display goes away, after which LeakSanitizer
/// can no longer attribute the driver's cached allocations and reports them as leaks. Missing
/// libraries are skipped: EGL then finds its driver on its own.
void keepGLDriverLoaded();

}  // namespace eng
