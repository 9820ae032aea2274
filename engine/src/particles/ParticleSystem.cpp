/*
 * Simulates and draws a particle emitter described by a ParticleConfig, read from a file or passed
 * in. Each update ages and moves the living particles, then emits new ones, then removes the node
 * if it is finished and set to remove itself. Particles are stored in a "living space" chosen by
 * the position type; initMotion converts into it at birth and draw converts back, so both must use
 * the same pair of matrices. Without a texture the simulation still runs but nothing is drawn.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/EngineServices.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/TextureImageData.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {
namespace {

constexpr uint32_t kGlOne = 1;
constexpr uint32_t kGlSrcAlpha = 0x0302;
// More particles than any system holds: the most one step can make due.
constexpr double kMaxEmitCredit = 2.0 * ParticleConfig::MAX_PARTICLES_LIMIT;

// A value of 10 with a variance of 2 gives 8 to 12 as the random factor goes from -1 to 1.
float vary(const Varying& v) {
    return v.value + v.variance * Random::minus1To1();
}

float clamp01(float value) {
    return std::min(1.f, std::max(0.f, value));
}

Color4F varyColor(const VaryingColor& c) {
    return {clamp01(vary(c.r)), clamp01(vary(c.g)), clamp01(vary(c.b)), clamp01(vary(c.a))};
}

// Clamps first, because converting an out-of-range float to uint8_t is undefined, then rounds to
// nearest: 0.5 becomes 128.
uint8_t toByte(float value) {
    return static_cast<uint8_t>(clamp01(value) * 255.f + 0.5f);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    return autoreleaseIfInitialised(system, system->initWithFile(plistFile));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                 const std::string& folder) {
    auto* system = new ParticleSystem();
    return autoreleaseIfInitialised(system, system->initWithConfig(config, folder));
}

ParticleSystem::~ParticleSystem() {
    safeRelease(m_texture);
}

// Success returns from inside the chain; an empty file and a parse error both fall through to the
// shared warning at the end.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(plistFile)) {
        logWarn("ParticleSystem: file not found: %s", plistFile.c_str());
        return false;
    }
    const std::string text = files->getString(plistFile);
    ParticleConfig config;
    std::string error;
    if (text.empty()) {
        error = "the file is empty";
    } else if (ParticleConfig::parse(text.data(), text.size(), config, error)) {
        return initWithConfig(config, folderOf(plistFile));
    }
    logWarn("ParticleSystem: %s: %s", plistFile.c_str(), error.c_str());
    return false;
}

// A missing texture is not a failure here: the system is still created, and draw() returns early
// for it.
bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& folder) {
    if (!Node::init())
        return false;
    m_config = config;
    // emitParticles keeps the count within maxParticles, so this one allocation suffices. A
    // negative maximum is raised to 0, as the cast would otherwise turn it into a huge size.
    m_particles.reserve(static_cast<size_t>(std::max(0, config.maxParticles)));
    assignRetained(m_texture, loadTexture(folder));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Texture

Texture2D* ParticleSystem::loadTexture(const std::string& folder) const {
    FileUtils* files = FileUtils::getInstance();
    TextureCache* cache = EngineServices::get()->getTextureCache();
    const std::string& name = m_config.textureFileName;
    if (!name.empty()) {
        for (const std::string& path : {folder.empty() ? name : folder + "/" + name, name}) {
            if (files->isFileExist(path))
                return cache->addImage(path);
        }
    }
    if (m_config.textureImageData.empty()) {
        if (name.empty())
            logWarn("ParticleSystem: no textureFileName and no textureImageData; drawing nothing");
        else
            logWarn(
                "ParticleSystem: picture \"%s\" not found and no textureImageData; drawing "
                "nothing",
                name.c_str());
        return nullptr;
    }
    // Embedded pictures are shared by content: equal data decodes once.
    const std::string key = "textureImageData:" + name + ":" +
                            std::to_string(std::hash<std::string>()(m_config.textureImageData));
    if (Texture2D* cached = cache->getTextureForKey(key))
        return cached;
    Image image;
    std::string error;
    if (!decodeTextureImageData(m_config.textureImageData, image, error)) {
        logWarn("ParticleSystem: picture \"%s\": %s; drawing nothing", name.c_str(), error.c_str());
        return nullptr;
    }
    return cache->addImage(image, key);
}

// ---------------------------------------------------------------------------------------------
// Emission and motion

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Ends emission only; particles already alive keep moving until their time runs out.
void ParticleSystem::stopSystem() {
    m_active = false;
}

// Ageing comes before emission, so a new particle is first drawn at its starting state rather than
// one step on. finishIfDone() must stay last because it may destroy this object.
void ParticleSystem::update(float dt) {
    for (size_t i = 0; i < m_particles.size();) {
        Particle& particle = m_particles[i];
        particle.timeToLive -= dt;
        if (particle.timeToLive > 0) {
            advance(particle, dt);
            ++i;
        } else {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the moved particle is aged in this step
            // too.
            particle = m_particles.back();
            m_particles.pop_back();
        }
    }
    if (m_active)
        emitParticles(dt);
    finishIfDone();
}

// Emits the particles that fall due in this step: `rate` per second of emission, whole ones
// now and the fraction carried to the next step. Those due while the system is full are
// dropped, not saved up.
void ParticleSystem::emitParticles(float dt) {
    const bool endless = m_config.duration < 0;
    // Counts only the part of the step inside the duration: with a duration of 1, 0.95 elapsed and
    // a step of 0.1, emission covers 0.05 seconds.
    const double emitting =
        endless ? dt : std::max(0.0, std::min<double>(dt, m_config.duration - m_elapsed));
    m_elapsed += dt;
    m_emitCredit += emitting * m_config.emissionRate();
    // Written as a negated comparison because NaN, which an infinite rate times zero seconds
    // gives, fails every ordering test and so is replaced as well.
    if (!(m_emitCredit < kMaxEmitCredit))  // also catches an infinite rate
        m_emitCredit = kMaxEmitCredit;
    // At 30 per second and steps of 0.05, the credit is 1.5, so one is due and 0.5 is carried; the
    // next step reaches 2 and two are due. The small addition keeps a sum such as 0.9999999 from
    // losing a particle to rounding.
    const double due = std::floor(m_emitCredit + 1e-6);
    m_emitCredit -= due;
    const double room = static_cast<double>(m_config.maxParticles) - m_particles.size();
    // The full amount due has already left the credit, so whatever exceeds the room is lost here.
    const auto count = static_cast<int>(std::min(due, std::max(0.0, room)));
    for (int i = 0; i < count; ++i)
        addParticle();
    if (!endless && m_elapsed >= m_config.duration)
        stopSystem();
}

// Draws the random start and end values once and stores the change per second between them, so
// advance() needs no config lookup for them. With a life of 2 and a size going from 10 to 30,
// deltaSize is 10.
void ParticleSystem::addParticle() {
    Particle particle;
    particle.timeToLive = std::max(0.f, vary(m_config.life));
    const float life = particle.timeToLive;
    // A life of 0 gives no change instead of a division by zero; such a particle is removed on the
    // next update.
    const auto perSecond = [life](float from, float to) {
        return life > 0 ? (to - from) / life : 0.f;
    };

    particle.color = varyColor(m_config.startColor);
    const Color4F end = varyColor(m_config.finishColor);
    particle.deltaColor = {perSecond(particle.color.r, end.r), perSecond(particle.color.g, end.g),
                           perSecond(particle.color.b, end.b), perSecond(particle.color.a, end.a)};
    particle.size = std::max(0.f, vary(m_config.startSize));
    // This marker value means constant size: the end takes the start size already drawn, variance
    // included, so deltaSize comes out as 0.
    const float endSize = m_config.finishSize.value == ParticleConfig::START_SIZE_EQUAL_TO_END_SIZE
                              ? particle.size
                              : std::max(0.f, vary(m_config.finishSize));
    particle.deltaSize = perSecond(particle.size, endSize);
    particle.rotation = vary(m_config.rotationStart);
    particle.deltaRotation = perSecond(particle.rotation, vary(m_config.rotationEnd));
    initMotion(particle);
    m_particles.push_back(particle);
}

// Places a new particle and gives it its speed (gravity mode) or its circle (radius mode).
void ParticleSystem::initMotion(Particle& particle) const {
    const Mat4 toLiving = nodeToLivingSpace();
    const Vec2 jitter(m_config.sourcePositionVariance.x * Random::minus1To1(),
                      m_config.sourcePositionVariance.y * Random::minus1To1());
    const Vec2 centre = m_config.sourcePosition;
    const float angle = degreesToRadians(vary(m_config.angle));
    const Vec2 direction(std::cos(angle), std::sin(angle));
    if (m_config.emitterMode == EmitterMode::Gravity) {
        // The origin leaves out the jitter, so radial acceleration pushes away from the emitter's
        // centre and not from the particle's own birthplace. It is fixed at birth and does not
        // follow later moves of the source.
        particle.origin = toLiving.transformPoint(centre);
        particle.position = toLiving.transformPoint(centre + jitter);
        // Only points pass through the matrix. Direction and speed count as living-space values,
        // so in the Free and Relative modes the node's rotation does not turn them.
        particle.velocity = direction * vary(m_config.speed);
        particle.radialAcceleration = vary(m_config.radialAcceleration);
        particle.tangentialAcceleration = vary(m_config.tangentialAcceleration);
        return;
    }
    // The circle starts at maxRadius and ends at minRadius: from 100 to 20 over a life of 4,
    // deltaRadius is -20 per second.
    const float startRadius = vary(m_config.maxRadius);
    const float endRadius = vary(m_config.minRadius);
    // Here the jitter moves the centre of the circle itself, unlike in gravity mode.
    particle.origin = toLiving.transformPoint(centre + jitter);
    particle.angle = angle;
    particle.radius = startRadius;
    particle.deltaRadius =
        particle.timeToLive > 0 ? (endRadius - startRadius) / particle.timeToLive : 0.f;
    particle.degreesPerSecond = vary(m_config.rotatePerSecond);
    particle.position = particle.origin + direction * startRadius;
}

void ParticleSystem::advance(Particle& particle, float dt) const {
    if (m_config.emitterMode == EmitterMode::Gravity) {
        const Vec2 offset = particle.position - particle.origin;
        const float distance = offset.length();
        // A particle exactly on its origin has no outward direction; the zero vector avoids
        // dividing by zero and leaves only gravity acting on it.
        const Vec2 radial = distance > 0 ? offset / distance : Vec2();
        // The radial direction turned a quarter counterclockwise, so (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration = radial * particle.radialAcceleration +
                                  tangential * particle.tangentialAcceleration + m_config.gravity;
        // Velocity changes before position, so the new speed already applies to this step's
        // movement.
        particle.velocity += acceleration * dt;
        particle.position += particle.velocity * dt;
    } else {
        particle.angle += degreesToRadians(particle.degreesPerSecond) * dt;
        particle.radius += particle.deltaRadius * dt;
        // Rebuilt from angle and radius each step, so the particle stays on its circle without
        // accumulated position error.
        particle.position =
            particle.origin +
            Vec2(std::cos(particle.angle), std::sin(particle.angle)) * particle.radius;
    }
    // Colours may drift slightly outside 0 to 1 through rounding; they are clamped when drawn, not
    // here.
    particle.color.r += particle.deltaColor.r * dt;
    particle.color.g += particle.deltaColor.g * dt;
    particle.color.b += particle.deltaColor.b * dt;
    particle.color.a += particle.deltaColor.a * dt;
    particle.size = std::max(0.f, particle.size + particle.deltaSize * dt);
    particle.rotation += particle.deltaRotation * dt;
}

// Removes the node once emission has stopped and the last particle is gone, provided it was asked
// to and has a parent.
void ParticleSystem::finishIfDone() {
    if (m_active || !m_particles.empty() || !m_autoRemoveOnFinish || !m_parent)
        return;
    unscheduleUpdate();
    removeFromParentAndCleanup(true);  // may destroy this system: nothing may follow
}

// Decides what living particles follow when things move. Free keeps them in world space, so a
// moving emitter leaves them behind; Relative keeps them in the parent's space, so they follow the
// parent but not this node; Grouped keeps them in the node's own space, so they move with it.
Mat4 ParticleSystem::nodeToLivingSpace() const {
    switch (m_config.positionType) {
        case PositionType::Free:
            return getNodeToWorldTransform();
        case PositionType::Relative:
            return getNodeToParentTransform();
        case PositionType::Grouped:
            break;
    }
    return Mat4::IDENTITY;
}

// Uses the node's current transform, while each particle was placed with the one at its birth;
// that difference is what leaves a trail behind a moving emitter. Grouped needs no inverse.
Mat4 ParticleSystem::livingSpaceToNode() const {
    return m_config.positionType == PositionType::Grouped ? Mat4::IDENTITY
                                                          : nodeToLivingSpace().inverse();
}

// ---------------------------------------------------------------------------------------------
// Drawing

// Textures hold premultiplied colours, so the colours are premultiplied too and a source
// factor of GL_SRC_ALPHA becomes GL_ONE: the picture is the one straight alpha would give.
BlendFunc ParticleSystem::drawingBlendFunc() const {
    // Works on a copy, so the configured blend function stays as loaded. The texture must not be
    // null, which draw() checks before calling.
    BlendFunc blend = m_config.blendFunc;
    if (m_texture->hasPremultipliedAlpha() && blend.src == kGlSrcAlpha)
        blend.src = kGlOne;
    return blend;
}

void ParticleSystem::draw(Renderer* renderer, const Mat4& transform) {
    if (!m_texture || m_particles.empty())
        return;
    const Mat4 toScreen = transform * livingSpaceToNode();
    const bool premultiply = m_texture->hasPremultipliedAlpha();
    const float opacity = getDisplayedOpacity() / 255.f;
    const Color3B tint = getDisplayedColor();
    // The buffer is a member, so its memory is reused from frame to frame; every quad in it is
    // rewritten below.
    m_quads.resize(m_particles.size());
    for (size_t i = 0; i < m_particles.size(); ++i) {
        const Particle& particle = m_particles[i];
        const float alpha = clamp01(particle.color.a) * opacity;
        // With red 1, a tint of 128 and an alpha of 0.5, a premultiplied texture gets a red byte
        // of 64; otherwise it stays 128 and the blending applies the alpha.
        const float scale = premultiply ? alpha : 1.f;
        const uint8_t r = toByte(particle.color.r * tint.r / 255.f * scale);
        const uint8_t g = toByte(particle.color.g * tint.g / 255.f * scale);
        const uint8_t b = toByte(particle.color.b * tint.b / 255.f * scale);
        const uint8_t a = toByte(alpha);
        // Corners around the centre, turned clockwise by the particle's rotation.
        const float half = particle.size / 2;
        // Negated because the sine and cosine below turn counterclockwise for positive angles. For
        // size 10 and rotation 90, right is (0, -5) and up is (5, 0), so the top left corner lands
        // at (5, 5), where the top right one was.
        const float radians = -degreesToRadians(particle.rotation);
        const Vec2 right = Vec2(std::cos(radians), std::sin(radians)) * half;
        const Vec2 up = Vec2(-std::sin(radians), std::cos(radians)) * half;
        const Vec2 centre = particle.position;
        Quad& quad = m_quads[i];
        // Texture v runs downwards, so the bottom corners take 1 and the top corners 0. The vertex
        // member is a reference, so filling it in the loop writes straight into the quad.
        const struct {
            Vertex& vertex;
            Vec2 corner;
            float u, v;
        } corners[] = {{quad.bl, centre - right - up, 0.f, 1.f},
                       {quad.br, centre + right - up, 1.f, 1.f},
                       {quad.tl, centre - right + up, 0.f, 0.f},
                       {quad.tr, centre + right + up, 1.f, 0.f}};
        for (const auto& corner : corners) {
            const Vec4 p = toScreen.transform(corner.corner.x, corner.corner.y);
            corner.vertex = {p.x, p.y, p.z, p.w, corner.u, corner.v, r, g, b, a};
        }
    }
    // All particles share one texture and blend function, so they go to the renderer in a single
    // call.
    renderer->addQuads(m_texture, getProgramState(), drawingBlendFunc(), m_quads.data(),
                       m_quads.size());
}

}  // namespace eng
