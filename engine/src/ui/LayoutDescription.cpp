#include "engine/ui/LayoutDescription.h"

#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng::ui {

namespace {

using Json = nlohmann::json;

// Thrown inside the reader only; parseLayout turns it into one log line.
struct LayoutError {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& problem) {
    throw LayoutError{where + ": " + problem};
}

const std::map<std::string, WidgetKind>& kindsByName() {
    static const std::map<std::string, WidgetKind> kinds = {
        {"Panel", WidgetKind::PANEL},        {"Button", WidgetKind::BUTTON},
        {"CheckBox", WidgetKind::CHECK_BOX}, {"ImageView", WidgetKind::IMAGE_VIEW},
        {"Text", WidgetKind::TEXT},          {"ScrollView", WidgetKind::SCROLL_VIEW},
    };
    return kinds;
}

// Checked readers of one optional field: absent keeps `value`, a wrong type throws.
class Fields {
public:
    Fields(const Json& object, std::string where) : m_object(object), m_where(std::move(where)) {}

    const std::string& where() const { return m_where; }
    const Json* find(const char* key) const {
        auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }

    void read(const char* key, std::string& value) const {
        if (const Json* field = find(key)) {
            if (!field->is_string())
                fail(m_where, std::string("\"") + key + "\" must be a string");
            value = field->get<std::string>();
        }
    }
    void read(const char* key, bool& value) const {
        if (const Json* field = find(key)) {
            if (!field->is_boolean())
                fail(m_where, std::string("\"") + key + "\" must be true or false");
            value = field->get<bool>();
        }
    }
    void read(const char* key, float& value) const {
        if (const Json* field = find(key))
            value = number(*field, key);
    }
    void readInt(const char* key, int& value, double low, double high) const {
        if (const Json* field = find(key)) {
            const double number = integer(*field, key);
            if (number < low || number > high)
                fail(m_where, std::string("\"") + key + "\" is out of range");
            value = static_cast<int>(number);
        }
    }
    void read(const char* key, Vec2& value) const {
        if (const Json* field = find(key)) {
            const auto [x, y] = pair(*field, key);
            value = {x, y};
        }
    }
    void read(const char* key, Size& value) const {
        if (const Json* field = find(key)) {
            const auto [w, h] = pair(*field, key);
            if (w < 0.f || h < 0.f)
                fail(m_where, std::string("\"") + key + "\" must not be negative");
            value = {w, h};
        }
    }
    void read(const char* key, Color3B& value) const {
        if (const Json* field = find(key)) {
            if (!field->is_array() || field->size() != 3)
                fail(m_where, std::string("\"") + key + "\" must be [r, g, b]");
            uint8_t channels[3];
            for (size_t i = 0; i < 3; ++i) {
                const double c = integer((*field)[i], key);
                if (c < 0 || c > 255)
                    fail(m_where, std::string("\"") + key + "\" channels must be 0 to 255");
                channels[i] = static_cast<uint8_t>(c);
            }
            value = {channels[0], channels[1], channels[2]};
        }
    }

private:
    float number(const Json& field, const char* key) const {
        if (!field.is_number())
            fail(m_where, std::string("\"") + key + "\" must be a number");
        const double value = field.get<double>();
        if (!std::isfinite(value) || std::fabs(value) > 1e7)
            fail(m_where, std::string("\"") + key + "\" is out of range");
        return static_cast<float>(value);
    }
    double integer(const Json& field, const char* key) const {
        if (!field.is_number_integer())
            fail(m_where, std::string("\"") + key + "\" must be a whole number");
        return field.is_number_unsigned() ? static_cast<double>(field.get<uint64_t>())
                                          : static_cast<double>(field.get<int64_t>());
    }
    std::pair<float, float> pair(const Json& field, const char* key) const {
        if (!field.is_array() || field.size() != 2)
            fail(m_where, std::string("\"") + key + "\" must be a pair of numbers");
        return {number(field[0], key), number(field[1], key)};
    }

