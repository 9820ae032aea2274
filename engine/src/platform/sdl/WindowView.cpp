/*
 * Opens an SDL window with an OpenGL ES 2.0 context and turns its events into calls on the view: a
 * left-button drag becomes touch 0, while back keys, resizes and minimising go to their own
 * handlers. The init method opens the window, then asks GL how many stencil bits it really has.
 * That answer decides in createScreen whether frames are drawn straight into the window or off
 * screen, in which case present copies them across. The SDL handles and the press and minimise
 * flags live in the Backend, which pollEvents drives synchronously.
 */
#include "engine/platform/WindowView.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/DriverPreload.h"
#include "platform/ScreenPresenter.h"

namespace eng {

namespace {

// The frame scaled down, keeping its aspect, to fit the first display's usable area.
Size fitToDisplay(const Size& frameSize) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        // With no usable bounds to go by, the window is asked for at the full frame size.
        return frameSize;
    }
    // The 1 keeps a small frame from being enlarged. A 1080 x 1920 frame on a usable area of 1920
    // x 1040 gives min(1, 1.78, 0.54), so the window opens at about 585 x 1040.
    const float scale = std::min({1.f, usable.w / frameSize.width, usable.h / frameSize.height});
    return frameSize * scale;
}

// The plain dark colour around a letterboxed frame (red, green, blue).
constexpr float kLetterboxColour[3] = {0.1f, 0.1f, 0.1f};
// The stencil bits the masks need; a window framebuffer with fewer is not drawn into.
constexpr int kStencilBitsNeeded = 8;

bool isBackKey(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_BACKSPACE ||
           scancode == SDL_SCANCODE_AC_BACK;
}

}  // namespace

struct WindowView::Backend {
    explicit Backend(WindowView& owner) : view(owner) {}

    // Read from SDL at each call and not cached, so it stays right after a resize.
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
        // A window 800 units wide with a drawable of 1600 pixels gives a scale of 2, so x = 100
        // becomes 200. A zero window side keeps the scale at 1 and avoids the division.
        const float scaleX = width > 0 ? drawable.width / width : 1.f;
        const float scaleY = height > 0 ? drawable.height / height : 1.f;
        return Vec2(x * scaleX, y * scaleY);
    }

    void onMouseButton(const SDL_MouseButtonEvent& event) {
        if (event.button != SDL_BUTTON_LEFT)
            return;
        mouse = toFramePixels(event.x, event.y);
        // The flag pairs the calls: a release is passed on only if its press was, so one that
        // arrives after the touch was cancelled by a focus loss is dropped.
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
        // Kept as well as passed on, because a later cancel has no position of its own.
        mouse = toFramePixels(event.x, event.y);
        view.handleTouchMove(0, mouse.x, mouse.y);
    }

    void onKey(const SDL_KeyboardEvent& event) {
        // Auto-repeat is dropped, so holding the key gives the view one press and one release.
        if (event.repeat || !isBackKey(event.keysym.scancode))
            return;
        view.handleBackKey(event.state == SDL_PRESSED);
    }

    void onWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The drawable size is passed, not the event's own numbers, which are in window
                // coordinates.
                view.handleFrameResize(drawableSize());
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised = true;
                view.handleEnterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                // SDL also sends this when a maximised window returns to its normal size. Only a
                // restore that follows a minimise may bring the view to the foreground.
                if (!minimised)
                    break;
                minimised = false;
                view.handleEnterForeground();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The button may come up over another window, so a drag in progress is cancelled
                // here at its last known position.
                if (!mouseDown)
                    break;
                mouseDown = false;
                view.handleTouchCancel(0, mouse.x, mouse.y);
                break;
            default:
                break;
        }
    }

    // Whether the window's own framebuffer has what the renderer needs to draw into it.
    bool windowFramebufferUsable() const {
        GLint bound = 0, stencilBits = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        // The stencil query answers for the bound framebuffer, so the window's own (0) is bound
        // for it and the earlier binding put back. The context must already be current.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        return stencilBits >= kStencilBitsNeeded;
    }

    WindowView& view;
    // Set once SDL's video has started, so the destructor quits only what this view began.
    bool videoStarted = false;
    bool drawIntoWindow = false;  // the window's framebuffer can take the frame
    // The window and context are owned here and stay null until opened, which is how the
    // destructor knows what to release.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ScreenPresenter presenter;
    // True from a touch begin passed to the view until its end or cancel.
    bool mouseDown = false;
    Vec2 mouse;  // last mouse position in frame pixels
    bool minimised = false;
};

WindowView* WindowView::create(const std::string& title, const Size& frameSize) {
    return createWithInit<WindowView>(title, frameSize);
}

