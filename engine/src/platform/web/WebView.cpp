/*
 * Runs a view on a page's canvas through Emscripten. Browser callbacks turn mouse, touch, key,
 * visibility and blur events into queued inputs, and pollEvents later hands these to the view in
 * the order they arrived, so the callbacks never call the view's handlers themselves. The init
 * method creates the WebGL context, the presenter and an off-screen framebuffer before it starts
 * listening; present then puts that framebuffer's texture on the canvas. The callbacks hold a raw
 * pointer to the Backend, so the destructor removes them before anything else.
 */
#include "engine/platform/WebView.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "platform/ScreenPresenter.h"

namespace eng {

namespace {

// JavaScript, kept as written.
// clang-format off
// The canvas's top-left corner in the page's client coordinates (CSS pixels).
EM_JS(void, canvasClientOrigin, (const char* selector, double* x, double* y), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const rect = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[x >> 3] = rect.left;
    HEAPF64[y >> 3] = rect.top;
});
// clang-format on

bool isBackKey(const EmscriptenKeyboardEvent& event) {
    // Matches the DOM key value, which is case-sensitive text, not a key code.
    return std::strcmp(event.key, "Escape") == 0 || std::strcmp(event.key, "Backspace") == 0;
}

// Hands one queued input to the view's entry points.
void deliver(GLView& view, const ViewInput& input) {
    // The position and id are read only for touches, and the pressed flag only for the back key;
    // the background and foreground kinds carry nothing else.
    switch (input.kind) {
        case ViewInput::Kind::TouchBegin:
            view.handleTouchBegin(input.id, input.x, input.y);
            break;
        case ViewInput::Kind::TouchMove:
            view.handleTouchMove(input.id, input.x, input.y);
            break;
        case ViewInput::Kind::TouchEnd:
            view.handleTouchEnd(input.id, input.x, input.y);
            break;
        case ViewInput::Kind::TouchCancel:
            view.handleTouchCancel(input.id, input.x, input.y);
            break;
        case ViewInput::Kind::BackKey:
            view.handleBackKey(input.pressed);
            break;
        case ViewInput::Kind::EnterBackground:
            view.handleEnterBackground();
            break;
        case ViewInput::Kind::EnterForeground:
            view.handleEnterForeground();
            break;
    }
}

}  // namespace

// The state shared by the browser callbacks and the view. Its address is registered as the
// callbacks' user pointer, so the object must stay where it is while they are installed.
struct WebView::Backend {
    // A CSS selector, used for document.querySelector as well as for the Emscripten calls.
    std::string canvas;
    // Zero means no context, and the destructor then skips the GL clean-up.
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    ScreenPresenter presenter;
    // Inputs in arrival order, with positions in frame pixels, waiting for the next pollEvents.
    std::vector<ViewInput> queued;
    bool mouseDown = false;
    // The last mouse input queued; onBlur takes its position for the cancel.
    ViewInput lastMouse{ViewInput::Kind::TouchMove};

    Size canvasPixels() const {
        int width = 0, height = 0;
        // This is the canvas's own pixel size (its width and height attributes), not the size at
        // which the page shows it.
        emscripten_get_canvas_element_size(canvas.c_str(), &width, &height);
        return Size(static_cast<float>(width), static_cast<float>(height));
    }

    // Client coordinates (CSS pixels) into frame pixels: the canvas may be drawn scaled.
    void toFramePixels(double clientX, double clientY, float& x, float& y) const {
        double left = 0, top = 0, cssWidth = 0, cssHeight = 0;
        // Origin and sizes are looked up for each event, so scrolling or a new page layout needs
        // no extra handling.
        canvasClientOrigin(canvas.c_str(), &left, &top);
        emscripten_get_element_css_size(canvas.c_str(), &cssWidth, &cssHeight);
        const Size pixels = canvasPixels();
        // A canvas of 1280 pixels shown 640 CSS pixels wide has a scale of 2. With its left edge
        // at 100, clientX 260 becomes (260 - 100) * 2 = 320. A CSS size of zero falls back to a
        // scale of 1.
        x = static_cast<float>((clientX - left) * (cssWidth > 0 ? pixels.width / cssWidth : 1));
        y = static_cast<float>((clientY - top) * (cssHeight > 0 ? pixels.height / cssHeight : 1));
    }

