#pragma once
// The plain description of a UI layout file, read without touching GL or the scene graph.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng::ui {

enum class WidgetKind { PANEL, BUTTON, CHECK_BOX, IMAGE_VIEW, TEXT, SCROLL_VIEW };

/// What a widget's position on one axis is measured from when its parent is laid out on a
/// screen of another shape than the one it was drawn for. NONE: the position is used as
/// written. CENTER: a design coordinate, moved with the centred design area. NEAR, FAR: the
/// widget keeps its design distance to the parent's left or right (x) or bottom or top (y) edge.
enum class Edge { NONE, CENTER, NEAR, FAR };

/// One widget of a layout with every field at its value or default. Fields of other widget
/// kinds keep their defaults.
struct WidgetDescription {
    WidgetKind kind = WidgetKind::PANEL;
    std::string name;
    int tag = 0;
    Vec2 position;
    /// (0, 0): the widget's picture or text decides.
    Size size;
    Vec2 anchor{0.5f, 0.5f};
    bool visible = true;
    uint8_t opacity = 255;
    int z = 0;
    /// Buttons, check boxes and scroll views default to true, the others to false.
    bool touchEnabled = false;
    Vec2 scale{1.f, 1.f};
    float rotation = 0.f;
    /// The edges kept on the x and y axes ("edges" in the file: left/center/right and
    /// bottom/center/top).
    Edge edgeX = Edge::NONE;
    Edge edgeY = Edge::NONE;
    /// The widget covers the visible screen: it is laid out at the screen's size over the
    /// screen, whatever its position; `size` stays the size it was drawn at, which its
    /// children's edges refer to.
    bool fillScreen = false;

    // Panel and scroll view.
    std::optional<Color3B> backgroundColor;
    std::string backgroundImage;
    bool clipping = false;
    // Button.
    std::string normal, pressed, disabled, title;
    Color3B textColor = Color3B::WHITE;
    // Check box.
    std::string background, backgroundSelected, cross;
    bool selected = false;
    // Image view.
    std::string image;
    // Text (and the button's title size).
    std::string text;
    float fontSize = 30.f;
    Color3B color = Color3B::WHITE;
    std::string hAlign = "left";
    std::string vAlign = "top";
    // Scroll view.
    std::string direction = "vertical";
    Size innerSize;
    bool bounce = true;

    std::vector<WidgetDescription> children;
};

struct LayoutDescription {
    Size designSize;
    WidgetDescription root;
};

/// Reads the text of a layout file. `source` names the file in log lines. Malformed JSON, a
/// wrong "format" or "version", a missing root, a field of the wrong type or out of range, or
/// nesting deeper than `MAX_LAYOUT_DEPTH` refuse the whole file (one log line, no result).
/// A widget of an unknown type is logged and left out with its children.
std::optional<LayoutDescription> parseLayout(const std::string& text, const std::string& source);

constexpr int MAX_LAYOUT_DEPTH = 64;

}  // namespace eng::ui
