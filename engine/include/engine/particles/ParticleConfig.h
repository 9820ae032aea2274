#pragma once
// The emitter description read from a particle property list (an XML plist dictionary).

#include <cstddef>
#include <string>

#include "engine/core/Types.h"

namespace eng {

/// How particles move: pushed by gravity and accelerations, or circling the emission point.
enum class EmitterMode { Gravity = 0, Radius = 1 };

/// Which space emitted particles live in when the system node moves.
enum class PositionType {
    /// World space: particles stay where they were emitted.
    Free = 0,
    /// The system's parent's space: they follow the parent but not the system itself.
    Relative = 1,
    /// The system's own space: they move with the system.
    Grouped = 2,
};

/// A value and the spread around it: each particle draws `value + variance * r`, r in [-1, 1).
struct Varying {
    float value = 0.f;
    float variance = 0.f;
};

/// Four channels in [0, 1] with a spread each.
struct VaryingColor {
    Varying r, g, b, a;
};

/// Everything one emitter file says. Times in seconds, lengths in points, angles in degrees,
/// colours in [0, 1]. `parse` fills it from the file's bytes without touching GL, so a loader,
/// a tool or a fuzzer can call it.
struct ParticleConfig {
    /// Largest number of particles alive at once.
    int maxParticles = 0;
    /// Seconds the system emits; `DURATION_INFINITY` for ever.
    float duration = DURATION_INFINITY;
    EmitterMode emitterMode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;

    Varying life;
    Varying startSize;
    /// `START_SIZE_EQUAL_TO_END_SIZE` in `finishSize.value` keeps every particle's start size.
    Varying finishSize{START_SIZE_EQUAL_TO_END_SIZE, 0.f};
    VaryingColor startColor{{1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}};
    VaryingColor finishColor{{1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}};
    /// Spin of each quad, degrees clockwise.
    Varying rotationStart;
    Varying rotationEnd;
    /// Direction of emission, degrees counter-clockwise from +x.
    Varying angle;
    /// Emission point in the system's own space and the box around it.
    Vec2 sourcePosition;
    Vec2 sourcePositionVariance;

    // Gravity mode.
    Vec2 gravity;
    Varying speed;
    Varying radialAcceleration;
    Varying tangentialAcceleration;

    // Radius mode: particles start at `maxRadius` and reach `minRadius` when they die.
    Varying maxRadius;
    Varying minRadius;
    /// Degrees per second, counter-clockwise.
    Varying rotatePerSecond;

    /// GL enum factors as written in the file (straight-alpha colours).
    BlendFunc blendFunc{0x0302, 0x0303};  // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
    /// Picture file, relative to the description's folder or the resource root.
    std::string textureFileName;
    /// Base64 of a gzip- or zlib-compressed PNG, used when the picture file is not found.
    std::string textureImageData;

    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.f;
    /// The most particles one file may ask for; more is refused as a broken file.
    static constexpr int MAX_PARTICLES_LIMIT = 100000;

    /// Particles emitted per second: `maxParticles / life.value` (0 when the life is not
    /// positive).
    float emissionRate() const;

    /// Reads a property-list document. On failure returns false, leaves `config` partly filled
    /// and puts a one-line reason (naming the key when one is at fault) into `error`.
    static bool parse(const char* data, size_t size, ParticleConfig& config, std::string& error);
};

}  // namespace eng
