#pragma once
// A file write cut short by the death of its process, as a kill or a power cut leaves it.

#include <cstddef>
#include <string>

namespace eng::test {

/// Forks a child that writes `size` bytes to `path` with FileUtils::writeFileAtomically and
/// kills it with SIGKILL once its temporary file has appeared beside `path` and while it is still
/// there. Returns the path of the temporary the dead child left. A child that finishes first
/// is tried again with more to write, the file at `path` put back as it was; "" when four
/// children could not be caught part-way.
std::string killDuringWrite(const std::string& path, size_t size = size_t{32} << 20);

}  // namespace eng::test
