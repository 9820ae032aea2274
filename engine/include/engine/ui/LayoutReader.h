#pragma once
// Builds widget trees from UI layout files.

#include <string>

#include "engine/ui/LayoutDescription.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

/// The part of the logical screen that is seen: its lower-left corner and its size in points.
struct ScreenArea {
    Vec2 origin;
    Size size;
};

class LayoutReader {
public:
    /// The root widget (autoreleased) of the layout file at `path`, looked up through
    /// FileUtils and laid out on the director's visible screen (see `widgetFromLayout`); null
    /// after a log line naming the file when it is missing or refused. A picture that cannot
    /// be loaded is logged and the rest of the layout is built.
    static Widget* widgetFromJsonFile(const std::string& path);
    /// The widget tree of a layout (autoreleased), laid out on `screen`. The root stands in a
    /// parent whose origin is the logical screen's origin and which was drawn with the
    /// layout's design size: edge rules and screen-filling panels spread the design over the
    /// screen (docs/formats/ui-layout.md).
    static Widget* widgetFromLayout(const LayoutDescription& layout, const ScreenArea& screen);
    /// The director's visible screen.
    static ScreenArea visibleScreen();
};

}  // namespace eng::ui
