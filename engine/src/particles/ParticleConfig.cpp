/*
 * Turns a property list in XML into a ParticleConfig. The top dictionary is first indexed by key;
 * a table then drives the reading of the float fields, and the whole numbers, blend factors and
 * strings follow with checks of their own. Each reader returns false with a message at the first
 * bad value, and that ends the parse. An absent key is not an error, except for maxParticles.
 */
#include "engine/particles/ParticleConfig.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace eng {
namespace {

using Dictionary = std::unordered_map<std::string, pugi::xml_node>;

// One float field of the description and the key (and alternative spelling) it is read from.
struct FloatKey {
    const char* name;
    // Null when the key has a single spelling.
    const char* alias;
    // Returns a reference into the given config, so a reader can write the field or leave its
    // default alone.
    float& (*field)(ParticleConfig&);
};

// The lambda captures nothing and so converts to the plain function pointer in FloatKey. A pointer
// to member could not reach nested fields such as life.value.
#define FIELD(member) [](ParticleConfig& c) -> float& { return c.member; }

// A new float field needs only a row here, as parse() walks the whole table. Where a row has two
// spellings and the file holds both, the first one wins.
const FloatKey kFloatKeys[] = {
    {"duration", nullptr, FIELD(duration)},
    {"particleLifespan", nullptr, FIELD(life.value)},
    {"particleLifespanVariance", nullptr, FIELD(life.variance)},
    {"startParticleSize", nullptr, FIELD(startSize.value)},
    {"startParticleSizeVariance", nullptr, FIELD(startSize.variance)},
    {"finishParticleSize", nullptr, FIELD(finishSize.value)},
    {"finishParticleSizeVariance", nullptr, FIELD(finishSize.variance)},
    {"startColorRed", nullptr, FIELD(startColor.r.value)},
    {"startColorGreen", nullptr, FIELD(startColor.g.value)},
    {"startColorBlue", nullptr, FIELD(startColor.b.value)},
    {"startColorAlpha", nullptr, FIELD(startColor.a.value)},
    {"startColorVarianceRed", "startColorRedVariance", FIELD(startColor.r.variance)},
    {"startColorVarianceGreen", "startColorGreenVariance", FIELD(startColor.g.variance)},
    {"startColorVarianceBlue", "startColorBlueVariance", FIELD(startColor.b.variance)},
    {"startColorVarianceAlpha", "startColorAlphaVariance", FIELD(startColor.a.variance)},
    {"finishColorRed", nullptr, FIELD(finishColor.r.value)},
    {"finishColorGreen", nullptr, FIELD(finishColor.g.value)},
    {"finishColorBlue", nullptr, FIELD(finishColor.b.value)},
    {"finishColorAlpha", nullptr, FIELD(finishColor.a.value)},
    {"finishColorVarianceRed", "finishColorRedVariance", FIELD(finishColor.r.variance)},
    {"finishColorVarianceGreen", "finishColorGreenVariance", FIELD(finishColor.g.variance)},
    {"finishColorVarianceBlue", "finishColorBlueVariance", FIELD(finishColor.b.variance)},
    {"finishColorVarianceAlpha", "finishColorAlphaVariance", FIELD(finishColor.a.variance)},
    {"rotationStart", nullptr, FIELD(rotationStart.value)},
    {"rotationStartVariance", nullptr, FIELD(rotationStart.variance)},
    {"rotationEnd", nullptr, FIELD(rotationEnd.value)},
    {"rotationEndVariance", nullptr, FIELD(rotationEnd.variance)},
    {"angle", nullptr, FIELD(angle.value)},
    {"angleVariance", nullptr, FIELD(angle.variance)},
    {"sourcePositionx", nullptr, FIELD(sourcePosition.x)},
    {"sourcePositiony", nullptr, FIELD(sourcePosition.y)},
    {"sourcePositionVariancex", nullptr, FIELD(sourcePositionVariance.x)},
    {"sourcePositionVariancey", nullptr, FIELD(sourcePositionVariance.y)},
    {"gravityx", nullptr, FIELD(gravity.x)},
    {"gravityy", nullptr, FIELD(gravity.y)},
    {"speed", nullptr, FIELD(speed.value)},
    {"speedVariance", nullptr, FIELD(speed.variance)},
    {"radialAcceleration", nullptr, FIELD(radialAcceleration.value)},
    {"radialAccelVariance", "radialAccelerationVariance", FIELD(radialAcceleration.variance)},
    {"tangentialAcceleration", nullptr, FIELD(tangentialAcceleration.value)},
    {"tangentialAccelVariance", "tangentialAccelerationVariance",
     FIELD(tangentialAcceleration.variance)},
    {"maxRadius", nullptr, FIELD(maxRadius.value)},
    {"maxRadiusVariance", nullptr, FIELD(maxRadius.variance)},
    {"minRadius", nullptr, FIELD(minRadius.value)},
    {"minRadiusVariance", nullptr, FIELD(minRadius.variance)},
    {"rotatePerSecond", nullptr, FIELD(rotatePerSecond.value)},
    {"rotatePerSecondVariance", nullptr, FIELD(rotatePerSecond.variance)},
};

#undef FIELD

// Reads the key/value pairs of the top dictionary. Values are the elements after each <key>.
bool readDictionary(const pugi::xml_document& document, Dictionary& dictionary,
                    std::string& error) {
    // pugixml gives an empty node for a missing child, so the chained call is fine without <plist>
    // and one test covers both levels.
    const pugi::xml_node dict = document.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict> at the top";
        return false;
    }
    for (pugi::xml_node key = dict.first_child(); key; key = key.next_sibling()) {
        // Nodes other than elements are passed over between pairs, but not between a key and its
        // value: the value has to be the very next sibling.
        if (key.type() != pugi::node_element)
            continue;
        if (std::string(key.name()) != "key") {
            error = std::string("<") + key.name() + "> where a <key> was expected";
            return false;
        }
        const pugi::xml_node value = key.next_sibling();
        if (!value || value.type() != pugi::node_element) {
            error = std::string("key ") + key.text().get() + " has no value";
            return false;
        }
        // A repeated key keeps its last value. The stored node is only a handle into the document,
        // so the document has to outlive the dictionary. A nested container is stored as one node
        // and its contents are not read.
        dictionary[key.text().get()] = value;
        // Steps onto the value, so that the loop's own advance lands on the next key.
        key = value;
    }
    return true;
}

