/*
 * Turns the text of a UI layout file into a tree of widget descriptions, without creating any
 * widget. parseLayout runs readLayout, which reads the design size and then walks the tree through
 * the mutual recursion of readWidget and readChildren. Fields wraps one JSON object for key
 * lookups and range checks, and the whole walk shares a single JsonRead that holds the error. The
 * readers return false at a problem and the && chains stop there, so one bad field refuses the
 * file, whereas a child of unknown type is dropped with a warning.
 */
#include "engine/ui/LayoutDescription.h"

#include <limits>
#include <map>

#include "core/JsonRead.h"
#include "engine/core/Log.h"

namespace eng::ui {

namespace {

// Built on the first call and kept for later ones. The match is case-sensitive, so "button" counts
// as an unknown type.
const std::map<std::string, WidgetKind>& kindsByName() {
    static const std::map<std::string, WidgetKind> kinds = {
        {"Panel", WidgetKind::PANEL},        {"Button", WidgetKind::BUTTON},
        {"CheckBox", WidgetKind::CHECK_BOX}, {"ImageView", WidgetKind::IMAGE_VIEW},
        {"Text", WidgetKind::TEXT},          {"ScrollView", WidgetKind::SCROLL_VIEW},
    };
    return kinds;
}

// Numbers in a layout are design points, scales and angles; anything larger is a broken file.
constexpr float kLargestNumber = 1e7f;

// One widget object and its place in the file, read through the checked JSON reader. Every field
// is optional: an absent one keeps `value`; a field of the wrong type or out of range records the
// first problem in `in` and returns false, after which the file is refused.
class Fields {
public:
    // Keeps references to the reader and the object and owns just the place text, so neither of
    // those two may go away while a Fields is in use.
    Fields(JsonRead& in, const Json& object, std::string where)
        : m_in(in), m_object(object), m_where(std::move(where)) {}

    const std::string& where() const { return m_where; }
    const Json* find(const char* key) const { return JsonRead::find(m_object, key); }
    /// Records `problem` at this object's place; always false.
    bool fail(const std::string& problem) const { return m_in.fail(m_where + ": " + problem); }

    // The current value goes in as both fallback and destination, which is how an absent key
    // leaves the default standing.
    bool read(const char* key, std::string& value) const {
        return m_in.readString(m_object, key, m_where, value, value);
    }
    bool read(const char* key, bool& value) const {
        return m_in.readBool(m_object, key, m_where, value, value);
    }
    bool read(const char* key, float& value) const {
        return m_in.readFloat(m_object, key, m_where, value, value, -kLargestNumber,
                              kLargestNumber);
    }
    bool readInt(const char* key, int& value, int low, int high) const {
        return m_in.readInt(m_object, key, m_where, value, value, low, high);
    }
    bool read(const char* key, Vec2& value) const {
        // Seeded with the current value, so an absent key writes the same numbers back and a
        // failed read leaves `value` as it was.
        float xy[2] = {value.x, value.y};
        if (!readPair(key, xy))
            return false;
        value = {xy[0], xy[1]};
        return true;
    }
    bool read(const char* key, Size& value) const {
        float extent[2] = {value.width, value.height};
        if (!readPair(key, extent))
            return false;
        // Zero is accepted: [0, 50] passes, while [-1, 50] is refused before `value` is touched.
        if (extent[0] < 0.f || extent[1] < 0.f)
            return m_in.failField(m_where, key, "must not be negative");
        value = {extent[0], extent[1]};
        return true;
    }
    bool read(const char* key, Color3B& value) const {
        const Json* field = find(key);
        if (!field)
            return true;
        if (!field->is_array() || field->size() != 3)
            return m_in.failField(m_where, key, "must be [r, g, b]");
        uint8_t channels[3];
        for (size_t i = 0; i < 3; ++i) {
            int channel = 0;
            // The full int range is let through here so that a channel such as 256 gets the
            // message about 0 to 255 below. That check must stay ahead of the cast, because 256 as
            // a uint8_t would wrap to 0.
            if (!m_in.wholeNumber((*field)[i], key, m_where, channel,
                                  std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()))
                return false;
            if (channel < 0 || channel > 255)
                return m_in.failField(m_where, key, "channels must be 0 to 255");
            channels[i] = static_cast<uint8_t>(channel);
        }
        // Assigned after all three channels have passed, so a bad third channel does not leave a
        // half-changed colour.
        value = {channels[0], channels[1], channels[2]};
        return true;
    }

private:
    bool readPair(const char* key, float* pair) const {
        return m_in.readFloats(m_object, key, m_where, pair, 2, false, -kLargestNumber,
                               kLargestNumber);
    }

