#include "engine/render/GL.h"

#include <cstring>

#include "engine/core/Log.h"

namespace eng {

void checkGLError(const char* file, const char* function, int line) {
    const char* slash = std::strrchr(file, '/');
    const char* baseName = slash ? slash + 1 : file;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        logError("OpenGL error 0x%04X in %s %s %d\n", error, baseName, function, line);
    }
}

}  // namespace eng
