/*
 * Helpers that log pending OpenGL errors with their place in the source and copy a framebuffer's
 * pixels into memory; both need a current context.
 */
#include "engine/render/GL.h"

#include <cstring>

#include "engine/core/Log.h"

namespace eng {

void checkGLError(const char* file, const char* function, int line) {
    const char* slash = std::strrchr(file, '/');
    const char* baseName = slash ? slash + 1 : file;
    // GL can hold several error flags and each call clears one, so it is asked until none is left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        logError("OpenGL error 0x%04X in %s %s %d\n", error, baseName, function, line);
    }
}

std::vector<uint8_t> readFramebuffer(GLuint framebuffer, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Rows of four-byte pixels are packed tight under any alignment.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL returns the bottom row first.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    return pixels;
}

}  // namespace eng
