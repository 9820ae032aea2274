#pragma once
// A view in a desktop window: mouse as a touch, keys as the device's back key.

#include <memory>
#include <string>

#include "engine/platform/GLView.h"

namespace eng {

/// A resizable desktop window with an OpenGL ES 2.0 context. The engine draws into the screen
/// framebuffer, whose size is the window's drawable size; `present` copies it onto the window.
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

protected:
    ~WindowView() override;

private:
    // The window system's objects and the input state, kept out of this header.
    struct Backend;
    std::unique_ptr<Backend> m_backend;
};

}  // namespace eng
