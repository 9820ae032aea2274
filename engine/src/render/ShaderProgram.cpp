/*
 * Turns a pair of GLSL ES sources into a linked GL program and hands out its uniform locations.
 * Each source passes through compileStage, which adds a shared header and logs compiler errors;
 * init then links the two stages with fixed attribute slots. The resulting program name lives in
 * m_program, which use, the uniform lookup and the destructor all rely on. These calls need a
 * current GL context.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace eng {

namespace {

const char* stageName(GLenum stage) {
    return stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
}

// GL counts the terminating NUL in the length and reports 0 when there is no log, so the buffer is
// at least one byte and the result is then an empty string.
std::string shaderInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string programInfoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// Returns the shader name, or 0 after logging why it did not compile.
GLuint compileStage(GLenum stage, const std::string& body) {
    std::string source = "#version 100\n";
    // GLSL ES gives floats no default precision in fragment shaders, so a body that omits one
    // would not compile.
    if (stage == GL_FRAGMENT_SHADER)
        source += "precision mediump float;\n";
    source += body;
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    logError("ShaderProgram: %s shader failed to compile: %s", stageName(stage),
             shaderInfoLog(shader).c_str());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram* ShaderProgram::create(const std::string& vertexSource,
                                     const std::string& fragmentSource) {
    return createWithInit<ShaderProgram>(vertexSource, fragmentSource);
}

const char* ShaderProgram::defaultVertexSource() {
    return "attribute vec4 a_position;\n"
           "attribute vec2 a_texCoord;\n"
           "attribute vec4 a_color;\n"
           "uniform mat4 u_projection;\n"
           "varying vec2 v_texCoord;\n"
           "varying vec4 v_color;\n"
           "void main() {\n"
           "    gl_Position = u_projection * a_position;\n"
           "    v_texCoord = a_texCoord;\n"
           "    v_color = a_color;\n"
           "}\n";
}

bool ShaderProgram::init(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint vertexShader = compileStage(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragmentShader = compileStage(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both. One name may
    // be 0 here, which glDeleteShader ignores.
    if (!vertexShader || !fragmentShader) {
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertexShader);
    glAttachShader(m_program, fragmentShader);
    // Attribute bindings take effect only at link time, so they must come before glLinkProgram.
    // Fixed slots let vertex setup use the ATTRIB_ constants without querying each program.
    glBindAttribLocation(m_program, ATTRIB_POSITION, "a_position");
    glBindAttribLocation(m_program, ATTRIB_TEX_COORD, "a_texCoord");
    glBindAttribLocation(m_program, ATTRIB_COLOR, "a_color");
    glLinkProgram(m_program);
    // The program keeps the compiled code; the shader objects go with it.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        logError("ShaderProgram: program failed to link: %s", programInfoLog(m_program).c_str());
        // The failed program stays in m_program, and the destructor deletes it.
        return false;
    }
    return true;
}

ShaderProgram::~ShaderProgram() {
    if (m_program)
        glDeleteProgram(m_program);
}

void ShaderProgram::use() const {
    glUseProgram(m_program);
}

// Asks GL once per name and caches the answer. A name the program lacks yields -1, which is cached
// too, so repeated misses also skip the GL query.
int ShaderProgram::getUniformLocation(const std::string& name) const {
    auto it = m_uniformLocations.find(name);
    if (it != m_uniformLocations.end())
        return it->second;
    const int location = glGetUniformLocation(m_program, name.c_str());
    m_uniformLocations.emplace(name, location);
    return location;
}

}  // namespace eng
