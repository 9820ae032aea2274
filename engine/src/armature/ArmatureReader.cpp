/*
 * Parses the JSON text of an armature export into ArmatureFileData and checks it on the way. The
 * readers nest like the document: file, armature, then bones with their displays, then animations
 * with their key frames. They share one JsonRead, which holds the error, and the first failure
 * ends the whole parse. The checks establish what the runtime classes build on: unique names,
 * parents before children, ascending key frames and display indices in range.
 */
#include "engine/armature/ArmatureReader.h"

#include <set>

#include "core/JsonRead.h"

namespace eng {

namespace {

// Upper limit of an animation's duration in frames, and so of each key frame's position, which may
// not exceed that duration.
constexpr int kMaxFrames = 1000000;

// Missing fields give the identity: no offset, no skew and scale 1. An export need only write what
// differs.
bool readTransform(JsonRead& in, const Json& object, const std::string& where, TransformData& out) {
    return in.readFloat(object, "x", where, out.x, 0.f) &&
           in.readFloat(object, "y", where, out.y, 0.f) &&
           in.readFloat(object, "skewX", where, out.skewX, 0.f) &&
           in.readFloat(object, "skewY", where, out.skewY, 0.f) &&
           in.readFloat(object, "scaleX", where, out.scaleX, 1.f) &&
           in.readFloat(object, "scaleY", where, out.scaleY, 1.f);
}

// An entry without a type is an image and needs a name. An empty display carries no picture, but
// still takes a place in the bone's list so that later indices hold.
bool readDisplay(JsonRead& in, const Json& entry, const std::string& where, DisplayData& out) {
    if (!entry.is_object())
        return in.fail(where + " is not an object");
    std::string type;
    if (!in.readString(entry, "type", where, type, std::string("image")))
        return false;
    if (type == "empty") {
        out.type = DisplayType::Empty;
    } else if (type == "image") {
        out.type = DisplayType::Image;
        if (!in.readString(entry, "name", where, out.name))
            return false;
    } else {
        return in.fail(where + ": unknown display type '" + type + "'");
    }
    auto transform = entry.find("transform");
    if (transform == entry.end())
        return true;
    if (!transform->is_object())
        return in.failField(where, "transform", "must be an object");
    return readTransform(in, *transform, where + " transform", out.transform);
}

// The transform fields sit directly in the bone's entry, unlike a display's, which have an object
// of their own. earlierBones holds the names of the bones already read from this armature.
bool readBone(JsonRead& in, const Json& entry, const std::string& where,
              const std::set<std::string>& earlierBones, BoneData& out) {
    if (!entry.is_object())
        return in.fail(where + " is not an object");
    if (!in.readString(entry, "name", where, out.name) ||
        !in.readString(entry, "parent", where, out.parentName, std::string()) ||
        !readTransform(in, entry, where, out) ||
        !in.readInt(entry, "z", where, out.zOrder, 0, -1000000, 1000000))
        return false;
    // From here on messages name the bone instead of giving its position.
    const std::string named = "bone '" + out.name + "'";
    if (out.name.empty())
        return in.fail(where + ": the name is empty");
    if (earlierBones.count(out.name))
        return in.fail(named + " appears twice");
    // The bone's own name is not in the set yet, so this also rules out a bone being its own
    // parent, and with it any cycle. Armature::init needs the parent to exist when it creates the
    // child.
    if (!out.parentName.empty() && !earlierBones.count(out.parentName))
        return in.fail(named + ": parent '" + out.parentName + "' is not listed before it");
    if (entry.contains("displays")) {
        const Json* displays = in.child(entry, "displays", named, true);
        if (!displays)
            return false;
        for (size_t i = 0; i < displays->size(); ++i) {
            DisplayData display;
            if (!readDisplay(in, (*displays)[i], named + " display " + std::to_string(i), display))
                return false;
            out.displays.push_back(display);
        }
    }
    // With 3 displays the index may run from -1, meaning none, to 2. Without displays last is -1,
    // and max lifts the limit to 0 so that the default of 0 still passes.
    const int last = static_cast<int>(out.displays.size()) - 1;
    if (!in.readInt(entry, "displayIndex", named, out.displayIndex, 0, -1, std::max(last, 0)))
        return false;
    // No display can be shown, so the 0 accepted above becomes -1, which
    // Bone::changeDisplayWithIndex takes even with an empty list.
    if (out.displays.empty())
        out.displayIndex = -1;
    return true;
}

// Reads one key of a bone's track. The frame has no default and must lie within the animation; a
// key without opacity or colour is fully opaque and white.
bool readKeyFrame(JsonRead& in, const Json& entry, const std::string& where, const BoneData& bone,
                  int duration, FrameData& out) {
    if (!entry.is_object())
        return in.fail(where + " is not an object");
    float color[3] = {255.f, 255.f, 255.f};
    int opacity = 255;
    if (!in.readInt(entry, "frame", where, out.frame, std::nullopt, 0, duration) ||
        !readTransform(in, entry, where, out) ||
        !in.readInt(entry, "opacity", where, opacity, 255, 0, 255) ||
        !in.readFloats(entry, "color", where, color, 3, false, 0.f, 255.f))
        return false;
    // The ranges checked above make the casts to bytes fit; a fractional colour value is cut off,
    // so 127.9 becomes 127.
    out.opacity = static_cast<uint8_t>(opacity);
    out.color = {static_cast<uint8_t>(color[0]), static_cast<uint8_t>(color[1]),
                 static_cast<uint8_t>(color[2])};
    // Records whether the key names a display at all, since a key without one leaves the current
    // display alone during playback.
    out.hasDisplayIndex = entry.contains("displayIndex");
    // Not lifted to 0 as in readBone: for a bone without displays the one index accepted is -1.
    const int last = static_cast<int>(bone.displays.size()) - 1;
    return !out.hasDisplayIndex ||
           in.readInt(entry, "displayIndex", where, out.displayIndex, std::nullopt, -1, last);
}

// Needs the armature's bones to be read already, because each track is matched to a bone by name
// and its display indices are checked against that bone.
bool readAnimation(JsonRead& in, const Json& entry, const std::string& where,
                   const ArmatureData& armature, AnimationData& out) {
    if (!entry.is_object())
        return in.fail(where + " is not an object");
    if (!in.readString(entry, "name", where, out.name) ||
        !in.readInt(entry, "duration", where, out.duration, std::nullopt, 0, kMaxFrames) ||
        !in.readBool(entry, "loop", where, out.loop, true))
        return false;
    const std::string named = "animation '" + out.name + "'";
    // The animation being read is not yet in the armature's list, so a match here is an earlier
    // one with the same name.
    if (armature.getAnimationIndex(out.name) >= 0)
        return in.fail(named + " appears twice");
    // An animation without tracks is valid; it just runs for its duration.
    if (!entry.contains("bones"))
        return true;
    const Json* bones = in.child(entry, "bones", named, false);
    if (!bones)
        return false;
    for (auto it = bones->begin(); it != bones->end(); ++it) {
        const std::string track = named + " bone '" + it.key() + "'";
        const BoneData* bone = armature.getBoneData(it.key());
        if (!bone)
            return in.fail(track + ": no such bone");
        if (!it.value().is_array())
            return in.fail(track + ": the key frames are not an array");
        // The entry is created even for an empty array of key frames; ArmatureAnimation::applyPose
        // skips such a track.
        std::vector<FrameData>& frames = out.boneFrames[it.key()];
        for (size_t i = 0; i < it.value().size(); ++i) {
            FrameData frame;
            const std::string at = track + " key frame " + std::to_string(i);
            if (!readKeyFrame(in, it.value()[i], at, *bone, out.duration, frame))
                return false;
            // Equal frames are refused too: keys at 0, 10, 10 would make the interpolation in
            // poseAt divide by 10 - 10.
            if (!frames.empty() && frame.frame <= frames.back().frame)
                return in.fail(at + ": frames must ascend");
            frames.push_back(frame);
        }
    }
    return true;
}

bool readArmature(JsonRead& in, const Json& entry, const std::string& where, float frameRate,
                  ArmatureData& out) {
    if (!entry.is_object())
        return in.fail(where + " is not an object");
    if (!in.readString(entry, "name", where, out.name))
        return false;
    // The rate is given once per file but copied into each armature, where
    // ArmatureAnimation::update reads it.
    out.frameRate = frameRate;
    const std::string named = "armature '" + out.name + "'";
    const Json* bones = in.child(entry, "bones", named, true);
    if (!bones)
        return false;
    std::set<std::string> seen;
    for (size_t i = 0; i < bones->size(); ++i) {
        BoneData bone;
        if (!readBone(in, (*bones)[i], named + " bone " + std::to_string(i), seen, bone))
            return false;
        // Added after the bone has been read, so that only the bones after it can name it as
        // parent.
        seen.insert(bone.name);
        out.bones.push_back(bone);
    }
    if (!entry.contains("animations"))
        return true;
    const Json* animations = in.child(entry, "animations", named, true);
    if (!animations)
        return false;
    for (size_t i = 0; i < animations->size(); ++i) {
        AnimationData animation;
        if (!readAnimation(in, (*animations)[i], named + " animation " + std::to_string(i), out,
                           animation))
            return false;
        out.animations.push_back(animation);
    }
    return true;
}

// Reads the top level. The frame rate defaults to 60 and must lie between 1 and 1000, so playback
// cannot stand still or run backwards because of it.
bool readFile(JsonRead& in, const std::string& text, ArmatureFileData& file) {
    Json document;
    if (!in.parseDocument(text, "armature", document) ||
        !in.readFloat(document, "frameRate", "the export", file.frameRate, 60.f, 1.f, 1000.f))
        return false;
    // Atlases are optional. Their names are kept as written; ArmatureDataManager puts the export's
    // folder in front of them.
    if (document.contains("atlases")) {
        const Json* atlases = in.child(document, "atlases", "the export", true);
        if (!atlases)
            return false;
        for (const Json& atlas : *atlases) {
            if (!atlas.is_string() || atlas.get<std::string>().empty())
                return in.failField("the export", "atlases", "must hold file names");
            file.atlases.push_back(atlas.get<std::string>());
        }
    }
    const Json* armatures = in.child(document, "armatures", "the export", true);
    if (!armatures)
        return false;
    std::set<std::string> names;
    for (size_t i = 0; i < armatures->size(); ++i) {
        ArmatureData armature;
        if (!readArmature(in, (*armatures)[i], "armature " + std::to_string(i), file.frameRate,
                          armature))
            return false;
        // insert reports false for a name already present. The manager looks armatures up by name,
        // so a second one would replace the first.
        if (!names.insert(armature.name).second)
            return in.fail("armature '" + armature.name + "' appears twice");
        file.armatures.push_back(std::move(armature));
    }
    return true;
}

}  // namespace

bool ArmatureReader::parse(const std::string& text, ArmatureFileData& file, std::string& error) {
    // Cleared before reading and again after a failure, so the caller never gets leftovers or a
    // half-read file. error is written only on failure.
    file = ArmatureFileData();
    JsonRead in;
    if (readFile(in, text, file))
        return true;
    error = in.error();
    file = ArmatureFileData();
    return false;
}

}  // namespace eng
