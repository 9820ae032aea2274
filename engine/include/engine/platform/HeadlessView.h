#pragma once
// A view without a window: an off-screen GL ES 2.0 context on the software rasteriser.

#include "engine/platform/GLView.h"

namespace eng {

/// Draws into the screen framebuffer of an EGL context that has no surface at all, so the
/// engine runs on machines without a display (tests, batch runs). Frames are read back with
/// `readScreen`; input arrives only through the `handle...` calls.
class HeadlessView : public GLView {
public:
    /// A view whose frame is `frameSize` pixels (autoreleased); null, with a log line, when no
    /// context can be made.
    static HeadlessView* create(const Size& frameSize);

    HeadlessView() = default;
    bool init(const Size& frameSize);
    /// Closes the display the headless views share, which ends the driver's threads. For a
    /// program that is ending, once its last view is gone; no view can be made afterwards.
    static void closeDisplay();

    void makeCurrent() override;
    /// Hands the frame's commands to the driver, as a swap would: a software rasteriser
    /// otherwise queues every undisplayed frame and its memory grows without end.
    void present() override;
    bool pollEvents() override { return true; }
    std::string getName() const override { return "headless"; }

protected:
    ~HeadlessView() override;

private:
    /// The view's EGLContext, kept opaque so that users of this header need no EGL headers.
    void* m_context = nullptr;
};

}  // namespace eng
