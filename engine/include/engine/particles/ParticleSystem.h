#pragma once
// A node that emits, moves and draws particles as described by a ParticleConfig.

#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture2D;

/// One live particle. `position` and `origin` (its emission point) are in the space its
/// position type names: world (free), the system's parent (relative) or the system's own
/// (grouped).
struct Particle {
    Vec2 position;
    Vec2 origin;
    Color4F color;
    Color4F deltaColor;  // per second
    float size = 0.f;
    float deltaSize = 0.f;
    float rotation = 0.f;  // degrees clockwise
    float deltaRotation = 0.f;
    float timeToLive = 0.f;
    // Gravity mode.
    Vec2 velocity;
    float radialAcceleration = 0.f;
    float tangentialAcceleration = 0.f;
    // Radius mode.
    float angle = 0.f;  // radians
    float degreesPerSecond = 0.f;
    float radius = 0.f;
    float deltaRadius = 0.f;
};

/// Emits `emissionRate` particles per second (never more than `getTotalParticles` alive) for
/// `duration` seconds, moves them every frame while the node runs and draws them as one batch
/// of textured quads with per-particle colour. Random spreads come from eng::Random, so a
/// seeded run repeats exactly. A system without a texture keeps simulating and draws nothing.
class ParticleSystem : public Node {
public:
    /// A system from a description file found through FileUtils; null (and a log line naming
    /// the file and the problem) when the file is missing or malformed.
    static ParticleSystem* create(const std::string& plistFile);
    /// A system from an already read description; the texture is looked up from it relative
    /// to `folder` (may be empty).
    static ParticleSystem* createWithConfig(const ParticleConfig& config,
                                            const std::string& folder = "");

    ParticleSystem() = default;
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config, const std::string& folder);

    /// Stops emitting; the live particles finish their lives.
    void stopSystem();
    /// True while the system emits.
    bool isActive() const { return m_active; }
    /// Live particles.
    size_t getParticleCount() const { return m_particles.size(); }
    /// The most particles alive at once.
    int getTotalParticles() const { return m_config.maxParticles; }
    const std::vector<Particle>& getParticles() const { return m_particles; }

    /// Removes the system from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    /// Seconds of emission; ParticleConfig::DURATION_INFINITY for ever.
    void setDuration(float seconds) { m_config.duration = seconds; }

    /// The picture every particle shows (retained); null draws nothing.
    Texture2D* getTexture() const { return m_texture; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform) override;

protected:
    ~ParticleSystem() override;

private:
    void emitParticles(float dt);
    void addParticle();
    void initMotion(Particle& particle) const;
    void advance(Particle& particle, float dt) const;
    void finishIfDone();
    // The transform from the space particles of the current position type live in into this
    // node's space, and its inverse.
    Mat4 livingSpaceToNode() const;
    Mat4 nodeToLivingSpace() const;
    // The picture named by the description (beside it, then through FileUtils), else the
    // embedded one; null (logged) when neither can be had.
    Texture2D* loadTexture(const std::string& folder) const;
    BlendFunc drawingBlendFunc() const;

    ParticleConfig m_config;
    std::vector<Particle> m_particles;
    std::vector<Quad> m_quads;
    Texture2D* m_texture = nullptr;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    double m_elapsed = 0;     // seconds since the start of emission
    double m_emitCredit = 0;  // the fraction of a particle due but not yet emitted
};

}  // namespace eng