    const Json& m_object;
    std::string m_where;
};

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
void readEdges(const Fields& fields, WidgetDescription& widget) {
    const Json* field = fields.find("edges");
    if (!field)
        return;
    if (!field->is_array() || field->size() != 2 || !(*field)[0].is_string() ||
        !(*field)[1].is_string())
        fail(fields.where(), "\"edges\" must be [x edge, y edge]");
    bool known = false;
    widget.edgeX = edgeNamed((*field)[0].get<std::string>(), "left", "right", known);
    if (!known)
        fail(fields.where(), "the x edge must be left, center or right");
    widget.edgeY = edgeNamed((*field)[1].get<std::string>(), "bottom", "top", known);
    if (!known)
        fail(fields.where(), "the y edge must be bottom, center or top");
}

void readKindFields(const Fields& fields, WidgetDescription& widget) {
    switch (widget.kind) {
        case WidgetKind::PANEL:
        case WidgetKind::SCROLL_VIEW:
            if (fields.find("color")) {
                Color3B color;
                fields.read("color", color);
                widget.backgroundColor = color;
            }
            fields.read("backgroundImage", widget.backgroundImage);
            fields.read("clipping", widget.clipping);
            fields.read("direction", widget.direction);
            fields.read("innerSize", widget.innerSize);
            fields.read("bounce", widget.bounce);
            break;
        case WidgetKind::BUTTON:
            widget.fontSize = 28.f;
            fields.read("normal", widget.normal);
            fields.read("pressed", widget.pressed);
            fields.read("disabled", widget.disabled);
            fields.read("title", widget.title);
            fields.read("fontSize", widget.fontSize);
            fields.read("textColor", widget.textColor);
            break;
        case WidgetKind::CHECK_BOX:
            fields.read("background", widget.background);
            fields.read("backgroundSelected", widget.backgroundSelected);
            fields.read("cross", widget.cross);
            fields.read("selected", widget.selected);
            break;
        case WidgetKind::IMAGE_VIEW:
            fields.read("image", widget.image);
            break;
        case WidgetKind::TEXT:
            fields.read("text", widget.text);
            fields.read("fontSize", widget.fontSize);
            fields.read("color", widget.color);
            fields.read("hAlign", widget.hAlign);
            fields.read("vAlign", widget.vAlign);
            break;
    }
    if (widget.fontSize <= 0.f || widget.fontSize > 1000.f)
        fail(fields.where(), "\"fontSize\" must be above 0 and at most 1000");
    if (widget.hAlign != "left" && widget.hAlign != "center" && widget.hAlign != "right")
        fail(fields.where(), "\"hAlign\" must be left, center or right");
    if (widget.vAlign != "top" && widget.vAlign != "center" && widget.vAlign != "bottom")
        fail(fields.where(), "\"vAlign\" must be top, center or bottom");
    if (widget.direction != "vertical" && widget.direction != "horizontal" &&
        widget.direction != "both")
        fail(fields.where(), "\"direction\" must be vertical, horizontal or both");
}

// Reads one widget; false when its type is unknown (logged; the caller leaves it out).
bool readWidget(const Json& object, const std::string& where, int depth, const std::string& source,
                WidgetDescription& widget) {
    if (depth > MAX_LAYOUT_DEPTH)
        fail(where, "widgets nest deeper than " + std::to_string(MAX_LAYOUT_DEPTH));
    if (!object.is_object())
        fail(where, "a widget must be an object");
    const Fields fields(object, where);
    std::string type;
    fields.read("type", type);
    const auto kind = kindsByName().find(type);
    if (kind == kindsByName().end()) {
        log("LayoutReader: %s: %s: unknown widget type \"%s\"; left out", source.c_str(),
            where.c_str(), type.c_str());
        return false;
    }
    widget.kind = kind->second;
    widget.touchEnabled = widget.kind == WidgetKind::BUTTON ||
                          widget.kind == WidgetKind::CHECK_BOX ||
                          widget.kind == WidgetKind::SCROLL_VIEW;
    fields.read("name", widget.name);
    const std::string named = widget.name.empty() ? where : where + " '" + widget.name + "'";
    const Fields checked(object, named);
    checked.readInt("tag", widget.tag, std::numeric_limits<int>::min(),
                    std::numeric_limits<int>::max());
    checked.read("position", widget.position);
    checked.read("size", widget.size);
    checked.read("anchor", widget.anchor);
    checked.read("visible", widget.visible);
    int opacity = 255;
    checked.readInt("opacity", opacity, 0, 255);
    widget.opacity = static_cast<uint8_t>(opacity);
    checked.readInt("z", widget.z, -100000, 100000);
    checked.read("touchEnabled", widget.touchEnabled);
    checked.read("scale", widget.scale);
    checked.read("rotation", widget.rotation);
    readEdges(checked, widget);
    checked.read("fillScreen", widget.fillScreen);
    readKindFields(checked, widget);

    if (const Json* children = checked.find("children")) {
        if (!children->is_array())
            fail(named, "\"children\" must be an array");
        for (size_t i = 0; i < children->size(); ++i) {
            WidgetDescription child;
            const std::string childWhere = named + " > children[" + std::to_string(i) + "]";
            if (readWidget((*children)[i], childWhere, depth + 1, source, child))
                widget.children.push_back(std::move(child));
        }
    }
    return true;
}

LayoutDescription readLayout(const std::string& text, const std::string& source) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        fail("file", std::string("not valid JSON (") + error.what() + ")");
    }
    if (!document.is_object())
        fail("file", "the top level must be an object");
    const Fields top(document, "file");
    std::string format;
    top.read("format", format);
    if (format != "ui-layout")
        fail("file", "\"format\" must be \"ui-layout\"");
    int version = 0;
    top.readInt("version", version, 0, 1e9);
    if (version != 1)
        fail("file", "\"version\" " + std::to_string(version) + " is not supported (1 is)");
    LayoutDescription layout;
    top.read("designSize", layout.designSize);
    const Json* root = top.find("root");
    if (!root)
        fail("file", "no \"root\" widget");
    if (!readWidget(*root, "root", 0, source, layout.root))
        fail("root", "the root widget has an unknown type");
    return layout;
}

}  // namespace

std::optional<LayoutDescription> parseLayout(const std::string& text, const std::string& source) {
    try {
        return readLayout(text, source);
    } catch (const LayoutError& error) {
        log("LayoutReader: %s: %s", source.c_str(), error.message.c_str());
    } catch (const std::exception& error) {
        log("LayoutReader: %s: unreadable (%s)", source.c_str(), error.what());
    }
    return std::nullopt;
}

}  // namespace eng::ui
