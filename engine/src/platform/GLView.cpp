/*
 * Holds what a view needs whatever its backend: the framebuffer a frame is drawn into, and the
 * path from raw input to engine events. A touch handler first shows the raw input to the observer,
 * then converts the point through the engine services, updates the Touch kept under its id in
 * m_touches and dispatches an event. The screen is either an offscreen framebuffer or the window's
 * own, and readScreen serves both, preferring a kept frame. Creating, destroying and reading the
 * screen need the view's context current.
 */
#include "engine/platform/GLView.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/platform/Application.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"

namespace eng {

namespace {

// Looks for the name as a whole word in the space-separated extension list. A plain substring
// search would also accept a longer name that merely begins with it: searching "GL_OES_depth" in
// "GL_OES_depth24" stops at '2', so the hit is refused and the search moves on one character.
bool hasGLExtension(const char* name) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        // The comparison with the start comes first, so at[-1] is never read before the string.
        const bool startsToken = at == extensions || at[-1] == ' ';
        const bool endsToken = at[length] == ' ' || at[length] == '\0';
        if (startsToken && endsToken)
            return true;
    }
    return false;
}

GLuint createColorTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // ES 2.0 samples a texture with non-power-of-two sides only with clamped edges and a filter
    // that needs no mipmaps. The default minifying filter uses mipmaps, and this texture has just
    // level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return texture;
}

// Attaches a new depth renderbuffer to the bound framebuffer, with stencil where the packed
// format exists (masks need the stencil; plain ES 2.0 only guarantees 16-bit depth).
GLuint attachDepthStencil(int width, int height) {
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (hasGLExtension("GL_OES_packed_depth_stencil")) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffer);
    } else {
        logWarn("GLView: no packed depth-stencil format; the screen has no stencil buffer");
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    return renderbuffer;
}

// Checks against both limits because the colour goes into a texture and the depth into a
// renderbuffer of the same size. With limits of 8192 and 4096, a side of 5000 is refused.
bool fitsGL(const Size& size) {
    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    const float limit = static_cast<float>(std::min(maxTexture, maxRenderbuffer));
    return size.width >= 1 && size.height >= 1 && size.width <= limit && size.height <= limit;
}

void dispatch(Event& event) {
    EngineServices::get()->getEventDispatcher()->dispatchEvent(&event);
}

void dispatchTouch(EventTouch::EventCode code, Touch* touch) {
    EventTouch event(code, {touch});
    dispatch(event);
}

// Sends the last event of a touch and forgets it; listeners may keep it longer.
void finishTouch(std::map<int, Touch*>& touches, int id, const Vec2& point,
                 EventTouch::EventCode code) {
    auto found = touches.find(id);
    if (found == touches.end())
        return;
    Touch* touch = found->second;
    // The entry goes before the dispatch, so a listener that causes input for the same id finds no
    // stale touch. The map's reference is released only after the dispatch, which keeps the
    // pointer valid while listeners run.
    touches.erase(found);
    touch->setTouchInfo(id, point.x, point.y);
    dispatchTouch(code, touch);
    touch->release();
}

}  // namespace

GLView::GLView() = default;

// Drops the map's reference to touches that are still down; no end or cancel event is sent for
// them.
GLView::~GLView() {
    for (auto& entry : m_touches)
        entry.second->release();
}

// Builds texture, framebuffer and depth in turn and keeps them only if GL calls the set complete.
// A size refused at the start leaves the old screen untouched, while a failure after that point
// leaves none. On success the new framebuffer stays bound.
bool GLView::createScreenFramebuffer(const Size& frameSize) {
    if (!fitsGL(frameSize)) {
        logError("GLView: unusable frame size %.1f x %.1f", frameSize.width, frameSize.height);
        return false;
    }
    destroyScreenFramebuffer();
    // Remembered because the helpers bind their own texture and renderbuffer; both bindings are
    // put back before the status is judged, so the failure path restores them too.
    GLint previousTexture = 0, previousRenderbuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);

    const int width = static_cast<int>(frameSize.width);
    const int height = static_cast<int>(frameSize.height);
    m_screenTexture = createColorTexture(width, height);
    glGenFramebuffers(1, &m_screenFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_screenFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_screenTexture, 0);
    m_screenDepthStencil = attachDepthStencil(width, height);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("GLView: screen framebuffer %d x %d incomplete (status 0x%x)", width, height,
                 status);
        destroyScreenFramebuffer();
        return false;
    }
    // Stores the whole pixels really allocated, not the size asked for: 800.6 x 600.2 becomes 800
    // x 600, and readScreen reads exactly that many.
    m_frameSize = Size(static_cast<float>(width), static_cast<float>(height));
    m_drawsIntoWindow = false;
    return true;
}

// Switches to drawing into the window. The offscreen objects are deleted, which leaves
// m_screenFramebuffer at 0, GL's name for the default framebuffer.
void GLView::useWindowFramebuffer(const Size& frameSize) {
    destroyScreenFramebuffer();
    m_frameSize = Size(static_cast<float>(static_cast<int>(frameSize.width)),
                       static_cast<float>(static_cast<int>(frameSize.height)));
    m_drawsIntoWindow = true;
}

