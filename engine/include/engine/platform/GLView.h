#pragma once
// The platform's view: a GL context, the frame that stands for the device screen, and input.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

class Image;
class Touch;

/// One input the platform handed to the view, in frame pixels (top-left origin).
struct ViewInput {
    enum class Kind {
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        BackKey,
        EnterBackground,
        EnterForeground
    };
    Kind kind;
    int id = 0;
    float x = 0, y = 0;
    /// For the back key: pressed or released.
    bool pressed = false;
};

/// One platform backend (headless EGL, SDL window). The engine draws each frame into the
/// view's screen framebuffer: an FBO of the frame size, or the window's own framebuffer when a
/// view can draw straight into it; `present` shows it where there is something to show it on.
/// Input arrives through the `handle...` functions in frame pixels, origin at the top left, as a
/// touch screen reports them.
class GLView : public Ref {
public:
    /// The device's drawable size in pixels.
    Size getFrameSize() const { return m_frameSize; }
    /// Makes the view's GL context current on the calling thread.
    virtual void makeCurrent() = 0;
    /// Shows the screen framebuffer (a window swaps buffers; headless does nothing).
    virtual void present() = 0;
    /// Reads platform input and lifecycle events and forwards them. Returns false once the
    /// platform asked to quit.
    virtual bool pollEvents() = 0;
    virtual std::string getName() const = 0;

    /// The framebuffer standing for the screen, of the current frame size: an FBO, or 0 while
    /// the view draws straight into its window.
    uint32_t getScreenFramebuffer() const { return m_screenFramebuffer; }
    /// The FBO's colour texture; 0 while the view draws straight into its window.
    uint32_t getScreenTexture() const { return m_screenTexture; }
    /// True while the frame is drawn straight into the window's framebuffer.
    bool drawsIntoWindow() const { return m_drawsIntoWindow; }
    /// The last drawn frame, top row first. A view drawing straight into its window can read
    /// it only until `present` shows it, unless `keepNextFrame` asked for a copy beforehand.
    std::unique_ptr<Image> readScreen() const;
    /// Asks for a copy of the next frame `present` shows, taken before it is shown, which
    /// readScreen then returns until the frame after it. Only a view drawing into its window
    /// needs it; the others keep every frame in their FBO anyway.
    void keepNextFrame() { m_keepNextFrame = true; }

    // Input in frame pixels, top-left origin; the view converts to design points.
    void handleTouchBegin(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchEnd(int id, float x, float y);
    void handleTouchCancel(int id, float x, float y);
    /// The back key, pressed or released.
    void handleBackKey(bool pressed);
    /// The frame changed size (window resize, device rotation).
    void handleFrameResize(const Size& frameSize);
    void handleEnterBackground();
    void handleEnterForeground();

    /// Converts a frame pixel (top-left origin) into a design point (bottom-left origin).
    Vec2 frameToDesign(float x, float y) const;
    /// Called with every input before it is dispatched (for recording a session); an empty
    /// function stops it.
    void setInputObserver(std::function<void(const ViewInput&)> observer);

protected:
    GLView();
    ~GLView() override;
    /// Creates (or recreates) the screen framebuffer; needs the context current.
    bool createScreenFramebuffer(const Size& frameSize);
    /// Draws frames straight into the window's framebuffer from now on, which is
    /// `frameSize` pixels; needs the context current.
    void useWindowFramebuffer(const Size& frameSize);
    void destroyScreenFramebuffer();
    /// Makes the screen of a new frame size; a view may choose how. Needs the context current.
    virtual bool createScreen(const Size& frameSize) { return createScreenFramebuffer(frameSize); }
    /// Called by `present` before the frame is shown: keeps a copy of it if one was asked for,
    /// and drops the copy of an older frame.
    void keepFrameIfAsked();

private:
    Size m_frameSize;
    bool m_drawsIntoWindow = false;
    bool m_keepNextFrame = false;
    std::unique_ptr<Image> m_keptFrame;
    uint32_t m_screenFramebuffer = 0;
    uint32_t m_screenTexture = 0;
    uint32_t m_screenDepthStencil = 0;
    void notify(const ViewInput& input) const;

    std::function<void(const ViewInput&)> m_inputObserver;
    // The touches in progress by id, each retained from its begin to its end or cancel.
    std::map<int, Touch*> m_touches;
};

}  // namespace eng
