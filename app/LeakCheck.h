#pragma once
// The leak check of an AddressSanitizer build, run by the program itself before it exits.

/// With AddressSanitizer: checks for leaks now, in a child process that is a copy of this one,
/// and checks again (up to three times) when the check itself dies, as LeakSanitizer's tracer
/// now and then does; LeakSanitizer's own check at exit is then left out. Returns 0 when no
/// leak was found, 1 when leaks were reported or no check could run. Without the sanitizer, 0.
/// Call when the main thread is the only one left: a copy holds that thread alone.
int checkForLeaksBeforeExit();
