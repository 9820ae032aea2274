/*
 * Gives a node an off-screen canvas: a texture attached to its own framebuffer, shown through a
 * sprite. Drawing is queued between begin() and end(), which push and pop the canvas as the
 * renderer's target; reading pixels back first makes the renderer run its queue. Alongside the
 * pixels, m_coverage records which parts may have been drawn on. The texture gets a copy of that
 * record only when it can be relied on, and is marked unknown while drawing is being queued.
 */
#include "engine/nodes/RenderTexture.h"

#include <cmath>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCoverage.h"

namespace eng {

namespace {

Renderer* directorRenderer() {
    Renderer* renderer = EngineServices::get()->getRenderer();
    if (!renderer)
        logError("RenderTexture: the director has no renderer (no view set)");
    return renderer;
}

// A new texture's pixels are undefined; clearing them makes the canvas start as its coverage
// says: nothing drawn.
void clearNewCanvas() {
    GLfloat previousColor[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previousColor);
    // glClear obeys the scissor box, so a clip left on by other drawing would leave part of the
    // canvas undefined. The scissor switch and clear colour are global GL state and are put back
    // for whoever set them.
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(previousColor[0], previousColor[1], previousColor[2], previousColor[3]);
    if (scissored)
        glEnable(GL_SCISSOR_TEST);
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, bool depthStencil) {
    RenderTexture* canvas = new RenderTexture();
    if (canvas->initWithSize(width, height, depthStencil)) {
        canvas->autorelease();
        return canvas;
    }
    // A failed init may leave some members set; the destructor frees just those.
    canvas->release();
    return nullptr;
}

bool RenderTexture::initWithSize(int width, int height, bool depthStencil) {
    if (width <= 0 || height <= 0) {
        logWarn("RenderTexture: invalid size %dx%d", width, height);
        return false;
    }
    if (!Node::init())
        return false;
    const float scale = EngineServices::get()->getContentScaleFactor();
    // Width and height are in points, the texture in pixels, rounded to the nearest: 33 points at
    // scale 1.5 are 49.5 and become 50.
    m_pixelsWide = static_cast<int>(std::lround(width * scale));
    m_pixelsHigh = static_cast<int>(std::lround(height * scale));
    m_texture = Texture2D::createWithData(nullptr, m_pixelsWide, m_pixelsHigh, true);
    if (!m_texture) {
        logError("RenderTexture: cannot create a %dx%d texture", m_pixelsWide, m_pixelsHigh);
        return false;
    }
    m_texture->retain();
    if (!createFramebuffer(depthStencil))
        return false;
    // Matches the pixels because createFramebuffer() has just cleared them; without that clear,
    // this record would call undefined pixels empty.
    m_coverage = TextureCoverage::clear(m_pixelsWide, m_pixelsHigh);
    m_texture->setCoverage(m_coverage);

    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    m_sprite = Sprite::createWithTexture(m_texture);
    m_sprite->retain();
    // GL stores the canvas bottom row first, the reverse of a picture file's rows.
    m_sprite->setFlippedY(true);
    m_sprite->setPosition(width / 2.f, height / 2.f);

    m_target.framebuffer = m_framebuffer;
    m_target.viewportWidth = m_pixelsWide;
    m_target.viewportHeight = m_pixelsHigh;
    // The projection spans points while the viewport spans pixels, so nodes draw here in their
    // usual units. For a width of 100 at scale 2, x = 100 lands on pixel 200, the right edge.
    m_target.projection = Mat4::orthographic(0, static_cast<float>(width), 0,
                                             static_cast<float>(height), -1024.f, 1024.f);
    return true;
}

bool RenderTexture::createFramebuffer(bool depthStencil) {
    // The caller's framebuffer is bound again on success and failure alike, so creating a canvas
    // in the middle of other drawing does not redirect it.
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           m_texture->getName(), 0);
    if (depthStencil) {
        glGenRenderbuffers(1, &m_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, m_pixelsWide, m_pixelsHigh);
        // The one renderbuffer holds depth and stencil packed together, so it is attached at both
        // points.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  m_depthStencil);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        clearNewCanvas();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("RenderTexture: framebuffer %dx%d incomplete (status 0x%04x)", m_pixelsWide,
                 m_pixelsHigh, status);
        return false;
    }
    return true;
}