// A number element: <real>, <integer>, <true/> or <false/>, finite.
bool readNumber(const pugi::xml_node& value, const std::string& key, double& number,
                std::string& error) {
    const std::string type = value.name();
    // Booleans count as 1 and 0 for every numeric key, whole-number keys included.
    if (type == "true" || type == "false") {
        number = type == "true" ? 1 : 0;
        return true;
    }
    if (type != "real" && type != "integer") {
        error = "key " + key + " holds <" + type + ">, not a number";
        return false;
    }
    const char* text = value.text().get();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // refuse a good number.
    errno = 0;
    number = std::strtod(text, &end);
    // strtod skips leading blanks itself; trailing ones are stepped over here so that only real
    // leftovers count as an error.
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r'))
        ++end;
    // Refuses an empty element, leftovers as in "12px", overflow as in "1e999", and the words
    // "nan" and "inf", which strtod accepts.
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(number)) {
        error = "key " + key + " holds \"" + text + "\", not a finite number";
        return false;
    }
    return true;
}

// Reads `key` (or its alias) into `out` when present.
bool readFloat(const Dictionary& dictionary, const char* key, const char* alias, float& out,
               std::string& error) {
    auto found = dictionary.find(key);
    // The alias is tried only when the main spelling is absent. Messages then use found->first,
    // the spelling that the file really contains.
    if (found == dictionary.end() && alias)
        found = dictionary.find(alias);
    if (found == dictionary.end())
        return true;
    double number = 0;
    if (!readNumber(found->second, found->first, number, error))
        return false;
    // The limit lies well below the largest float, about 3.4e38, so the narrowing below cannot
    // overflow.
    if (std::fabs(number) > 1e30) {
        error = "key " + found->first + " is out of range";
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

// Reads a whole number within [low, high] when present.
bool readInteger(const Dictionary& dictionary, const std::string& key, long low, long high,
                 long& out, std::string& error) {
    auto found = dictionary.find(key);
    if (found == dictionary.end())
        return true;
    double number = 0;
    if (!readNumber(found->second, key, number, error))
        return false;
    // Both bounds are inclusive, and 3.5 is refused rather than rounded. The check has to come
    // before the cast, because converting a double that does not fit a long is undefined.
    if (number != std::floor(number) || number < low || number > high) {
        error = "key " + key + " must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high);
        return false;
    }
    out = static_cast<long>(number);
    return true;
}

bool readString(const Dictionary& dictionary, const std::string& key, std::string& out,
                std::string& error) {
    // An absent key leaves `out` as it was, while an empty <string> element sets it to empty text.
    auto found = dictionary.find(key);
    if (found == dictionary.end())
        return true;
    if (std::string(found->second.name()) != "string") {
        error = "key " + key + " holds <" + found->second.name() + ">, not a <string>";
        return false;
    }
    out = found->second.text().get();
    return true;
}

// The blend factors GL ES 2 accepts.
bool isBlendFactor(long factor) {
    // Written in decimal, as the file holds them, 770 (0x0302) passes and 777 (0x0309) does not.
    return factor == 0 || factor == 1 || (factor >= 0x0300 && factor <= 0x0308) ||
           (factor >= 0x8001 && factor <= 0x8004);
}

bool readBlendFactor(const Dictionary& dictionary, const std::string& key, uint32_t& out,
                     std::string& error) {
    // Starts from the current value, so with the key absent the default goes through the same
    // check and is written back unchanged.
    long factor = out;
    if (!readInteger(dictionary, key, 0, 0xFFFF, factor, error))
        return false;
    if (!isBlendFactor(factor)) {
        error = "key " + key + " is not a GL blend factor (" + std::to_string(factor) + ")";
        return false;
    }
    out = static_cast<uint32_t>(factor);
    return true;
}

bool readIntegerKeys(const Dictionary& dictionary, ParticleConfig& config, std::string& error) {
    // Checked apart because readInteger() treats an absent key as success, which would quietly
    // give an emitter of 0 particles.
    if (dictionary.find("maxParticles") == dictionary.end()) {
        error = "key maxParticles is missing";
        return false;
    }
    // These zeros are the defaults for absent keys: emitterType and positionType are assigned
    // below in any case, replacing whatever a fresh ParticleConfig holds.
    long maxParticles = 0, emitterType = 0, positionType = 0;
    if (!readInteger(dictionary, "maxParticles", 0, ParticleConfig::MAX_PARTICLES_LIMIT,
                     maxParticles, error) ||
        !readInteger(dictionary, "emitterType", 0, 1, emitterType, error) ||
        !readInteger(dictionary, "positionType", 0, 2, positionType, error))
        return false;
    config.maxParticles = static_cast<int>(maxParticles);
    // The ranges checked above, 0 to 1 and 0 to 2, limit what reaches these two enum casts.
    config.emitterMode = static_cast<EmitterMode>(emitterType);
    config.positionType = static_cast<PositionType>(positionType);
    return readBlendFactor(dictionary, "blendFuncSource", config.blendFunc.src, error) &&
           readBlendFactor(dictionary, "blendFuncDestination", config.blendFunc.dst, error);
}

}  // namespace

float ParticleConfig::emissionRate() const {
    // Particles per second that keep the emitter full at the mean lifespan: 500 particles living 2
    // seconds give 250. Variance is ignored. A lifespan of zero or less, which the float reader
    // lets through, gives 0.
    return life.value > 0 ? static_cast<float>(maxParticles) / life.value : 0.f;
}

bool ParticleConfig::parse(const char* data, size_t size, ParticleConfig& config,
                           std::string& error) {
    pugi::xml_document document;
    // load_buffer parses a private copy, so `data` is neither changed nor needed afterwards, and
    // with an explicit size it needs no terminating zero.
    const pugi::xml_parse_result parsed = document.load_buffer(data, size);
    if (!parsed) {
        error = std::string("not well-formed XML (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return false;
    }
    Dictionary dictionary;
    if (!readDictionary(document, dictionary, error))
        return false;
    // Reset only once the dictionary has been read, so earlier failures leave the caller's config
    // alone. A later failure leaves it partly filled; use it only when the result is true.
    config = ParticleConfig();
    for (const FloatKey& key : kFloatKeys) {
        if (!readFloat(dictionary, key.name, key.alias, key.field(config), error))
            return false;
    }
    // Any negative duration, -1 or -0.5 alike, becomes the one constant, so other code can compare
    // against a single value.
    if (config.duration < 0)
        config.duration = DURATION_INFINITY;
    // The chain stops at the first failure, so `error` describes that one and is not overwritten
    // by a later reader.
    return readIntegerKeys(dictionary, config, error) &&
           readString(dictionary, "textureFileName", config.textureFileName, error) &&
           readString(dictionary, "textureImageData", config.textureImageData, error);
}

}  // namespace eng
