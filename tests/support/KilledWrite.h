#pragma once
// A file write cut short by the death of its process, as a kill or a power cut leaves it.

#include <cstddef>
#include <string>

namespace eng::test {

/// Forks a child that writes `size` bytes to `path` with FileUtils::writeFileAtomically and
/// kills it with SIGKILL once its temporary file has appeared beside `path` and while it is still
/// there. Returns the path of the temporary the dead child left, or "" when the child finished
/// (or never began) before it could be killed part-way.
std::string killDuringWrite(const std::string& path, size_t size = size_t{32} << 20);

}  // namespace eng::test