WindowView::WindowView() : m_backend(std::make_unique<Backend>(*this)) {}

bool WindowView::init(const std::string& title, const Size& frameSize) {
    // Checked before SDL is touched, and it also keeps zero out of the divisions in fitToDisplay.
    if (frameSize.width < 1 || frameSize.height < 1) {
        logError("WindowView: invalid frame size %.1f x %.1f", frameSize.width, frameSize.height);
        return false;
    }
    keepGLDriverLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("WindowView: no video: %s", SDL_GetError());
        return false;
    }
    m_backend->videoStarted = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth and stencil in the window's framebuffer, so the frame can be drawn straight into it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBitsNeeded);

    const Size windowSize = fitToDisplay(frameSize);
    const auto openWindow = [&] {
        // The casts round down, so a very thin frame scaled to fit could reach 0; each side is
        // held to at least 1.
        return SDL_CreateWindow(
            title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
            std::max(1, static_cast<int>(windowSize.width)),
            std::max(1, static_cast<int>(windowSize.height)),
            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    };
    m_backend->window = openWindow();
    if (!m_backend->window) {
        // No such framebuffer here: the frame is then drawn off screen and copied.
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        m_backend->window = openWindow();
    }
    // From here on a failure just returns: the destructor checks each handle and releases what was
    // opened.
    if (!m_backend->window) {
        logError("WindowView: cannot open a window: %s", SDL_GetError());
        return false;
    }
    m_backend->context = SDL_GL_CreateContext(m_backend->window);
    if (!m_backend->context) {
        logError("WindowView: cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    makeCurrent();
    SDL_GL_SetSwapInterval(0);  // the main loop paces the frames itself
    // The attributes were only a request, so the real stencil size is measured. This needs the
    // context made current above.
    m_backend->drawIntoWindow = m_backend->windowFramebufferUsable();
    if (!m_backend->drawIntoWindow)
        logInfo("WindowView: the window has no stencil buffer; frames are drawn off screen");
    // The screen takes the drawable's size, not the size asked for, since scaling to the display
    // or a high-density screen can make them differ.
    return m_backend->presenter.init("WindowView") && createScreen(m_backend->drawableSize());
}

bool WindowView::createScreen(const Size& frameSize) {
    // Drawing straight into the window needs an exact match. With a drawable of 1280 x 720, a 1280
    // x 720 frame goes direct, while a 1920 x 1080 one gets its own framebuffer and is letterboxed
    // by present.
    if (m_backend->drawIntoWindow && frameSize == m_backend->drawableSize()) {
        useWindowFramebuffer(frameSize);
        return true;
    }
    return createScreenFramebuffer(frameSize);
}

WindowView::~WindowView() {
    // Order matters: the GL objects go while their context is current, then the context, then the
    // window it was made for, and SDL's video last.
    if (m_backend->context) {
        makeCurrent();
        destroyScreenFramebuffer();
        m_backend->presenter.destroy();
        SDL_GL_MakeCurrent(m_backend->window, nullptr);
        SDL_GL_DeleteContext(m_backend->context);
    }
    if (m_backend->window)
        SDL_DestroyWindow(m_backend->window);
    if (m_backend->videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowView::makeCurrent() {
    // Costs little when the context is already current, and does nothing before there is one. A
    // failed switch is logged but not reported to the caller.
    if (!m_backend->context || SDL_GL_GetCurrentContext() == m_backend->context)
        return;
    if (SDL_GL_MakeCurrent(m_backend->window, m_backend->context) != 0) {
        logError("WindowView: cannot make the context current: %s", SDL_GetError());
    }
}

void WindowView::present() {
    makeCurrent();
    keepFrameIfAsked();
    // Drawn into the window, the frame already is where it shows (a resize not handled yet
    // shows for one frame as it was drawn).
    if (!drawsIntoWindow()) {
        const Size frame = getFrameSize();
        const Size drawable = m_backend->drawableSize();
        m_backend->presenter.presentLetterboxed(
            getScreenTexture(), static_cast<int>(frame.width), static_cast<int>(frame.height),
            static_cast<int>(drawable.width), static_cast<int>(drawable.height), kLetterboxColour);
        // Counts only frames that needed the copy; those drawn into the window leave it unchanged.
        ++m_framesCopied;
    }
    // After a swap the back buffer's contents are undefined, so whatever reads the frame must come
    // before this.
    SDL_GL_SwapWindow(m_backend->window);
}

bool WindowView::pollEvents() {
    bool running = true;
    SDL_Event event;
    // Empties the whole queue even after a quit, so events behind it are still delivered. The quit
    // is reported by this call alone, as the flag is local.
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
