/*
 * Reads points in layers: `pointFromString` asks `splitWithForm` for the items between the braces,
 * and that leaves the cutting to `split`. Both splitters append to the caller's list and do not
 * clear it.
 */
#include "codebase/component/runtimetool/tool_core/FrameWorkHelper.h"

#include <cstdlib>

namespace FrameWorkHelper {

void split(const std::string& text, const std::string& separator, std::vector<std::string>& list) {
    // An empty separator would be found at `start` every time without moving it on, so the loop
    // below would not end.
    if (separator.empty()) {
        list.push_back(text);
        return;
    }
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            list.push_back(text.substr(start));
            return;
        }
        list.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

bool splitWithForm(const std::string& text, std::vector<std::string>& list) {
    size_t open = text.find('{');
    size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    std::string inner = text.substr(open + 1, close - open - 1);
    if (inner.empty() || inner.find('{') != std::string::npos)
        return false;
    split(inner, ",", list);
    return true;
}

eng::Vec2 pointFromString(const std::string& text, bool* ok) {
    std::vector<std::string> parts;
    // "{0.5,1}" gives the parts "0.5" and "1" and is accepted; "{1,2,3}" has three parts and
    // "{1,}" an empty second one, so both are refused. "{x,1}" passes and reads as (0, 1).
    bool valid =
        splitWithForm(text, parts) && parts.size() == 2 && !parts[0].empty() && !parts[1].empty();
    if (ok)
        *ok = valid;
    if (!valid)
        return eng::Vec2();
    return eng::Vec2(std::strtof(parts[0].c_str(), nullptr),
                     std::strtof(parts[1].c_str(), nullptr));
}

}  // namespace FrameWorkHelper