    JsonRead& m_in;
    const Json& m_object;
    std::string m_where;
};

// The near and far names are parameters so that one function serves both axes; "top" is therefore
// unknown as an x edge. `known` has to be tested by the caller, since an unknown name returns the
// same CENTER as a real "center".
Edge edgeNamed(const std::string& name, const char* nearName, const char* farName, bool& known) {
    known = true;
    if (name == "center")
        return Edge::CENTER;
    if (name == nearName)
        return Edge::NEAR;
    if (name == farName)
        return Edge::FAR;
    known = false;
    return Edge::CENTER;
}

// "edges": [x edge, y edge], for example ["right", "top"].
bool readEdges(const Fields& fields, WidgetDescription& widget) {
    const Json* field = fields.find("edges");
    if (!field)
        return true;
    // The order matters: the array size is checked before its elements are touched, and both must
    // be strings before get<std::string>() is called on them below.
    if (!field->is_array() || field->size() != 2 || !(*field)[0].is_string() ||
        !(*field)[1].is_string())
        return fields.fail("\"edges\" must be [x edge, y edge]");
    bool known = false;
    widget.edgeX = edgeNamed((*field)[0].get<std::string>(), "left", "right", known);
    if (!known)
        return fields.fail("the x edge must be left, center or right");
    widget.edgeY = edgeNamed((*field)[1].get<std::string>(), "bottom", "top", known);
    if (!known)
        return fields.fail("the y edge must be bottom, center or top");
    return true;
}

bool readContainerFields(const Fields& fields, WidgetDescription& widget) {
    // The key is looked up first so that an absent colour leaves backgroundColor empty. Reading
    // straight into a Color3B would lose the difference between no colour and a default one, and
    // setUpPanel relies on it.
    if (fields.find("color")) {
        Color3B color;
        if (!fields.read("color", color))
            return false;
        widget.backgroundColor = color;
    }
    // Panels and scroll views accept the same keys here. Later on, clipping is applied to panels,
    // and direction, bounce and innerSize to scroll views. The direction is taken as free text and
    // judged in checkKindFields.
    return fields.read("backgroundImage", widget.backgroundImage) &&
           fields.read("clipping", widget.clipping) && fields.read("direction", widget.direction) &&
           fields.read("innerSize", widget.innerSize) && fields.read("bounce", widget.bounce);
}

bool readButtonFields(const Fields& fields, WidgetDescription& widget) {
    // Must come before the read, which keeps the current value for an absent key: a button without
    // "fontSize" ends at 28, one with "fontSize": 40 ends at 40.
    widget.fontSize = 28.f;
    return fields.read("normal", widget.normal) && fields.read("pressed", widget.pressed) &&
           fields.read("disabled", widget.disabled) && fields.read("title", widget.title) &&
           fields.read("fontSize", widget.fontSize) && fields.read("textColor", widget.textColor);
}

// Looks up just the keys of the widget's own kind, so a "text" key on a button is passed over
// without a message.
bool readKindFields(const Fields& fields, WidgetDescription& widget) {
    switch (widget.kind) {
        case WidgetKind::PANEL:
        case WidgetKind::SCROLL_VIEW:
            return readContainerFields(fields, widget);
        case WidgetKind::BUTTON:
            return readButtonFields(fields, widget);
        case WidgetKind::CHECK_BOX:
            return fields.read("background", widget.background) &&
                   fields.read("backgroundSelected", widget.backgroundSelected) &&
                   fields.read("cross", widget.cross) && fields.read("selected", widget.selected);
        case WidgetKind::IMAGE_VIEW:
            return fields.read("image", widget.image);
        case WidgetKind::TEXT:
            return fields.read("text", widget.text) && fields.read("fontSize", widget.fontSize) &&
                   fields.read("color", widget.color) && fields.read("hAlign", widget.hAlign) &&
                   fields.read("vAlign", widget.vAlign);
    }
    return true;
}

// Runs for all kinds after their fields are read, including kinds that never read a font size, an
// alignment or a direction. The defaults in WidgetDescription must therefore pass these checks
// too, or widgets that omit the keys would be refused.
bool checkKindFields(const Fields& fields, const WidgetDescription& widget) {
    if (widget.fontSize <= 0.f || widget.fontSize > 1000.f)
        return fields.fail("\"fontSize\" must be above 0 and at most 1000");
    if (widget.hAlign != "left" && widget.hAlign != "center" && widget.hAlign != "right")
        return fields.fail("\"hAlign\" must be left, center or right");
    if (widget.vAlign != "top" && widget.vAlign != "center" && widget.vAlign != "bottom")
        return fields.fail("\"vAlign\" must be top, center or bottom");
    if (widget.direction != "vertical" && widget.direction != "horizontal" &&
        widget.direction != "both")
        return fields.fail("\"direction\" must be vertical, horizontal or both");
    return true;
}

// The fields every widget kind has.
bool readCommonFields(const Fields& checked, WidgetDescription& widget) {
    // Read as an int because the range check needs the full number before it is narrowed; 255 is
    // what an absent "opacity" gives. The range 0 to 255 makes the later cast lossless.
    int opacity = 255;
    const bool read =
        checked.readInt("tag", widget.tag, std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max()) &&
        checked.read("position", widget.position) && checked.read("size", widget.size) &&
        checked.read("anchor", widget.anchor) && checked.read("visible", widget.visible) &&
        checked.readInt("opacity", opacity, 0, 255) &&
        checked.readInt("z", widget.z, -100000, 100000) &&
        checked.read("touchEnabled", widget.touchEnabled) && checked.read("scale", widget.scale) &&
        checked.read("rotation", widget.rotation) && readEdges(checked, widget) &&
        checked.read("fillScreen", widget.fillScreen);
    widget.opacity = static_cast<uint8_t>(opacity);
    return read;
}

// REFUSED means a problem is already recorded in the JsonRead and reading must stop. LEFT_OUT
// records nothing there, so the siblings are still read.
enum class WidgetRead { READ, LEFT_OUT, REFUSED };

// Declared ahead because readChildren and readWidget call each other.
WidgetRead readWidget(JsonRead& in, const Json& object, const std::string& where, int depth,
                      const std::string& source, WidgetDescription& widget);

bool readChildren(JsonRead& in, const Fields& checked, int depth, const std::string& source,
                  WidgetDescription& widget) {
    const Json* children = checked.find("children");
    if (!children)
        return true;
    if (!children->is_array())
        return checked.fail("\"children\" must be an array");
    for (size_t i = 0; i < children->size(); ++i) {
        WidgetDescription child;
        // Gives places such as "root 'menu' > children[2]". The index is the position in the file,
        // so it also counts children that were left out.
        const std::string childWhere = checked.where() + " > children[" + std::to_string(i) + "]";
        const WidgetRead read =
            readWidget(in, (*children)[i], childWhere, depth + 1, source, child);
        if (read == WidgetRead::REFUSED)
            return false;
        // A child that was left out takes its whole subtree with it, as readWidget returns before
        // reading its children. The others keep their file order.
        if (read == WidgetRead::READ)
            widget.children.push_back(std::move(child));
    }
    return true;
}

// Reads one widget; LEFT_OUT when its type is unknown (logged; the caller leaves it out).
WidgetRead readWidget(JsonRead& in, const Json& object, const std::string& where, int depth,
                      const std::string& source, WidgetDescription& widget) {
    const Fields fields(in, object, where);
    // The root has depth 0, so a widget at exactly MAX_LAYOUT_DEPTH is still accepted. Checking
    // before anything else bounds the recursion here, and with it the recursion that later builds
    // the widgets.
    if (depth > MAX_LAYOUT_DEPTH) {
        fields.fail("widgets nest deeper than " + std::to_string(MAX_LAYOUT_DEPTH));
        return WidgetRead::REFUSED;
    }
    if (!object.is_object()) {
        fields.fail("a widget must be an object");
        return WidgetRead::REFUSED;
    }
    // A missing "type" leaves this empty and is then handled as an unknown type, so the widget is
    // left out; a "type" that is not a string refuses the file.
    std::string type;
    if (!fields.read("type", type))
        return WidgetRead::REFUSED;
    const auto kind = kindsByName().find(type);
    if (kind == kindsByName().end()) {
        logWarn("LayoutReader: %s: %s: unknown widget type \"%s\"; left out", source.c_str(),
                where.c_str(), type.c_str());
        return WidgetRead::LEFT_OUT;
    }
    widget.kind = kind->second;
    // The default by kind has to be set before readCommonFields, so that an explicit
    // "touchEnabled" overrides it and an absent one keeps it.
    widget.touchEnabled = widget.kind == WidgetKind::BUTTON ||
                          widget.kind == WidgetKind::CHECK_BOX ||
                          widget.kind == WidgetKind::SCROLL_VIEW;
    if (!fields.read("name", widget.name))
        return WidgetRead::REFUSED;
    // From here on messages carry the name as well, for example "root > children[0] 'ok'".
    const std::string named = widget.name.empty() ? where : where + " '" + widget.name + "'";
    const Fields checked(in, object, named);
    // Values are checked after the kind's fields are read, and children come last, so a problem in
    // the parent is reported ahead of one below it.
    const bool read = readCommonFields(checked, widget) && readKindFields(checked, widget) &&
                      checkKindFields(checked, widget) &&
                      readChildren(in, checked, depth, source, widget);
    return read ? WidgetRead::READ : WidgetRead::REFUSED;
}

bool readLayout(JsonRead& in, const std::string& text, const std::string& source,
                LayoutDescription& layout) {
    // Has to live until the walk ends, because the Fields objects refer into it.
    Json document;
    if (!in.parseDocument(text, "ui-layout", document))
        return false;
    const Fields top(in, document, "file");
    if (!top.read("designSize", layout.designSize))
        return false;
    const Json* root = top.find("root");
    if (!root)
        return top.fail("no \"root\" widget");
    // REFUSED already has its problem recorded. LEFT_OUT has none, so it is recorded here;
    // otherwise parseLayout would have no reason to log.
    switch (readWidget(in, *root, "root", 0, source, layout.root)) {
        case WidgetRead::READ:
            return true;
        case WidgetRead::LEFT_OUT:
            return in.fail("root: the root widget has an unknown type");
        case WidgetRead::REFUSED:
            break;
    }
    return false;
}

}  // namespace

// `source` serves just to name the file in log lines. A refused file gives nullopt, so the partly
// filled layout never reaches the caller.
std::optional<LayoutDescription> parseLayout(const std::string& text, const std::string& source) {
    JsonRead in;
    LayoutDescription layout;
    if (readLayout(in, text, source, layout))
        return layout;
    logWarn("LayoutReader: %s: %s", source.c_str(), in.error().c_str());
    return std::nullopt;
}

}  // namespace eng::ui
