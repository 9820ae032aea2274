#pragma once
// A view in a browser page: a WebGL 1 canvas, mouse and touch as fingers, Escape as the back key.

#include <memory>
#include <string>

#include "engine/platform/GLView.h"

namespace eng {

/// Draws into the screen framebuffer of a WebGL 1 context on a page's canvas; `present` copies
/// it onto the canvas, which the browser shows when the frame's script returns. The frame is the
/// canvas's size in pixels (the page sets it); a changed size is picked up by `pollEvents`.
/// Touches keep their ids, the left mouse button acts as touch 0, Escape and Backspace act as
/// the back key, and a hidden page goes to the background. Browser input arrives between
/// frames; it is queued and handed on in order by `pollEvents`.
class WebView : public GLView {
public:
    /// A view on the canvas matching the CSS selector `canvas` (autoreleased); null, with a
    /// log line, when the page gives no WebGL context.
    static WebView* create(const std::string& canvas);

    WebView();
    bool init(const std::string& canvas);

    void makeCurrent() override;
    void present() override;
    bool pollEvents() override;
    std::string getName() const override { return "web"; }

    /// Queues an input that came from the page itself (the browser's back gesture).
    void queueInput(const ViewInput& input);

protected:
    ~WebView() override;

private:
    // The browser's handles and the queued input, kept out of this header.
    struct Backend;
    std::unique_ptr<Backend> m_backend;
};

}  // namespace eng
