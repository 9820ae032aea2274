/*
 * Checks JSON fields one at a time and keeps the first error found. The scalar readers share one
 * path: look up the key, take the fallback if it is missing, otherwise run a check that sets the
 * output only when the value passes. Failures go through fail, whose false result is passed
 * straight back to the caller. The error is not cleared between documents, so a fresh reader is
 * needed for each.
 */
#include "core/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

bool JsonRead::parseDocument(const std::string& text, const char* format, Json& document) {
    // The last argument turns off exceptions, so a syntax error comes back as a discarded value.
    document = Json::parse(text, nullptr, false);
    if (document.is_discarded())
        return fail("not valid JSON");
    if (!document.is_object())
        return fail("the document is not a JSON object");
    std::string found;
    if (!readString(document, "format", "the document", found))
        return false;
    if (found != format)
        return fail("format is '" + found + "', expected '" + format + "'");
    int version = 0;
    // With no fallback and both limits at 1, the version must be present and exactly 1.
    return readInt(document, "version", "the document", version, std::nullopt, 1, 1);
}

const Json* JsonRead::field(const Json& object, const char* key, const std::string& where,
                            bool required) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required)
            fail(where + ": '" + key + "' is missing");
        return nullptr;
    }
    // The pointer refers into the caller's document, so it is good only while that document lives
    // and is not changed.
    return &*it;
}

bool JsonRead::readFloat(const Json& object, const char* key, const std::string& where, float& out,
                         std::optional<float> fallback, float min, float max) {
    return readScalar(object, key, where, out, fallback, [&](const Json& value) {
        if (!value.is_number())
            return fail(where + ": '" + key + "' is not a number");
        const double number = value.get<double>();
        // The check is made on the double before narrowing, so a value such as 1e300 is refused
        // instead of overflowing the float.
        if (!std::isfinite(number) || number < min || number > max)
            return fail(where + ": '" + key + "' is out of range");
        out = static_cast<float>(number);
        return true;
    });
}

bool JsonRead::readInt(const Json& object, const char* key, const std::string& where, int& out,
                       std::optional<int> fallback, int min, int max) {
    return readScalar(object, key, where, out, fallback, [&](const Json& value) {
        // A number written as 3.0 is stored as floating point and is refused here, even though its
        // value is whole.
        if (!value.is_number_integer())
            return fail(where + ": '" + key + "' is not an integer");
        // Unsigned values above the signed range would wrap; cap them so the range check fails.
        const int64_t number = value.is_number_unsigned()
                                   ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(),
                                                                             uint64_t(INT64_MAX)))
                                   : value.get<int64_t>();
        // The comparison runs in 64 bits, so 3000000000 is refused before the cast could change
        // it.
        if (number < min || number > max)
            return fail(where + ": '" + key + "' is out of range");
        out = static_cast<int>(number);
        return true;
    });
}

bool JsonRead::readBool(const Json& object, const char* key, const std::string& where, bool& out,
                        std::optional<bool> fallback) {
    return readScalar(object, key, where, out, fallback, [&](const Json& value) {
        if (!value.is_boolean())
            return fail(where + ": '" + key + "' is not true or false");
        out = value.get<bool>();
        return true;
    });
}

bool JsonRead::readString(const Json& object, const char* key, const std::string& where,
                          std::string& out, std::optional<std::string> fallback) {
    return readScalar(object, key, where, out, fallback, [&](const Json& value) {
        if (!value.is_string())
            return fail(where + ": '" + key + "' is not a string");
        out = value.get<std::string>();
        return true;
    });
}

bool JsonRead::readFloats(const Json& object, const char* key, const std::string& where, float* out,
                          size_t count, bool required, float min, float max) {
    const Json* value = field(object, key, where, required);
    // A missing optional array counts as success and leaves out untouched, so the caller must fill
    // in defaults beforehand.
    if (!value)
        return !required;
    if (!value->is_array() || value->size() != count)
        return fail(where + ": '" + key + "' must be an array of " + std::to_string(count) +
                    " numbers");
    for (size_t i = 0; i < count; ++i) {
        const Json& item = (*value)[i];
        // An item that is not a number becomes NAN, which fails the finite test below, so one
        // check covers both cases.
        const double number = item.is_number() ? item.get<double>() : NAN;
        if (!std::isfinite(number) || number < min || number > max)
            return fail(where + ": '" + key + "' holds a bad number");
        // Items are stored as they pass, so [1, 2, "x"] fails with the first two already written;
        // on false, the contents of out are not to be used.
        out[i] = static_cast<float>(number);
    }
    return true;
}

const Json* JsonRead::child(const Json& object, const char* key, const std::string& where,
                            bool array) {
    const Json* value = field(object, key, where, true);
    // A missing key has already been reported by field, so only a present value of the wrong type
    // is reported here.
    if (value && (array ? !value->is_array() : !value->is_object())) {
        fail(where + ": '" + key + "' is not an " + (array ? "array" : "object"));
        return nullptr;
    }
    return value;
}

bool JsonRead::fail(const std::string& message) {
    // Later problems are often consequences of the first, so they do not replace its message.
    if (m_error.empty())
        m_error = message;
    return false;
}

}  // namespace eng