RenderTexture::~RenderTexture() {
    safeRelease(m_sprite);
    safeRelease(m_texture);
    // A name of 0 means the object was never generated, as after an early failure or without depth
    // and stencil.
    if (m_depthStencil)
        glDeleteRenderbuffers(1, &m_depthStencil);
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
}

void RenderTexture::begin() {
    Renderer* renderer = directorRenderer();
    if (!renderer)
        return;
    // Must be paired with end(), which pops this target. m_coverage itself is left alone here, as
    // end() builds on it.
    renderer->pushTarget(m_target);
    // Until end() knows what was drawn, the canvas may hold anything.
    m_texture->setCoverage(TextureCoverage(m_pixelsWide, m_pixelsHigh));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    queueClear(r, g, b, a);
}

void RenderTexture::end() {
    Renderer* renderer = directorRenderer();
    if (!renderer)
        return;
    // The boxes are added to m_coverage rather than replacing it, since a canvas keeps its pixels
    // from one begin() and end() pair to the next until it is cleared.
    std::vector<Rect> drawn;
    renderer->takeQueuedDrawing(drawn);
    renderer->popTarget();
    if (!renderer->doesVisibilityWork())
        return;  // the canvas stays unknown, as begin() left it
    // Framebuffer rows run up from the bottom as texture rows run from t = 0, so the boxes are
    // in texture pixels as they are.
    for (const Rect& pixels : drawn)
        m_coverage.markDrawn(pixels);
    m_texture->setCoverage(m_coverage);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::queueClear(float r, float g, float b, float a) {
    Renderer* renderer = directorRenderer();
    if (!renderer)
        return;
    const GLbitfield mask =
        GL_COLOR_BUFFER_BIT | (m_depthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0);
    // The lambda copies the colour and mask and does not capture this object, so it can run later
    // than this call, when the renderer works through its queue.
    renderer->addCommand([=] {
        glClearColor(r, g, b, a);
        glClear(mask);
    });
    // The clear comes straight after begin(), with no clip open: it covers the whole canvas
    // and whatever was queued into it before.
    std::vector<Rect> wiped;
    renderer->takeQueuedDrawing(wiped);
    // Only an exact zero in all four channels counts as nothing drawn; a clear to (0, 0, 0, 0.5)
    // gives unknown coverage. The texture learns of either in end().
    const bool transparent = r == 0.f && g == 0.f && b == 0.f && a == 0.f;
    m_coverage = transparent ? TextureCoverage::clear(m_pixelsWide, m_pixelsHigh)
                             : TextureCoverage(m_pixelsWide, m_pixelsHigh);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform) {
    m_sprite->visit(renderer, transform);
}

std::vector<uint8_t> RenderTexture::readPixels() {
    // Drawing may still be waiting in the queue; without this the framebuffer would be read as it
    // was before it.
    if (Renderer* renderer = directorRenderer())
        renderer->render();
    std::vector<uint8_t> pixels = readFramebuffer(m_framebuffer, m_pixelsWide, m_pixelsHigh);
    ENG_CHECK_GL();
    return pixels;
}

void RenderTexture::learnCoverage() {
    const Renderer* renderer = directorRenderer();
    if (!renderer || !renderer->doesVisibilityWork())
        return;
    const std::vector<uint8_t> pixels = readPixels();
    // Replaces the record gathered from drawn boxes with one worked out from the actual pixels.
    // The read makes the GPU finish its work first, so this is costly to do every frame.
    m_coverage = TextureCoverage(pixels.data(), m_pixelsWide, m_pixelsHigh);
    m_texture->setCoverage(m_coverage);
}

std::unique_ptr<Image> RenderTexture::newImage() {
    const std::vector<uint8_t> pixels = readPixels();
    auto image = std::make_unique<Image>();
    if (!image->initWithRawData(m_pixelsWide, m_pixelsHigh, pixels.data())) {
        logError("RenderTexture::newImage: cannot make a %dx%d image", m_pixelsWide, m_pixelsHigh);
        return nullptr;
    }
    // The pixels arrive bottom row first, while an image starts with its top row.
    image->flipVertical();
    return image;
}

}  // namespace eng
