#pragma once
// The present pass of the views that show the screen framebuffer on a real surface (a desktop
// window, a browser canvas): one textured strip from the screen texture onto framebuffer 0.

#include <cstdint>

namespace eng {

/// Holds the present program. Every call needs the view's context current, `destroy` included:
/// the view calls it before its context goes.
class ScreenPresenter {
public:
    /// Compiles the present program; false, with a log line naming `viewName`, when it fails.
    bool init(const char* viewName);
    /// Deletes the program.
    void destroy();
    /// Draws `screenTexture` over the whole of framebuffer 0, `width` x `height` pixels, and
    /// puts back every piece of GL state it changed, so the renderer's record of it stays true.
    void present(uint32_t screenTexture, int width, int height) const;

private:
    uint32_t m_program = 0;
    uint32_t m_strip = 0;  // the vertex buffer of the full-screen strip
};

}  // namespace eng
