#pragma once
// A view in a desktop window: mouse as a touch, keys as the device's back key.

#include <memory>
#include <string>

#include "engine/platform/GLView.h"

namespace eng {

/// A resizable desktop window with an OpenGL ES 2.0 context. The frame is the window's drawable
/// size, and the engine draws it straight into the window's framebuffer, which `present` shows
/// with no copy. Only a frame that does not fill the window (a size the window was not given, or
/// a window framebuffer without the stencil the masks need) is drawn off screen; `present` then
/// copies it onto the window letterboxed: scaled to fit, centred on a plain dark colour.
/// The left mouse button acts as touch 0; Escape, Backspace and the "AC back" key act as the
/// back key; minimising and restoring send the program to the background and back.
class WindowView : public GLView {
public:
    /// Opens a window titled `title` for a frame of `frameSize` pixels, scaled down (keeping the
    /// aspect) to fit the display. Autoreleased; null, with a log line, without a window system.
    static WindowView* create(const std::string& title, const Size& frameSize);

    WindowView();
    bool init(const std::string& title, const Size& frameSize);

    void makeCurrent() override;
    void present() override;
    bool pollEvents() override;
    std::string getName() const override { return "window"; }

    /// How many times `present` copied an off-screen frame onto the window.
    unsigned getFramesCopied() const { return m_framesCopied; }

protected:
    ~WindowView() override;
    bool createScreen(const Size& frameSize) override;

private:
    // The window system's objects and the input state, kept out of this header.
    struct Backend;
    std::unique_ptr<Backend> m_backend;
    unsigned m_framesCopied = 0;
};

}  // namespace eng
