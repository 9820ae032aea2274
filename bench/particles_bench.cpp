// Frame cost of a full particle system (500 particles moved, coloured and drawn as one batch)
// against the same motion and quads computed in a plain loop and handed to the renderer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace {

// Measures two ways of showing the same fountain of 500 particles. The raw loop keeps its own
// structs, builds four vertices for each and hands the renderer one array of quads, while the
// other benchmark lets a ParticleSystem in a running scene do the work and draws through the
// director. Both step time by kFrame and end a frame with glFinish, so that the GL work is
// counted. Neither creates a GL context, so a view must be set on the director before they run.
constexpr int kParticles = 500;
constexpr float kLife = 2.f;
constexpr float kFrame = 1.f / 60.f;
constexpr float kSize = 12.f;
// A 16 x 16 white PNG in base64, embedded in the system's description as content embeds its
// pictures.
constexpr char kWhitePicture[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAAHklEQVR42mP8////fwYKABMDhWDUgFEDRg0YLAYAAGvK"
    "BBwG1jmvAAAAAElFTkSuQmCC";

eng::Texture2D* whiteTexture() {
    const std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    return eng::Texture2D::createWithData(pixels.data(), 16, 16, true);
}

// Pairs are base and spread, as the raw loop reads the angle: {90, 30} gives 60 to 120 degrees.
// That loop leaves out the spread of life, size and speed.
eng::ParticleConfig fountain() {
    eng::ParticleConfig config;
    config.maxParticles = kParticles;
    config.life = {kLife, 0.5f};
    config.startSize = {kSize, 4.f};
    config.angle = {90.f, 30.f};
    config.speed = {200.f, 50.f};
    config.gravity = {0.f, -150.f};
    config.finishColor.a = {0.f, 0.f};
    config.textureImageData = kWhitePicture;
    return config;
}

// The reference: particles as plain structs under gravity, their quads built in a loop.
struct RawParticle {
    eng::Vec2 position, velocity;
    float alpha, age;
};

void BM_ParticlesRawLoop(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    eng::Renderer* renderer = director->getRenderer();
    director->applyScreenTarget();
    eng::Texture2D* texture = whiteTexture();
    std::vector<RawParticle> particles(kParticles);
    for (int i = 0; i < kParticles; ++i) {
        const float angle = eng::degreesToRadians(90.f + 30.f * eng::Random::minus1To1());
        // Ages are spread over the whole life, so particle 250 starts at 1 s and about four
        // respawn in a frame instead of all 500 at once.
        particles[i] = {{320, 200},
                        eng::Vec2(std::cos(angle), std::sin(angle)) * 200.f,
                        1.f,
                        kLife * static_cast<float>(i) / kParticles};
    }
    std::vector<eng::Quad> quads(kParticles);
    for (auto _ : state) {
        for (size_t i = 0; i < particles.size(); ++i) {
            RawParticle& p = particles[i];
            p.age += kFrame;
            // Tested before the alpha is computed: with an age of at most kLife the alpha stays
            // within 0 to 1 and fits a byte.
            if (p.age > kLife)
                p = {{320, 200}, {0, 200}, 1.f, 0.f};
            p.velocity.y -= 150.f * kFrame;
            p.position += p.velocity * kFrame;
            p.alpha = 1.f - p.age / kLife;
            // White with premultiplied alpha has the same value in all four channels; at age 0.5
            // that is 0.75 * 255, cut to 191.
            const auto a = static_cast<uint8_t>(p.alpha * 255);
            const float h = kSize / 2;
            const float x = p.position.x, y = p.position.y;
            quads[i] = {{x - h, y - h, 0, 1, 0, 1, a, a, a, a},
                        {x + h, y - h, 0, 1, 1, 1, a, a, a, a},
                        {x - h, y + h, 0, 1, 0, 0, a, a, a, a},
                        {x + h, y + h, 0, 1, 1, 0, a, a, a, a}};
        }
        renderer->addCommand([] {  // the scene path clears the screen too
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        });
        renderer->addQuads(texture, nullptr, eng::BlendFunc::ALPHA_PREMULTIPLIED, quads.data(),
                           quads.size());
        renderer->render();
        glFinish();
    }
    eng::AutoreleasePool::getInstance()->drain();
}

void BM_ParticleSystem(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    eng::ParticleSystem* system = eng::ParticleSystem::createWithConfig(fountain());
    system->setPosition(320, 200);
    scene->addChild(system);
    director->runWithScene(scene);
    // 180 steps make 3 s, longer than the longest life of 2 + 0.5 s, so the first particles are
    // gone before timing starts.
    for (int i = 0; i < 3 * 60; ++i)  // fill up to the steady state
        system->update(kFrame);
    for (auto _ : state) {
        system->update(kFrame);
        director->drawScene();
        glFinish();
    }
    // Read before the reset, while the scene still holds the system.
    state.counters["particles"] = static_cast<double>(system->getParticleCount());
    director->reset();
    eng::AutoreleasePool::getInstance()->drain();
}

}  // namespace

BENCHMARK(BM_ParticlesRawLoop)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleSystem)->UseRealTime()->Unit(benchmark::kMicrosecond);
