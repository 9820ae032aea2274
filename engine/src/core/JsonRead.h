#pragma once
// Checked reading of JSON files: every field is type- and range-checked, and the first problem is
// described with the place it was found, so a reader can refuse a file with one clear log line
// instead of throwing or crashing. Every JSON format of the engine reads through this class.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Types.h"

namespace eng {

using Json = nlohmann::json;

/// Reads fields of one JSON document and remembers the first error. Messages name the place
/// (`where`) and the field in double quotes: `root: "size" must be a pair of numbers`.
class JsonRead {
public:
    /// Parses `text`; false (with the error set) when it is not a JSON object or lacks the
    /// header {"format": `format`, "version": 1}. Problems are placed at "file".
    bool parseDocument(const std::string& text, const char* format, Json& document);

    /// `object[key]` as a finite number in [min, max]; `fallback` when missing (required when
    /// there is none). `where` names the object in error messages.
    bool readFloat(const Json& object, const char* key, const std::string& where, float& out,
                   std::optional<float> fallback = std::nullopt, float min = -1e9f,
                   float max = 1e9f);
    /// A whole number in [min, max].
    bool readInt(const Json& object, const char* key, const std::string& where, int& out,
                 std::optional<int> fallback, int min, int max);
    bool readBool(const Json& object, const char* key, const std::string& where, bool& out,
                  std::optional<bool> fallback = std::nullopt);
    bool readString(const Json& object, const char* key, const std::string& where, std::string& out,
                    std::optional<std::string> fallback = std::nullopt);
    /// An array of `count` finite numbers in [min, max]; when not `required`, a missing field
    /// leaves `out` as it is.
    bool readFloats(const Json& object, const char* key, const std::string& where, float* out,
                    size_t count, bool required, float min = -1e9f, float max = 1e9f);
    /// `value` (the field `key`, or an element of it) as a whole number in [min, max].
    bool wholeNumber(const Json& value, const char* key, const std::string& where, int& out,
                     int min, int max);
    /// `object[key]` when it is an object (or array, with `array`), else an error.
    const Json* child(const Json& object, const char* key, const std::string& where, bool array);
    /// `object[key]`, or null when it is missing (not an error).
    static const Json* find(const Json& object, const char* key);
    /// Records a problem (the first one is kept) and returns false.
    bool fail(const std::string& message);
    /// Records `problem` about the field `key` of the object at `where`; false.
    bool failField(const std::string& where, const char* key, const std::string& problem);

    const std::string& error() const { return m_error; }

private:
    bool finiteNumber(const Json& value, const char* key, const std::string& where, float& out,
                      float min, float max);
    // What every scalar read shares: a missing field takes `fallback` (and is an error without
    // one); a present one goes to `store`, which checks it and sets `out`.
    template <class T, class Store>
    bool readScalar(const Json& object, const char* key, const std::string& where, T& out,
                    const std::optional<T>& fallback, const Store& store) {
        const Json* value = find(object, key);
        if (!value) {
            if (!fallback)
                return failField(where, key, "is missing");
            out = *fallback;
            return true;
        }
        return store(*value);
    }

    std::string m_error;
};

}  // namespace eng
