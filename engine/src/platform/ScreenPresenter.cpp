/*
 * Draws a finished screen texture onto framebuffer 0 as one textured triangle strip, either
 * stretched over the whole surface or fitted with margins. Call init first, with the context
 * current; it builds the program and vertex buffer that drawStrip uses. Each present call opens a
 * PresentStateGuard before touching GL, sets the framebuffer, viewport and capabilities, and then
 * draws; the guard's destructor puts the saved state back. Code added to the pass that changes
 * other GL state must extend the guard as well.
 */
#include "platform/ScreenPresenter.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Fixed locations, bound before linking, let the guard save exactly the two attributes that
// drawStrip sets up.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
// Capabilities the present pass switches off; the engine's drawing may have left them on.
constexpr GLenum kPresentDisabled[] = {GL_BLEND, GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST,
                                       GL_CULL_FACE};

// The #version line must be the first in a shader, so the raw string starts with it and not with a
// line break.
constexpr char kPresentVertexShader[] = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    v_texCoord = a_texCoord;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// The sampler u_texture is never set: a uniform starts at 0 after linking, which means texture
// unit 0, the unit the guard makes active.
constexpr char kPresentFragmentShader[] = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// x, y, u, v of a strip covering the whole window. Both the screen texture and the window's
// framebuffer keep their bottom row first, so no flip is needed.
constexpr GLfloat kFullScreenStrip[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};

// Returns 0 after logging GL's message when compilation fails, with the shader already deleted.
// The message is cut to fit 512 bytes, terminator included.
GLuint compileShader(GLenum type, const char* source, const char* viewName) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        logError("%s: present shader does not compile: %s", viewName, message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint createPresentProgram(const char* viewName) {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, kPresentVertexShader, viewName);
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, kPresentFragmentShader, viewName);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Attribute locations take effect at the next link, so they must be bound before
        // glLinkProgram.
        glBindAttribLocation(program, kPositionAttribute, "a_position");
        glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            logError("%s: present program does not link", viewName);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Runs on every path: GL ignores the name 0, and a shader still attached to a program is only
    // marked and goes when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// One vertex attribute's array setup, as the engine's renderer left it.
struct AttributeState {
    GLint enabled = 0, size = 4, type = GL_FLOAT, normalized = 0, stride = 0, buffer = 0;
    void* pointer = nullptr;

    void capture(GLuint index) {
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    }
    void restore(GLuint index) const {
        // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER, so the
        // attribute's own buffer must be bound first. This changes that binding, and the caller
        // has to restore it afterwards.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
        glVertexAttribPointer(index, size, static_cast<GLenum>(type),
                              normalized ? GL_TRUE : GL_FALSE, stride, pointer);
        if (enabled) {
            glEnableVertexAttribArray(index);
        } else {
            glDisableVertexAttribArray(index);
        }
    }
};

// The GL state the present pass changes, put back afterwards so that the renderer's own record
// of the state stays true.
class PresentStateGuard {
public:
    PresentStateGuard() {
        for (size_t i = 0; i < kCapabilityCount; ++i)
            m_enabled[i] = glIsEnabled(kPresentDisabled[i]);
        glGetIntegerv(GL_CURRENT_PROGRAM, &m_program);
        // The active unit is read before switching to unit 0, and the texture binding after it,
        // because GL_TEXTURE_BINDING_2D reports the active unit only.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_arrayBuffer);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_framebuffer);
        glGetIntegerv(GL_VIEWPORT, m_viewport);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, m_clearColor);
        m_position.capture(kPositionAttribute);
        m_texCoord.capture(kTexCoordAttribute);
    }
    ~PresentStateGuard() {
        for (size_t i = 0; i < kCapabilityCount; ++i) {
            if (m_enabled[i]) {
                glEnable(kPresentDisabled[i]);
            } else {
                glDisable(kPresentDisabled[i]);
            }
        }
        // The attributes come before the array buffer, since restoring each one rebinds
        // GL_ARRAY_BUFFER.
        m_position.restore(kPositionAttribute);
        m_texCoord.restore(kTexCoordAttribute);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(m_arrayBuffer));
        glUseProgram(static_cast<GLuint>(m_program));
        // Unit 0 is still active here, so its texture goes back to the right unit; only then is
        // the earlier active unit selected.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
        glActiveTexture(static_cast<GLenum>(m_activeTexture));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_framebuffer));
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
    }
    PresentStateGuard(const PresentStateGuard&) = delete;
    PresentStateGuard& operator=(const PresentStateGuard&) = delete;

