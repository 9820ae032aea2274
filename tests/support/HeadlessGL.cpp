#include "support/HeadlessGL.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/HeadlessView.h"

namespace eng::test {

namespace {

GLView* createSharedView() {
    HeadlessView* view = HeadlessView::create(Size(640, 960));
    if (!view) {
        logWarn("headlessView: no headless GL context on this machine");
        return nullptr;
    }
    view->retain();  // kept until exit, past every autorelease drain
    return view;
}

}  // namespace

GLView* headlessView() {
    static GLView* const view = createSharedView();
    if (!view)
        return nullptr;
    // A test may have installed or made current a view of its own; give the shared one back.
    Director* director = Director::getInstance();
    if (director->getView() != view)
        director->setView(view);
    view->makeCurrent();
    return view;
}

}  // namespace eng::test
