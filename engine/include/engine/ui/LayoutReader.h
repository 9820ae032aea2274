#pragma once
// Builds widget trees from UI layout files.

#include <string>

#include "engine/ui/LayoutDescription.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class LayoutReader {
public:
    /// The root widget (autoreleased) of the layout file at `path`, looked up through
    /// FileUtils; null after a log line naming the file when it is missing or refused. A
    /// picture that cannot be loaded is logged and the rest of the layout is built.
    static Widget* widgetFromJsonFile(const std::string& path);
    /// The widget tree of a description (autoreleased).
    static Widget* widgetFromDescription(const WidgetDescription& description);
};

}  // namespace eng::ui
