/*
 * Runs the engine's GL drawing without any window or surface, into the offscreen framebuffer that
 * GLView creates. The views share one EGL display and config, opened on first use, while each has
 * a context of its own. init makes that context current before building the framebuffer, and the
 * destructor deletes the framebuffer before the context. Call closeDisplay once the views are
 * gone, since their destructors still use the display.
 */
#include "engine/platform/HeadlessView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "engine/core/Log.h"
#include "platform/DriverPreload.h"

namespace eng {

namespace {

struct SharedDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
};

// The 0 in the second pass is passed on purpose: it matches any surface type, whereas leaving the
// attribute out would make EGL ask for window support.
bool chooseConfig(EGLDisplay display, EGLConfig& config) {
    // A pbuffer-capable config first; any ES 2 config does, since no surface is ever made.
    for (EGLint surfaceType : {EGL_PBUFFER_BIT, 0}) {
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                     surfaceType, EGL_NONE};
        EGLint count = 0;
        if (eglChooseConfig(display, attributes, &config, 1, &count) && count > 0)
            return true;
    }
    return false;
}

// The display is stored only once every step has worked, so callers need to test just that field.
// The driver is pinned before the display opens.
SharedDisplay openDisplay() {
    keepGLDriverLoaded();
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        logError("HeadlessView: EGL has no eglGetPlatformDisplayEXT");
        return {};
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        logError("HeadlessView: no surfaceless EGL display (error 0x%x)", eglGetError());
        return {};
    }
    SharedDisplay shared;
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !chooseConfig(display, shared.config)) {
        logError("HeadlessView: no OpenGL ES 2 config (error 0x%x)", eglGetError());
        eglTerminate(display);
        return {};
    }
    shared.display = display;
    return shared;
}

// Every headless view shares one display, opened on first use and kept until the program
// closes it: EGL displays are not reference counted, so terminating it when one view goes
// would pull the contexts of the others away.
SharedDisplay& sharedDisplay() {
    // The initialiser runs once, so a failed opening is remembered too and later views fail
    // without another try.
    static SharedDisplay shared = openDisplay();
    return shared;
}

}  // namespace

void HeadlessView::closeDisplay() {
    SharedDisplay& shared = sharedDisplay();
    if (shared.display == EGL_NO_DISPLAY)
        return;
    eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglTerminate(shared.display);
    eglReleaseThread();
    // The emptied entry makes a second call do nothing. The display is not opened again, so later
    // views fail in init.
    shared = SharedDisplay();
}

HeadlessView* HeadlessView::create(const Size& frameSize) {
    return createWithInit<HeadlessView>(frameSize);
}

// On success the new context stays current on the calling thread.
bool HeadlessView::init(const Size& frameSize) {
    if (frameSize.width < 1 || frameSize.height < 1) {
        logError("HeadlessView: invalid frame size %.1f x %.1f", frameSize.width, frameSize.height);
        return false;
    }
    const SharedDisplay& shared = sharedDisplay();
    if (shared.display == EGL_NO_DISPLAY)
        return false;
    eglBindAPI(EGL_OPENGL_ES_API);  // the bound API is per thread
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context =
        eglCreateContext(shared.display, shared.config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        logError("HeadlessView: cannot create an OpenGL ES 2 context (error 0x%x)", eglGetError());
        return false;
    }
    // Stored before the remaining steps, so the destructor can destroy the context if one of them
    // fails.
    m_context = context;
    if (!eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        logError("HeadlessView: cannot make the context current without a surface (error 0x%x)",
                 eglGetError());
        return false;
    }
    return createScreenFramebuffer(frameSize);
}

HeadlessView::~HeadlessView() {
    if (!m_context)
        return;
    const SharedDisplay& shared = sharedDisplay();
    EGLContext previous = eglGetCurrentContext();
    // The framebuffer objects belong to this view's context, so it must be current while they are
    // deleted.
    makeCurrent();
    destroyScreenFramebuffer();
    // Leave another view's context current if it was, so its user carries on undisturbed.
    EGLContext restored = previous == m_context ? EGL_NO_CONTEXT : previous;
    eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, restored);
    eglDestroyContext(shared.display, m_context);
}

// Skips the switch when the context is already current, and does nothing before init has made one.
void HeadlessView::makeCurrent() {
    if (!m_context || eglGetCurrentContext() == m_context)
        return;
    if (!eglMakeCurrent(sharedDisplay().display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
        logError("HeadlessView: cannot make the context current (error 0x%x)", eglGetError());
    }
}

// There is no surface to swap: the frame stays in the screen framebuffer, and the flush just sends
// pending commands on.
void HeadlessView::present() {
    glFlush();
}

}  // namespace eng
