/*
 * Gives a node an offscreen canvas: a texture, a framebuffer that draws into it and a sprite that
 * shows it in the scene. begin and end push and pop the canvas as the renderer's target, so what
 * is drawn between them is queued and reaches the texture when the renderer executes its queue.
 * initWithSize has to succeed before any of this. newImage executes the queue itself and then
 * reads the pixels back.
 */
#include "engine/render/RenderTexture.h"

#include <cmath>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {

Renderer* directorRenderer() {
    Renderer* renderer = EngineServices::get()->getRenderer();
    if (!renderer)
        log("RenderTexture: the director has no renderer (no view set)");
    return renderer;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, bool depthStencil) {
    RenderTexture* canvas = new RenderTexture();
    if (canvas->initWithSize(width, height, depthStencil)) {
        canvas->autorelease();
        return canvas;
    }
    // Initialising can fail after some GL objects exist; the destructor deletes those whose names
    // are not zero.
    canvas->release();
    return nullptr;
}

bool RenderTexture::initWithSize(int width, int height, bool depthStencil) {
    if (width <= 0 || height <= 0) {
        log("RenderTexture: invalid size %dx%d", width, height);
        return false;
    }
    if (!Node::init())
        return false;
    // Width and height are in points, the texture in pixels: 100x50 at scale 2 makes a 200x100
    // texture. The content size and the projection below stay in points, so nodes draw into the
    // canvas in their usual units.
    const float scale = EngineServices::get()->getContentScaleFactor();
    m_pixelsWide = static_cast<int>(std::lround(width * scale));
    m_pixelsHigh = static_cast<int>(std::lround(height * scale));
    m_texture = Texture2D::createWithData(nullptr, m_pixelsWide, m_pixelsHigh, true);
    if (!m_texture) {
        log("RenderTexture: cannot create a %dx%d texture", m_pixelsWide, m_pixelsHigh);
        return false;
    }
    m_texture->retain();
    if (!createFramebuffer(depthStencil))
        return false;

    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    m_sprite = Sprite::createWithTexture(m_texture);
    m_sprite->retain();
    // GL stores the canvas bottom row first, the reverse of a picture file's rows.
    m_sprite->setFlippedY(true);
    m_sprite->setPosition(width / 2.f, height / 2.f);

    m_target.framebuffer = m_framebuffer;
    m_target.viewportWidth = m_pixelsWide;
    m_target.viewportHeight = m_pixelsHigh;
    m_target.projection = Mat4::orthographic(0, static_cast<float>(width), 0,
                                             static_cast<float>(height), -1024.f, 1024.f);
    return true;
}

bool RenderTexture::createFramebuffer(bool depthStencil) {
    // The caller's framebuffer is put back on success and on failure, so making a canvas does not
    // redirect other drawing.
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           m_texture->getName(), 0);
    if (depthStencil) {
        glGenRenderbuffers(1, &m_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
        // One packed buffer holds both depth and stencil, hence the two attachments of the same
        // name.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, m_pixelsWide, m_pixelsHigh);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  m_depthStencil);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    // Asked before the old framebuffer is bound again, because the check looks at the bound one.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTexture: framebuffer %dx%d incomplete (status 0x%04x)", m_pixelsWide,
            m_pixelsHigh, status);
        return false;
    }
    return true;
}

RenderTexture::~RenderTexture() {
    safeRelease(m_sprite);
    safeRelease(m_texture);
    if (m_depthStencil)
        glDeleteRenderbuffers(1, &m_depthStencil);
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
}

void RenderTexture::begin() {
    if (Renderer* renderer = directorRenderer())
        renderer->pushTarget(m_target);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // The target is pushed before the clear is queued; in the other order the clear would hit the
    // target outside.
    begin();
    queueClear(r, g, b, a);
}

void RenderTexture::end() {
    if (Renderer* renderer = directorRenderer())
        renderer->popTarget();
}

// Complete in itself: it pushes and pops the target, so no begin or end is needed around it.
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::queueClear(float r, float g, float b, float a) {
    Renderer* renderer = directorRenderer();
    if (!renderer)
        return;
    // Worked out now and copied into the lambda, which runs later and so does not depend on this
    // object still existing.
    const GLbitfield mask =
        GL_COLOR_BUFFER_BIT | (m_depthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0);
    renderer->addCommand([=] {
        glClearColor(r, g, b, a);
        glClear(mask);
    });
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform) {
    m_sprite->visit(renderer, transform);
}

// Drawing still in the queue would be absent from the picture, so the queue is executed first.
// Called from a custom command, render returns at once and the picture shows what has been drawn
// so far.
std::unique_ptr<Image> RenderTexture::newImage() {
    if (Renderer* renderer = directorRenderer())
        renderer->render();
    // Four bytes per RGBA pixel, so 200x100 takes 80000. The cast comes first to keep the product
    // from overflowing an int.
    std::vector<uint8_t> pixels(static_cast<size_t>(m_pixelsWide) * m_pixelsHigh * 4);
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // Rows must follow each other without padding to fit the buffer; an alignment of 8 would
    // stretch a 3 pixel row from 12 bytes to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_pixelsWide, m_pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    ENG_CHECK_GL();
    auto image = std::make_unique<Image>();
    if (!image->initWithRawData(m_pixelsWide, m_pixelsHigh, pixels.data())) {
        log("RenderTexture::newImage: cannot make a %dx%d image", m_pixelsWide, m_pixelsHigh);
        return nullptr;
    }
    // glReadPixels returns the bottom row first, while the image is to start with the top one.
    image->flipVertical();
    return image;
}

}  // namespace eng