    void queueMouse(ViewInput::Kind kind, const EmscriptenMouseEvent& event) {
        // The mouse acts as touch id 0.
        ViewInput input{kind, 0};
        toFramePixels(static_cast<double>(event.clientX), static_cast<double>(event.clientY),
                      input.x, input.y);
        lastMouse = input;
        queued.push_back(input);
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* user) {
        Backend& self = *static_cast<Backend*>(user);
        // A drag starts on the left button only, and moves and releases count only while one is
        // on. Anything else returns EM_FALSE, which leaves the browser's default action alone, as
        // these callbacks also see the rest of the page.
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0 && !self.mouseDown) {
            self.mouseDown = true;
            self.queueMouse(ViewInput::Kind::TouchBegin, *event);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && self.mouseDown) {
            self.queueMouse(ViewInput::Kind::TouchMove, *event);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0 && self.mouseDown) {
            self.mouseDown = false;
            self.queueMouse(ViewInput::Kind::TouchEnd, *event);
        } else {
            return EM_FALSE;
        }
        return EM_TRUE;
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* user) {
        Backend& self = *static_cast<Backend*>(user);
        // Stands for touchmove, the one registered touch event not tested for below.
        ViewInput::Kind kind = ViewInput::Kind::TouchMove;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            kind = ViewInput::Kind::TouchBegin;
        } else if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
            kind = ViewInput::Kind::TouchEnd;
        } else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            kind = ViewInput::Kind::TouchCancel;
        }
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& point = event->touches[i];
            // The list also holds fingers that did not take part in this event. With two fingers
            // down and one moving, there are two entries but only one input is queued.
            if (!point.isChanged)
                continue;
            ViewInput input{kind, static_cast<int>(point.identifier)};
            self.toFramePixels(static_cast<double>(point.clientX),
                               static_cast<double>(point.clientY), input.x, input.y);
            self.queued.push_back(input);
        }
        return EM_TRUE;  // no page scrolling and no emulated mouse events under a finger
    }

    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
        if (!isBackKey(*event))
            return EM_FALSE;
        // A repeat is not queued but is still reported as handled, so holding Backspace does not
        // reach the browser either.
        if (!event->repeat) {
            ViewInput input{ViewInput::Kind::BackKey};
            input.pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
            static_cast<Backend*>(user)->queued.push_back(input);
        }
        return EM_TRUE;  // Backspace would otherwise leave the page in some browsers
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
        // Only queued: the view hears of the change at its next pollEvents, after any inputs that
        // came earlier.
        static_cast<Backend*>(user)->queued.push_back(
            {event->hidden ? ViewInput::Kind::EnterBackground : ViewInput::Kind::EnterForeground});
        return EM_FALSE;
    }

    // A page that loses the focus mid-drag never sees the button come up.
    static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
        Backend& self = *static_cast<Backend*>(user);
        if (self.mouseDown) {
            // Cleared so that a release arriving later is ignored and the touch does not end
            // twice.
            self.mouseDown = false;
            // A copy of the last mouse input with only its kind changed, so the cancel carries the
            // same id and the last known position.
            ViewInput cancel = self.lastMouse;
            cancel.kind = ViewInput::Kind::TouchCancel;
            self.queued.push_back(cancel);
        }
        return EM_FALSE;
    }

    // Registers the callbacks, or (`on` false) removes them.
    void listen(bool on) {
        const char* target = canvas.c_str();
        const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
        // Emscripten removes a handler when given a null function, so one list of calls serves
        // both to install and to remove.
        void* user = on ? this : nullptr;
        const em_mouse_callback_func mouse = on ? onMouse : nullptr;
        const em_touch_callback_func touch = on ? onTouch : nullptr;
        const em_key_callback_func key = on ? onKey : nullptr;
        // Moves and releases are followed on the whole window, so a drag may leave the canvas.
        emscripten_set_mousedown_callback(target, user, EM_TRUE, mouse);
        emscripten_set_mousemove_callback(window, user, EM_TRUE, mouse);
        emscripten_set_mouseup_callback(window, user, EM_TRUE, mouse);
        // Touches need no window-wide handlers: the browser keeps sending a touch's events to the
        // element where it began.
        emscripten_set_touchstart_callback(target, user, EM_TRUE, touch);
        emscripten_set_touchmove_callback(target, user, EM_TRUE, touch);
        emscripten_set_touchend_callback(target, user, EM_TRUE, touch);
        emscripten_set_touchcancel_callback(target, user, EM_TRUE, touch);
        emscripten_set_keydown_callback(window, user, EM_TRUE, key);
        emscripten_set_keyup_callback(window, user, EM_TRUE, key);
        emscripten_set_visibilitychange_callback(user, EM_FALSE, on ? onVisibility : nullptr);
        emscripten_set_blur_callback(window, user, EM_FALSE, on ? onBlur : nullptr);
    }
};

