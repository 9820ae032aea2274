#pragma once
// The GL ES 2 headers and the error check used after GL calls.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <vector>

namespace eng {

/// Drains glGetError and logs every pending error as
/// "OpenGL error 0x%04X in <file> <function> <line>" (file as its base name).
void checkGLError(const char* file, const char* function, int line);

/// The RGBA8 pixels of the `width` x `height` rectangle at the lower left of `framebuffer`,
/// bottom row first, rows packed tight. Binds the framebuffer that was bound before again.
/// Needs the GL context current.
std::vector<uint8_t> readFramebuffer(GLuint framebuffer, int width, int height);

}  // namespace eng

/// Logs any pending GL errors with the calling position. Cheap enough for every build.
#define ENG_CHECK_GL() ::eng::checkGLError(__FILE__, __func__, __LINE__)
