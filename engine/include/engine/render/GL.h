#pragma once
// The GL ES 2 headers and the error check used after GL calls.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace eng {

/// Drains glGetError and logs every pending error as
/// "OpenGL error 0x%04X in <file> <function> <line>" (file as its base name).
void checkGLError(const char* file, const char* function, int line);

}  // namespace eng

/// Logs any pending GL errors with the calling position. Cheap enough for every build.
#define ENG_CHECK_GL() ::eng::checkGLError(__FILE__, __func__, __LINE__)