WebView* WebView::create(const std::string& canvas) {
    return createWithInit<WebView>(canvas);
}

WebView::WebView() : m_backend(std::make_unique<Backend>()) {}

bool WebView::init(const std::string& canvas) {
    // Stored first, because canvasPixels and listen read the selector from here.
    m_backend->canvas = canvas;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // The canvas only receives the finished picture, so it needs no depth, stencil or antialiasing
    // of its own. Without alpha the page behind does not show through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // WebGL 1 is the browser's counterpart of OpenGL ES 2.0.
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    m_backend->context = emscripten_webgl_create_context(canvas.c_str(), &attributes);
    // Emscripten reports failure as zero or a negative code. Resetting it to 0 lets the rest of
    // the class test simply for non-zero.
    if (m_backend->context <= 0) {
        logError("WebView: the canvas %s gives no WebGL context", canvas.c_str());
        m_backend->context = 0;
        return false;
    }
    makeCurrent();
    const Size frame = m_backend->canvasPixels();
    if (frame.width < 1 || frame.height < 1) {
        logError("WebView: the canvas %s has no pixels", canvas.c_str());
        return false;
    }
    // Both create GL objects, so they come after makeCurrent.
    if (!m_backend->presenter.init("WebView") || !createScreenFramebuffer(frame))
        return false;
    // Last, so a failed init has registered nothing and no input is queued before there is a
    // screen.
    m_backend->listen(true);
    return true;
}

WebView::~WebView() {
    // Done even without a context, and before the Backend goes away, since a callback firing later
    // would use a dangling pointer.
    m_backend->listen(false);
    if (!m_backend->context)
        return;
    // The deletions below act on the current context, so this view's own must be current, and it
    // is destroyed only after them.
    makeCurrent();
    destroyScreenFramebuffer();
    m_backend->presenter.destroy();
    emscripten_webgl_destroy_context(m_backend->context);
}

void WebView::makeCurrent() {
    if (m_backend->context && emscripten_webgl_get_current_context() != m_backend->context)
        emscripten_webgl_make_context_current(m_backend->context);
}

void WebView::present() {
    makeCurrent();
    // The frame follows the canvas (pollEvents picks up a new size before the frame is drawn).
    const Size frame = getFrameSize();
    m_backend->presenter.present(getScreenTexture(), static_cast<int>(frame.width),
                                 static_cast<int>(frame.height));
}

bool WebView::pollEvents() {
    // The size is compared on each call, as no resize callback is registered. A canvas with a side
    // of zero is passed over and the old frame size kept. This comes before the inputs, so their
    // handlers already see the new size.
    const Size pixels = m_backend->canvasPixels();
    if (pixels != getFrameSize() && pixels.width >= 1 && pixels.height >= 1)
        handleFrameResize(pixels);
    // Taken out first: a handler may queue more (they wait for the next frame).
    std::vector<ViewInput> inputs;
    // Swapping leaves the queue empty and the loop on its own vector; adding to a vector while
    // looping over it could invalidate the iterators.
    inputs.swap(m_backend->queued);
    for (const ViewInput& input : inputs)
        deliver(*this, input);
    // No event handled here asks the program to quit, so it keeps running.
    return true;
}

void WebView::queueInput(const ViewInput& input) {
    // Joins the same queue as the browser's events and is delivered in turn. Nothing converts the
    // position, so it must already be in frame pixels.
    m_backend->queued.push_back(input);
}

}  // namespace eng
