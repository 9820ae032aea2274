#pragma once
// The present pass of the views that show the screen framebuffer on a real surface (a desktop
// window, a browser canvas): one textured strip from the screen texture onto framebuffer 0.
// A frame of another shape than the surface is letterboxed: scaled to fit, centred, and the rest
// cleared to a plain colour.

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
    /// Draws `screenTexture`, a frame of `frameWidth` x `frameHeight` pixels, onto framebuffer 0
    /// of `width` x `height` pixels scaled to fit with its aspect kept and centred, after
    /// clearing the whole of framebuffer 0 to `margin` (red, green, blue in 0..1). Puts the GL
    /// state back as `present` does.
    void presentLetterboxed(uint32_t screenTexture, int frameWidth, int frameHeight, int width,
                            int height, const float margin[3]) const;

    /// Where a frame of `frameWidth` x `frameHeight` lands on a surface of `width` x `height`:
    /// x, y, width, height in pixels from the bottom left.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static Placement fit(int frameWidth, int frameHeight, int width, int height);

private:
    void drawStrip(uint32_t screenTexture) const;

    uint32_t m_program = 0;
    uint32_t m_strip = 0;  // the vertex buffer of the full-screen strip
};

}  // namespace eng