private:
    // Taken from the list itself, so a capability added there is saved and restored without
    // further changes.
    static constexpr size_t kCapabilityCount = std::size(kPresentDisabled);
    GLboolean m_enabled[kCapabilityCount] = {};
    GLint m_program = 0, m_activeTexture = GL_TEXTURE0, m_texture = 0, m_arrayBuffer = 0;
    GLint m_framebuffer = 0;
    GLint m_viewport[4] = {};
    GLfloat m_clearColor[4] = {};
    AttributeState m_position, m_texCoord;
};

}  // namespace

void ScreenPresenter::destroy() {
    if (m_program)
        glDeleteProgram(m_program);
    if (m_strip)
        glDeleteBuffers(1, &m_strip);
    // Clearing the names lets destroy be called again without deleting anything twice.
    m_program = 0;
    m_strip = 0;
}

// When the program fails, this returns before making the buffer, so the call leaves nothing behind
// to delete.
bool ScreenPresenter::init(const char* viewName) {
    m_program = createPresentProgram(viewName);
    if (!m_program)
        return false;
    // In a buffer: WebGL draws from no client-side arrays.
    GLint bound = 0;
    // The engine's array buffer binding is saved by hand, because no PresentStateGuard is at work
    // here.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    glGenBuffers(1, &m_strip);
    glBindBuffer(GL_ARRAY_BUFFER, m_strip);
    glBufferData(GL_ARRAY_BUFFER, sizeof kFullScreenStrip, kFullScreenStrip, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(bound));
    return true;
}

void ScreenPresenter::present(uint32_t screenTexture, int width, int height) const {
    PresentStateGuard guard;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    for (GLenum capability : kPresentDisabled)
        glDisable(capability);
    drawStrip(screenTexture);
}

// Uses the smaller of the two ratios so that both sides fit. An 800 x 600 frame on 1920 x 1080 has
// ratios 2.4 and 1.8; 1.8 gives 1440 x 1080 at x = 240, y = 0. A side below 1 gives an empty
// placement.
ScreenPresenter::Placement ScreenPresenter::fit(int frameWidth, int frameHeight, int width,
                                                int height) {
    if (frameWidth < 1 || frameHeight < 1 || width < 1 || height < 1)
        return {};
    const double scale = std::min(static_cast<double>(width) / frameWidth,
                                  static_cast<double>(height) / frameHeight);
    Placement placement;
    // The clamp keeps a very thin frame visible and stops rounding from passing the surface's
    // edge: 10000 x 1 on 100 x 100 scales to a height of 0.01, which rounds to 0 and becomes 1.
    placement.width = std::clamp(static_cast<int>(std::lround(frameWidth * scale)), 1, width);
    placement.height = std::clamp(static_cast<int>(std::lround(frameHeight * scale)), 1, height);
    placement.x = (width - placement.width) / 2;
    placement.y = (height - placement.height) / 2;
    return placement;
}

void ScreenPresenter::presentLetterboxed(uint32_t screenTexture, int frameWidth, int frameHeight,
                                         int width, int height, const float margin[3]) const {
    PresentStateGuard guard;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The scissor test must be off before the clear, which it would otherwise confine to the
    // scissor box.
    for (GLenum capability : kPresentDisabled)
        glDisable(capability);
    const Placement placement = fit(frameWidth, frameHeight, width, height);
    // The clear is skipped when the frame covers the surface, as the strip then overwrites every
    // pixel. For an empty placement on a real surface the clear still runs, leaving just the
    // margin colour.
    if (placement.width < width || placement.height < height) {
        glViewport(0, 0, width, height);
        glClearColor(margin[0], margin[1], margin[2], 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(placement.x, placement.y, placement.width, placement.height);
    drawStrip(screenTexture);
}

// Expects unit 0 active and the caller's viewport set, as the strip spans whatever the viewport
// covers.
void ScreenPresenter::drawStrip(uint32_t screenTexture) const {
    glUseProgram(m_program);
    glBindTexture(GL_TEXTURE_2D, screenTexture);
    glBindBuffer(GL_ARRAY_BUFFER, m_strip);
    // A vertex is four floats, so 16 bytes apart, with the texture coordinates 8 bytes in. The
    // pointers are offsets into m_strip, which must be bound when they are set.
    const GLsizei stride = 4 * sizeof(GLfloat);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(GLfloat)));
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace eng
