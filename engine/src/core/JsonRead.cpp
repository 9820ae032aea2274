/*
 * Checks JSON values for type and range before handing them out as plain C++ values. The scalar
 * readers pass a check to readScalar, which runs it when the field is present and otherwise takes
 * the fallback. Failures end in fail, which keeps the first message and returns false, so a caller
 * can stop at once or read on and still report the original problem. Nothing here clears that
 * message, so each document needs its own reader.
 */
#include "core/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

namespace {

constexpr const char* kDocument = "file";
constexpr int kVersion = 1;

}  // namespace

bool JsonRead::parseDocument(const std::string& text, const char* format, Json& document) {
    // The null is the unused parser callback. With exceptions off, bad text yields a discarded
    // value, which has to be tested before anything else.
    document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded())
        return fail(std::string(kDocument) + ": not valid JSON");
    if (!document.is_object())
        return fail(std::string(kDocument) + ": the top level must be an object");
    // A missing header field reads as a wrong one, so the message says what is expected.
    std::string found;
    if (!readString(document, "format", kDocument, found, std::string()))
        return false;
    if (found != format)
        return failField(kDocument, "format", std::string("must be \"") + format + "\"");
    int version = 0;
    // The range is far wider than what is supported, so that version 7 gets the message "7 is not
    // supported (1 is)" rather than "is out of range".
    if (!readInt(document, "version", kDocument, version, 0, 0, 1000000000))
        return false;
    if (version != kVersion)
        return failField(kDocument, "version",
                         std::to_string(version) + " is not supported (" +
                             std::to_string(kVersion) + " is)");
    return true;
}

// The pointer leads into `object` and lasts only while that value is alive and unchanged. A field
// holding JSON null counts as present, so it fails the type check instead of taking the fallback.
const Json* JsonRead::find(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool JsonRead::finiteNumber(const Json& value, const char* key, const std::string& where,
                            float& out, float min, float max) {
    if (!value.is_number())
        return failField(where, key, "must be a number");
    // The range is checked before narrowing: with a max of 1, 1.00000001 is refused, although as a
    // float it would round to exactly 1. NaN needs the isfinite test because both comparisons are
    // false for it.
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < min || number > max)
        return failField(where, key, "is out of range");
    out = static_cast<float>(number);
    return true;
}

bool JsonRead::wholeNumber(const Json& value, const char* key, const std::string& where, int& out,
                           int min, int max) {
    // The parser stores 3.0 as a floating-point number, so it is refused here even though its
    // value is whole.
    if (!value.is_number_integer())
        return failField(where, key, "must be a whole number");
    // Unsigned values above the signed range would wrap; cap them so the range check fails.
    const int64_t number =
        value.is_number_unsigned()
            ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), uint64_t(INT64_MAX)))
            : value.get<int64_t>();
    // Comparing in 64 bits keeps 4294967297 from narrowing to 1 and passing.
    if (number < min || number > max)
        return failField(where, key, "is out of range");
    out = static_cast<int>(number);
    return true;
}

bool JsonRead::readFloat(const Json& object, const char* key, const std::string& where, float& out,
                         std::optional<float> fallback, float min, float max) {
    // The fallback goes to `out` without a range check, so it may lie outside [min, max] on
    // purpose, as a mark for "not given".
    return readScalar(object, key, where, out, fallback, [&](const Json& value) {
        return finiteNumber(value, key, where, out, min, max);
    });
}

bool JsonRead::readInt(const Json& object, const char* key, const std::string& where, int& out,
                       std::optional<int> fallback, int min, int max) {
    return readScalar(object, key, where, out, fallback, [&](const Json& value) {
        return wholeNumber(value, key, where, out, min, max);
    });
}

bool JsonRead::readBool(const Json& object, const char* key, const std::string& where, bool& out,
                        std::optional<bool> fallback) {
    return readScalar(object, key, where, out, fallback, [&](const Json& value) {
        // Numbers and strings are not converted: 1 and "true" are both errors.
        if (!value.is_boolean())
            return failField(where, key, "must be true or false");
        out = value.get<bool>();
        return true;
    });
}

bool JsonRead::readString(const Json& object, const char* key, const std::string& where,
                          std::string& out, std::optional<std::string> fallback) {
    return readScalar(object, key, where, out, fallback, [&](const Json& value) {
        if (!value.is_string())
            return failField(where, key, "must be a string");
        out = value.get<std::string>();
        return true;
    });
}

// Elements are stored as they pass, so [1, 2, "x"] with a count of 3 fails after overwriting the
// first two. `out` must have room for `count` floats and should not be used after a false return.
bool JsonRead::readFloats(const Json& object, const char* key, const std::string& where, float* out,
                          size_t count, bool required, float min, float max) {
    const Json* value = find(object, key);
    if (!value)
        return required ? failField(where, key, "is missing") : true;
    if (!value->is_array() || value->size() != count)
        return failField(where, key,
                         count == 2 ? std::string("must be a pair of numbers")
                                    : "must be an array of " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i) {
        if (!finiteNumber((*value)[i], key, where, out[i], min, max))
            return false;
    }
    return true;
}

// Unlike find, a missing field is an error here, so null means that a failure has been reported to
// fail.
const Json* JsonRead::child(const Json& object, const char* key, const std::string& where,
                            bool array) {
    const Json* value = find(object, key);
    if (!value) {
        failField(where, key, "is missing");
        return nullptr;
    }
    if (array ? !value->is_array() : !value->is_object()) {
        failField(where, key, array ? "must be an array" : "must be an object");
        return nullptr;
    }
    return value;
}

bool JsonRead::fail(const std::string& message) {
    // Later problems are dropped, as they may only follow from the first.
    if (m_error.empty())
        m_error = message;
    return false;
}

bool JsonRead::failField(const std::string& where, const char* key, const std::string& problem) {
    return fail(where + ": \"" + key + "\" " + problem);
}

}  // namespace eng