void GLView::keepFrameIfAsked() {
    // The old copy must go first: readScreen returns a copy of m_keptFrame while there is one, so
    // the new request would otherwise get the previous frame again. It also means a kept frame
    // lasts until the next call only.
    m_keptFrame.reset();
    if (!m_keepNextFrame)
        return;
    m_keepNextFrame = false;
    m_keptFrame = readScreen();
}

void GLView::destroyScreenFramebuffer() {
    if (m_screenFramebuffer)
        glDeleteFramebuffers(1, &m_screenFramebuffer);
    if (m_screenTexture)
        glDeleteTextures(1, &m_screenTexture);
    if (m_screenDepthStencil)
        glDeleteRenderbuffers(1, &m_screenDepthStencil);
    // Zeroed names make a second call harmless and tell readScreen that there is no offscreen
    // screen.
    m_screenFramebuffer = m_screenTexture = m_screenDepthStencil = 0;
}

// Returns an image the caller owns, or null on failure. A kept frame is copied rather than handed
// over, so it can be read repeatedly.
std::unique_ptr<Image> GLView::readScreen() const {
    if (m_keptFrame) {
        auto copy = std::make_unique<Image>();
        if (!copy->initWithRawData(m_keptFrame->getWidth(), m_keptFrame->getHeight(),
                                   m_keptFrame->getData()))
            return nullptr;
        return copy;
    }
    if (!m_screenFramebuffer && !m_drawsIntoWindow) {
        logError("GLView::readScreen: there is no screen framebuffer");
        return nullptr;
    }
    const int width = static_cast<int>(m_frameSize.width);
    const int height = static_cast<int>(m_frameSize.height);
    // In window mode the name passed here is 0, so the same call reads the default framebuffer.
    const std::vector<uint8_t> pixels = readFramebuffer(m_screenFramebuffer, width, height);

    auto image = std::make_unique<Image>();
    if (!image->initWithRawData(width, height, pixels.data()))
        return nullptr;
    image->flipVertical();  // GL reads the bottom row first
    return image;
}

Vec2 GLView::frameToDesign(float x, float y) const {
    return EngineServices::get()->convertToGL(Vec2(x, y));
}

void GLView::setInputObserver(std::function<void(const ViewInput&)> observer) {
    m_inputObserver = std::move(observer);
}

void GLView::notify(const ViewInput& input) const {
    if (m_inputObserver)
        m_inputObserver(input);
}

// The observer is told before the duplicate check, and in frame coordinates, so it also sees input
// that is then ignored. A repeated begin for an id keeps the existing touch and sends no event.
void GLView::handleTouchBegin(int id, float x, float y) {
    notify({ViewInput::Kind::TouchBegin, id, x, y});
    if (m_touches.count(id)) {
        logWarn("GLView: touch %d began while already down; ignored", id);
        return;
    }
    Touch* touch = new Touch();  // the map owns this first reference
    const Vec2 point = frameToDesign(x, y);
    touch->setTouchInfo(id, point.x, point.y);
    m_touches.emplace(id, touch);
    dispatchTouch(EventTouch::EventCode::BEGAN, touch);
}

// A move for an id that is not down, such as one after its end, reaches the observer but sends no
// event.
void GLView::handleTouchMove(int id, float x, float y) {
    notify({ViewInput::Kind::TouchMove, id, x, y});
    auto found = m_touches.find(id);
    if (found == m_touches.end())
        return;
    const Vec2 point = frameToDesign(x, y);
    found->second->setTouchInfo(id, point.x, point.y);
    dispatchTouch(EventTouch::EventCode::MOVED, found->second);
}

void GLView::handleTouchEnd(int id, float x, float y) {
    notify({ViewInput::Kind::TouchEnd, id, x, y});
    finishTouch(m_touches, id, frameToDesign(x, y), EventTouch::EventCode::ENDED);
}

void GLView::handleTouchCancel(int id, float x, float y) {
    notify({ViewInput::Kind::TouchCancel, id, x, y});
    finishTouch(m_touches, id, frameToDesign(x, y), EventTouch::EventCode::CANCELLED);
}

void GLView::handleBackKey(bool pressed) {
    notify({ViewInput::Kind::BackKey, 0, 0, 0, pressed});
    EventKeyboard event(EventKeyboard::KeyCode::BACK, pressed);
    dispatch(event);
}

// An unchanged size does nothing. Otherwise the context is made current first, since the screen's
// GL objects belong to it, and the engine hears of the resize only once the new screen exists.
void GLView::handleFrameResize(const Size& frameSize) {
    if (frameSize == m_frameSize)
        return;
    makeCurrent();
    if (!createScreen(frameSize))
        return;
    EngineServices::get()->onFrameResized();
}

void GLView::handleEnterBackground() {
    notify({ViewInput::Kind::EnterBackground});
    // Input may arrive while no application is registered; the observer is still told.
    if (Application* application = Application::getInstance()) {
        application->applicationDidEnterBackground();
    }
}

void GLView::handleEnterForeground() {
    notify({ViewInput::Kind::EnterForeground});
    if (Application* application = Application::getInstance()) {
        application->applicationWillEnterForeground();
    }
}

}  // namespace eng
