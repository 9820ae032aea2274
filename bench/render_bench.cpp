// Frame cost of the scene graph (nodes, transforms, batching renderer) against the same quads
// drawn by a plain GLES2 loop. Prints the ratio of the two at the end of the run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Mat4.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/HeadlessView.h"
#include "engine/render/GL.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr int kSpriteCount = 1000;
constexpr int kTextureSize = 64;
constexpr float kWidth = 640.f;
constexpr float kHeight = 960.f;

// Where sprite `i` stands, how it is turned and tinted; shared by both paths.
struct Placement {
    float x, y, degrees;
    eng::Color3B tint;
};

Placement placementOf(int i) {
    return {
        static_cast<float>((i * 37) % static_cast<int>(kWidth)),
        static_cast<float>((i * 53) % static_cast<int>(kHeight)),
        static_cast<float>((i * 7) % 360),
        {static_cast<uint8_t>(i * 13), static_cast<uint8_t>(i * 29), static_cast<uint8_t>(i * 47)}};
}

eng::Texture2D* makeTexture() {
    std::vector<uint8_t> pixels(kTextureSize * kTextureSize * 4);
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>((y * kTextureSize + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = 128;
            p[3] = 255;
        }
    }
    return eng::Texture2D::createWithData(pixels.data(), kTextureSize, kTextureSize, true);
}

// Mean wall time per frame of the last run of each benchmark, in seconds.
double g_rawFrameSeconds = 0;
double g_sceneFrameSeconds = 0;

template <class DrawFrame>
void runFrames(benchmark::State& state, double& meanSeconds, DrawFrame drawFrame) {
    // One untimed frame first: the driver compiles shaders and allocates buffers on first use.
    drawFrame();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        drawFrame();
        glFinish();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    meanSeconds = elapsed.count() / static_cast<double>(state.iterations());
}

// The reference: rotation and tint computed in a plain loop, one upload and one draw.
class RawQuads {
public:
    struct RawVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };

    explicit RawQuads(eng::Texture2D* texture) : m_texture(texture) {
        m_program = eng::ShaderProgram::create(
            eng::ShaderProgram::defaultVertexSource(),
            "uniform sampler2D u_texture;\n"
            "varying vec2 v_texCoord;\n"
            "varying vec4 v_color;\n"
            "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }\n");
        m_program->retain();
        for (int i = 0; i < kSpriteCount; ++i)
            m_placements.push_back(placementOf(i));
        m_vertices.resize(kSpriteCount * 4);

        std::vector<GLushort> indices;
        for (int i = 0; i < kSpriteCount; ++i) {
            const auto bl = static_cast<GLushort>(i * 4);
            for (int corner : {0, 1, 2, 2, 1, 3})
                indices.push_back(GLushort(bl + corner));
        }
        glGenBuffers(1, &m_vertexBuffer);
        glGenBuffers(1, &m_indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                     indices.data(), GL_STATIC_DRAW);
    }

    ~RawQuads() {
        glDeleteBuffers(1, &m_vertexBuffer);
        glDeleteBuffers(1, &m_indexBuffer);
        m_program->release();
    }

    void drawFrame() {
        const float half = kTextureSize / 2.f;
        for (size_t i = 0; i < m_placements.size(); ++i) {
            Placement& placement = m_placements[i];
            placement.degrees += 1.f;
            const float radians = eng::degreesToRadians(placement.degrees);
            const float c = std::cos(radians), s = std::sin(radians);
            const float corners[4][2] = {
                {-half, -half}, {half, -half}, {-half, half}, {half, half}};
            const float uvs[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            for (int k = 0; k < 4; ++k) {
                // Clockwise rotation about the centre, as nodes rotate.
                const float dx = corners[k][0], dy = corners[k][1];
                m_vertices[i * 4 + k] = {placement.x + dx * c + dy * s,
                                         placement.y - dx * s + dy * c,
                                         uvs[k][0],
                                         uvs[k][1],
                                         placement.tint.r,
                                         placement.tint.g,
                                         placement.tint.b,
                                         255};
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER,
                          eng::Director::getInstance()->getView()->getScreenFramebuffer());
        glViewport(0, 0, static_cast<GLsizei>(kWidth), static_cast<GLsizei>(kHeight));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_program->use();
        const eng::Mat4 projection = eng::Mat4::orthographic(0, kWidth, 0, kHeight, -1024, 1024);
        glUniformMatrix4fv(m_program->getUniformLocation("u_projection"), 1, GL_FALSE,
                           projection.m);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture->getName());
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m_vertices.size() * sizeof(RawVertex)),
                     m_vertices.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        constexpr GLsizei stride = sizeof(RawVertex);
        glEnableVertexAttribArray(eng::ShaderProgram::ATTRIB_POSITION);
        glEnableVertexAttribArray(eng::ShaderProgram::ATTRIB_TEX_COORD);
        glEnableVertexAttribArray(eng::ShaderProgram::ATTRIB_COLOR);
        glVertexAttribPointer(eng::ShaderProgram::ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(RawVertex, x)));
        glVertexAttribPointer(eng::ShaderProgram::ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(RawVertex, u)));
        glVertexAttribPointer(eng::ShaderProgram::ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                              stride, reinterpret_cast<const void*>(offsetof(RawVertex, r)));
        glDrawElements(GL_TRIANGLES, kSpriteCount * 6, GL_UNSIGNED_SHORT, nullptr);
    }

private:
    eng::Texture2D* m_texture;
    eng::ShaderProgram* m_program = nullptr;
    std::vector<Placement> m_placements;
    std::vector<RawVertex> m_vertices;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
};

void BM_RawLoop(benchmark::State& state) {
    eng::Texture2D* texture = makeTexture();
    RawQuads raw(texture);
    runFrames(state, g_rawFrameSeconds, [&] { raw.drawFrame(); });
    eng::AutoreleasePool::getInstance()->drain();
}

void BM_SceneGraph(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    eng::Texture2D* texture = makeTexture();
    eng::Scene* scene = eng::Scene::create();
    std::vector<eng::Sprite*> sprites;
    for (int i = 0; i < kSpriteCount; ++i) {
        const Placement placement = placementOf(i);
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
        sprite->setPosition(placement.x, placement.y);
        sprite->setRotation(placement.degrees);
        sprite->setColor(placement.tint);
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    director->runWithScene(scene);

    runFrames(state, g_sceneFrameSeconds, [&] {
        for (eng::Sprite* sprite : sprites)
            sprite->setRotation(sprite->getRotation() + 1.f);
        director->drawScene();
    });
    if (g_rawFrameSeconds > 0) {
        state.counters["ratio_scene_raw"] = g_sceneFrameSeconds / g_rawFrameSeconds;
    }
    director->reset();
    eng::AutoreleasePool::getInstance()->drain();
}

}  // namespace

// Registered in this order so the raw reference has run when the scene benchmark reports.
BENCHMARK(BM_RawLoop)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneGraph)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    eng::HeadlessView* view = eng::HeadlessView::create(eng::Size(kWidth, kHeight));
    if (!view) {
        std::fprintf(stderr, "engine_bench: no headless GL context\n");
        return 1;
    }
    eng::Director* director = eng::Director::getInstance();
    director->setView(view);
    director->setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::ShowAll);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_rawFrameSeconds > 0 && g_sceneFrameSeconds > 0) {
        std::printf("ratio scene/raw = %.3f\n", g_sceneFrameSeconds / g_rawFrameSeconds);
    }
    return 0;
}
