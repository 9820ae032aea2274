#include "engine/platform/WindowView.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "platform/DriverPreload.h"

namespace eng {

namespace {

constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
// Capabilities the present pass switches off; the engine's drawing may have left them on.
constexpr GLenum kPresentDisabled[] = {GL_BLEND, GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST,
                                       GL_CULL_FACE};

constexpr char kPresentVertexShader[] = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    v_texCoord = a_texCoord;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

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

GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        log("WindowView: present shader does not compile: %s", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint createPresentProgram() {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, kPresentVertexShader);
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, kPresentFragmentShader);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glBindAttribLocation(program, kPositionAttribute, "a_position");
        glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            log("WindowView: present program does not link");
            glDeleteProgram(program);
            program = 0;
        }
    }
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
        glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_arrayBuffer);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_framebuffer);
        glGetIntegerv(GL_VIEWPORT, m_viewport);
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
        m_position.restore(kPositionAttribute);
        m_texCoord.restore(kTexCoordAttribute);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(m_arrayBuffer));
        glUseProgram(static_cast<GLuint>(m_program));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
        glActiveTexture(static_cast<GLenum>(m_activeTexture));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_framebuffer));
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    }
    PresentStateGuard(const PresentStateGuard&) = delete;
    PresentStateGuard& operator=(const PresentStateGuard&) = delete;

private:
    static constexpr size_t kCapabilityCount = std::size(kPresentDisabled);
    GLboolean m_enabled[kCapabilityCount] = {};
    GLint m_program = 0, m_activeTexture = GL_TEXTURE0, m_texture = 0, m_arrayBuffer = 0;
    GLint m_framebuffer = 0;
    GLint m_viewport[4] = {};
    AttributeState m_position, m_texCoord;
};

// The frame scaled down, keeping its aspect, to fit the first display's usable area.
Size fitToDisplay(const Size& frameSize) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return frameSize;
    }
    const float scale = std::min({1.f, usable.w / frameSize.width, usable.h / frameSize.height});
    return frameSize * scale;
}

bool isBackKey(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_BACKSPACE ||
           scancode == SDL_SCANCODE_AC_BACK;
}

}  // namespace

struct WindowView::Backend {
    explicit Backend(WindowView& owner) : view(owner) {}

    Size drawableSize() const {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        return Size(static_cast<float>(width), static_cast<float>(height));
    }

    // Mouse positions come in window coordinates; frame pixels differ on high-density screens.
    Vec2 toFramePixels(int x, int y) const {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        const Size drawable = drawableSize();
        const float scaleX = width > 0 ? drawable.width / width : 1.f;
        const float scaleY = height > 0 ? drawable.height / height : 1.f;
        return Vec2(x * scaleX, y * scaleY);
    }

    void onMouseButton(const SDL_MouseButtonEvent& event) {
        if (event.button != SDL_BUTTON_LEFT)
            return;
        mouse = toFramePixels(event.x, event.y);
        if (event.state == SDL_PRESSED && !mouseDown) {
            mouseDown = true;
            view.handleTouchBegin(0, mouse.x, mouse.y);
        } else if (event.state == SDL_RELEASED && mouseDown) {
            mouseDown = false;
            view.handleTouchEnd(0, mouse.x, mouse.y);
        }
    }

    void onMouseMotion(const SDL_MouseMotionEvent& event) {
        if (!mouseDown)
            return;
        mouse = toFramePixels(event.x, event.y);
        view.handleTouchMove(0, mouse.x, mouse.y);
    }

    void onKey(const SDL_KeyboardEvent& event) {
        if (event.repeat || !isBackKey(event.keysym.scancode))
            return;
        view.handleBackKey(event.state == SDL_PRESSED);
    }

    void onWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                view.handleFrameResize(drawableSize());
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised = true;
                view.handleEnterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (!minimised)
                    break;
                minimised = false;
                view.handleEnterForeground();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (!mouseDown)
                    break;
                mouseDown = false;
                view.handleTouchCancel(0, mouse.x, mouse.y);
                break;
            default:
                break;
        }
    }

    WindowView& view;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint presentProgram = 0;
    bool mouseDown = false;
    Vec2 mouse;  // last mouse position in frame pixels
    bool minimised = false;
};

WindowView* WindowView::create(const std::string& title, const Size& frameSize) {
    return createWithInit<WindowView>(title, frameSize);
}

WindowView::WindowView() : m_backend(std::make_unique<Backend>(*this)) {}

bool WindowView::init(const std::string& title, const Size& frameSize) {
    if (frameSize.width < 1 || frameSize.height < 1) {
        log("WindowView: invalid frame size %.1f x %.1f", frameSize.width, frameSize.height);
        return false;
    }
    keepGLDriverLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("WindowView: no video: %s", SDL_GetError());
        return false;
    }
    m_backend->videoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const Size windowSize = fitToDisplay(frameSize);
    m_backend->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, static_cast<int>(windowSize.width)),
                         std::max(1, static_cast<int>(windowSize.height)),
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_backend->window) {
        log("WindowView: cannot open a window: %s", SDL_GetError());
        return false;
    }
    m_backend->context = SDL_GL_CreateContext(m_backend->window);
    if (!m_backend->context) {
        log("WindowView: cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    makeCurrent();
    SDL_GL_SetSwapInterval(0);  // the main loop paces the frames itself
    m_backend->presentProgram = createPresentProgram();
    return m_backend->presentProgram && createScreenFramebuffer(m_backend->drawableSize());
}

WindowView::~WindowView() {
    if (m_backend->context) {
        makeCurrent();
        destroyScreenFramebuffer();
        if (m_backend->presentProgram)
            glDeleteProgram(m_backend->presentProgram);
        SDL_GL_MakeCurrent(m_backend->window, nullptr);
        SDL_GL_DeleteContext(m_backend->context);
    }
    if (m_backend->window)
        SDL_DestroyWindow(m_backend->window);
    if (m_backend->videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowView::makeCurrent() {
    if (!m_backend->context || SDL_GL_GetCurrentContext() == m_backend->context)
        return;
    if (SDL_GL_MakeCurrent(m_backend->window, m_backend->context) != 0) {
        log("WindowView: cannot make the context current: %s", SDL_GetError());
    }
}

void WindowView::present() {
    makeCurrent();
    const Size drawable = m_backend->drawableSize();
    {
        PresentStateGuard guard;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<GLsizei>(drawable.width),
                   static_cast<GLsizei>(drawable.height));
        for (GLenum capability : kPresentDisabled)
            glDisable(capability);
        glUseProgram(m_backend->presentProgram);
        glBindTexture(GL_TEXTURE_2D, getScreenTexture());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        const GLsizei stride = 4 * sizeof(GLfloat);
        glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride, kFullScreenStrip);
        glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                              kFullScreenStrip + 2);
        glEnableVertexAttribArray(kPositionAttribute);
        glEnableVertexAttribArray(kTexCoordAttribute);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    SDL_GL_SwapWindow(m_backend->window);
}

bool WindowView::pollEvents() {
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                m_backend->onMouseButton(event.button);
                break;
            case SDL_MOUSEMOTION:
                m_backend->onMouseMotion(event.motion);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                m_backend->onKey(event.key);
                break;
            case SDL_WINDOWEVENT:
                m_backend->onWindowEvent(event.window);
                break;
            default:
                break;
        }
    }
    return running;
}

}  // namespace eng
