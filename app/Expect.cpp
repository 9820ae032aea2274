/*
 * Resolves a dotted path to a value inside a JSON state dump and judges that value against an
 * expected text. findStateValue walks the path from the root, or for a node path first searches
 * the tree and walks the rest from the node it finds. The result points into the caller's JSON, so
 * it holds only while that document lives unchanged. expectHolds accepts the null of a failed
 * lookup and reports it as a failure, so the two calls chain without a check in between.
 */
#include "Expect.h"

#include <cmath>
#include <cstdlib>

#include "StateDump.h"

using nlohmann::json;

namespace {

// Dump numbers are rounded to a few decimals; a comparison allows for that.
constexpr double kTolerance = 1e-4;

const json* child(const json& value, const std::string& key) {
    if (value.is_object()) {
        auto found = value.find(key);
        return found == value.end() ? nullptr : &*found;
    }
    if (value.is_array()) {
        char* end = nullptr;
        const unsigned long index = std::strtoul(key.c_str(), &end, 10);
        // An empty key parses as 0 with `end` on the terminator, so without the first test it
        // would pick element 0.
        if (key.empty() || *end != '\0' || index >= value.size())
            return nullptr;
        return &value[index];
    }
    return nullptr;
}

// For "a.0.b" it steps through keys "a", "0" and "b", and a null from child ends the loop. Since
// `start` may equal the size, a trailing dot asks for an empty key instead of being ignored.
const json* walk(const json* value, const std::string& dotted) {
    size_t start = 0;
    while (value && start <= dotted.size()) {
        const size_t dot = dotted.find('.', start);
        const std::string key =
            dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        value = child(*value, key);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return value;
}

// Whether the dumped node is the one `name` asks for: its name, or for a name holding a '/'
// the picture a sprite shows.
bool isNamed(const json& node, const std::string& name) {
    if (name.find('/') == std::string::npos)
        return node.value("name", std::string()) == name;
    // A node without a texture gives "", which cannot match a name holding a '/'.
    return picturePathMatches(node.value("texture", std::string()), name);
}

const json* findNode(const json& node, const std::string& name) {
    if (!node.is_object())
        return nullptr;
    if (isNamed(node, name))
        return &node;
    auto children = node.find("children");
    if (children == node.end() || !children->is_array())
        return nullptr;
    for (const json& c : *children) {
        if (const json* found = findNode(c, name))
            return found;
    }
    return nullptr;
}

std::string text(const json& value) {
    return value.is_string() ? value.get<std::string>() : stateText(value);
}

// The tolerance widens equality and narrows strict order: 0.99995 counts as equal to 1 and not as
// less than it.
bool compareNumbers(double actual, ExpectOp op, double expected) {
    switch (op) {
        case ExpectOp::Equal:
            return std::fabs(actual - expected) <= kTolerance;
        case ExpectOp::NotEqual:
            return std::fabs(actual - expected) > kTolerance;
        case ExpectOp::Less:
            return actual < expected - kTolerance;
        case ExpectOp::LessEqual:
            return actual <= expected + kTolerance;
        case ExpectOp::Greater:
            return actual > expected + kTolerance;
        case ExpectOp::GreaterEqual:
            return actual >= expected - kTolerance;
        case ExpectOp::Contains:
            break;
    }
    return false;
}

bool contains(const json& actual, const std::string& expected) {
    if (actual.is_string())
        return actual.get<std::string>().find(expected) != std::string::npos;
    if (actual.is_object())
        return actual.contains(expected);
    if (actual.is_array()) {
        for (const json& element : actual) {
            if (text(element) == expected)
                return true;
        }
    }
    return false;
}

bool isEquality(ExpectOp op) {
    return op == ExpectOp::Equal || op == ExpectOp::NotEqual;
}

}  // namespace

bool picturePathMatches(const std::string& path, const std::string& name) {
    // The size test must come first, as it keeps the unsigned subtractions from wrapping. The '/'
    // test refuses "mytool/a.png" for "tool/a.png".
    return path == name || (path.size() > name.size() &&
                            path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                            path[path.size() - name.size() - 1] == '/');
}

const json* findStateValue(const json& state, const std::string& path) {
    static const std::string kNodePrefix = "node:";
    if (path.compare(0, kNodePrefix.size(), kNodePrefix) != 0)
        return walk(&state, path);
    const std::string rest = path.substr(kNodePrefix.size());
    // A picture path keeps the dot of its extension: the field starts at the dot after it.
    size_t dot = rest.find('.');
    const size_t slash = rest.rfind('/');
    if (slash != std::string::npos) {
        const size_t extension = rest.find('.', slash);
        // In "tool/comb_n.png.visible" the extension dot is at 11 and the next at 15, so the name
        // is "tool/comb_n.png" and the field "visible". With no second dot there is no field, and
        // the lookup gives null.
        dot = extension == std::string::npos ? extension : rest.find('.', extension + 1);
    }
    auto nodes = state.find("nodes");
    if (dot == std::string::npos || dot == 0 || nodes == state.end())
        return nullptr;
    const json* node = findNode(*nodes, rest.substr(0, dot));
    return node ? walk(node, rest.substr(dot + 1)) : nullptr;
}

// A comparison that is merely false leaves `why` untouched; only a missing value, a failed
// `contains` or an unfit operand writes it.
bool expectHolds(const json* actual, ExpectOp op, const std::string& expected, std::string& why) {
    if (!actual) {
        why = "no such value";
        return false;
    }
    if (op == ExpectOp::Contains) {
        if (contains(*actual, expected))
            return true;
        why = "not contained";
        return false;
    }
    if (actual->is_number()) {
        char* end = nullptr;
        const double number = std::strtod(expected.c_str(), &end);
        // "12px" stops at the 'p', and "inf" or "nan" parse but are not finite. These fail under
        // every comparison, NotEqual included.
        if (*end != '\0' || !std::isfinite(number)) {
            why = "'" + expected + "' is not a number";
            return false;
        }
        return compareNumbers(actual->get<double>(), op, number);
    }
    if (!isEquality(op)) {
        why = "only numbers can be ordered";
        return false;
    }
    // Without this a misspelt "ture" would satisfy NotEqual for either boolean.
    if (actual->is_boolean() && expected != "true" && expected != "false") {
        why = "'" + expected + "' is not true or false";
        return false;
    }
    const bool equal = text(*actual) == expected;
    return op == ExpectOp::Equal ? equal : !equal;
}
