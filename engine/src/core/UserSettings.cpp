/*
 * Keeps bool, int and string settings in a map and mirrors them to a JSON file. load replaces the
 * map with the contents of a file and picks the path for later saves; each setter changes the map
 * and then calls flush, which rewrites the whole file. After keepInMemory the same calls work on
 * the map alone until the next load.
 */
#include "engine/core/UserSettings.h"

#include <filesystem>
#include <limits>

#include "core/JsonRead.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* kFormat = "salon-settings";
constexpr int kVersion = 1;
constexpr const char* kDefaultFileName = "UserSettings.json";

// Accepts only integers that fit an int; 3000000000, for instance, is refused, and load then skips
// that value with a warning.
bool isIntValue(const Json& value) {
    if (!value.is_number_integer())
        return false;
    // Unsigned values are compared as unsigned, since a very large one would turn negative when
    // read as int64_t and could pass the range test below.
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    }
    const int64_t number = value.get<int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// The "values" object of a well-formed settings document, or null when the text is not one.
const Json* valuesOf(const std::string& text, Json& document) {
    JsonRead in;
    if (!in.parseDocument(text, kFormat, document))
        return nullptr;
    return in.child(document, "values", "file", false);
}

}  // namespace

UserSettings* UserSettings::getInstance() {
    // Never deleted, so it can still be used while other statics are being destroyed.
    static UserSettings* instance = new UserSettings();
    return instance;
}

void UserSettings::keepInMemory() {
    m_path.clear();
    m_values.clear();
    m_inMemory = true;
}

bool UserSettings::load(const std::string& path) {
    m_path = path;
    m_inMemory = false;
    // Cleared before any early return, so values from an earlier file do not survive a failed
    // load.
    m_values.clear();
    if (path.empty())
        return true;
    // Absolute, so that the file lookup does not search the content folders for it.
    std::error_code error;
    const std::string fullPath = std::filesystem::absolute(path, error).string();
    FileUtils::removeStaleTemporaries(fullPath);
    FileUtils* files = FileUtils::getInstance();
    // The only case that returns false. A missing or unreadable file counts as success with no
    // values, and the getters then give their defaults.
    if (files->isDirectoryExist(fullPath)) {
        logWarn("UserSettings: %s is not a file, using defaults", path.c_str());
        return false;
    }
    if (!files->isFileExist(fullPath))
        return true;
    // Declared here so that it outlives the values pointer obtained from it.
    Json document;
    const Json* values = valuesOf(files->getString(fullPath), document);
    if (!values) {
        logWarn("UserSettings: %s unreadable, using defaults", path.c_str());
        return true;
    }
    for (const auto& [key, value] : values->items()) {
        if (value.is_boolean()) {
            m_values[key] = Value{Kind::Bool, value.get<bool>(), 0, {}};
        } else if (isIntValue(value)) {
            m_values[key] = Value{Kind::Int, false, value.get<int>(), {}};
        } else if (value.is_string()) {
            m_values[key] = Value{Kind::String, false, 0, value.get<std::string>()};
        } else {
            // Only this entry is dropped; the loop carries on with the rest. Fractions, null,
            // arrays and nested objects end up here.
            logWarn("UserSettings: %s: value of %s has an unsupported type, ignored", path.c_str(),
                    key.c_str());
        }
    }
    return true;
}

bool UserSettings::getBool(const std::string& key, bool defaultValue) const {
    const auto it = m_values.find(key);
    // A value stored under another kind counts as absent: there is no conversion, so getBool on a
    // stored int 1 returns the default.
    return it != m_values.end() && it->second.kind == Kind::Bool ? it->second.b : defaultValue;
}

int UserSettings::getInt(const std::string& key, int defaultValue) const {
    const auto it = m_values.find(key);
    return it != m_values.end() && it->second.kind == Kind::Int ? it->second.i : defaultValue;
}

std::string UserSettings::getString(const std::string& key, const std::string& defaultValue) const {
    const auto it = m_values.find(key);
    return it != m_values.end() && it->second.kind == Kind::String ? it->second.s : defaultValue;
}

void UserSettings::setBool(const std::string& key, bool value) {
    // Replaces the whole Value, so a key may change its kind. The new value stays in the map even
    // if flush fails.
    m_values[key] = Value{Kind::Bool, value, 0, {}};
    flush();
}

void UserSettings::setInt(const std::string& key, int value) {
    m_values[key] = Value{Kind::Int, false, value, {}};
    flush();
}

void UserSettings::setString(const std::string& key, const std::string& value) {
    m_values[key] = Value{Kind::String, false, 0, value};
    flush();
}

bool UserSettings::flush() const {
    // Counts as success, but neither writes a file nor calls the observer.
    if (m_inMemory)
        return true;
    Json values = Json::object();
    for (const auto& [key, value] : m_values) {
        switch (value.kind) {
            case Kind::Bool:
                values[key] = value.b;
                break;
            case Kind::Int:
                values[key] = value.i;
                break;
            case Kind::String:
                values[key] = value.s;
                break;
        }
    }
    const Json document = {{"format", kFormat}, {"version", kVersion}, {"values", values}};
    // Replacing invalid UTF-8 keeps a bad string from making the whole file unwritable.
    const std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    // Without a path from load, the default file name in the writable folder is used.
    const std::string path =
        m_path.empty() ? FileUtils::getInstance()->getWritablePath() + kDefaultFileName : m_path;
    if (!FileUtils::writeFileAtomically(path, text.data(), text.size())) {
        logError("UserSettings: cannot save %s", path.c_str());
        // The setters ignore the result of flush, so this count and the log line are what remains
        // of a failed save.
        ++m_failedWrites;
        return false;
    }
    // Called only after a successful write, with the new contents already in place.
    if (m_writeObserver)
        m_writeObserver();
    return true;
}

void UserSettings::setWriteObserver(std::function<void()> observer) {
    m_writeObserver = std::move(observer);
}

}  // namespace eng
