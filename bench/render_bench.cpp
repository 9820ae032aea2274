// Frame cost of the scene graph (nodes, transforms, batching renderer) against the same quads
// drawn by a plain GLES2 loop. After the benchmarks, the two run in alternating passes and the
// median ratio of the passes is printed with its spread, so that changes in machine load hit
// both sides alike.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Mat4.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/HeadlessView.h"
#include "engine/render/GL.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace {

// Draws 1000 rotating, tinted sprites in two ways that share placements and texture pixels.
// RawQuads computes the vertices itself and issues one GL draw; SpriteScene turns its nodes and
// leaves the rest to the director. Each benchmark times one of them through runFrames, and
// printInterleavedRatio then times both in turn through timeFrames. Both paths use the GL context
// of the view that main sets on the director, so main must create it before a benchmark runs.
constexpr int kSpriteCount = 1000;
constexpr int kTextureSize = 64;
constexpr float kWidth = 640.f;
constexpr float kHeight = 960.f;
constexpr int kRatioPasses = 15;
constexpr int kFramesPerPass = 20;

// Where sprite `i` stands, how it is turned and tinted; shared by both paths.
struct Placement {
    float x, y, degrees;
    eng::Color3B tint;
};

// Fixed arithmetic instead of random numbers, so both paths get identical sprites in every run.
// Sprite 20 stands at 740 % 640 = 100 and 1060 % 960 = 100, is turned by 140 degrees, and its red
// is 260 wrapped to a byte, 4.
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

// Wall time of `frames` frames, each finished with glFinish, in seconds.
template <class DrawFrame>
double timeFrames(int frames, DrawFrame drawFrame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        drawFrame();
        glFinish();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class DrawFrame>
void runFrames(benchmark::State& state, DrawFrame drawFrame) {
    // One untimed frame first: the driver compiles shaders and allocates buffers on first use.
    drawFrame();
    // Waits for the warm-up's GL work, which could otherwise run into the first timed frame.
    glFinish();
    for (auto _ : state) {
        drawFrame();
        glFinish();
    }
}

// The reference: rotation and tint computed in a plain loop, one upload and one draw.
class RawQuads {
public:
    // 20 bytes without padding: position at offset 0, texture coordinates at 8, colour at 16.
    // drawFrame passes these offsets to GL.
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
        // BM_RawLoop and ~SpriteScene drain the autorelease pool while a RawQuads is still alive,
        // so the program needs its own retain until the destructor releases it.
        m_program->retain();
        for (int i = 0; i < kSpriteCount; ++i)
            m_placements.push_back(placementOf(i));
        m_vertices.resize(kSpriteCount * 4);

        std::vector<GLushort> indices;
        for (int i = 0; i < kSpriteCount; ++i) {
            // Sixteen-bit indices reach 65,536 vertices, enough for 16,384 sprites; 1000 sprites
            // use 4000. Sprite 2 starts at vertex 8 and gets 8, 9, 10 and 10, 9, 11, two triangles
            // sharing a diagonal.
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

    // Sets framebuffer, program, texture, blending and buffers again on each call, because in the
    // alternating passes scene frames run in the same context between its own.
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
                // At 90 degrees c is 0 and s is 1, so the lower left corner (-32, -32) lands at
                // (-32, 32), the upper left. The y axis points up here.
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
        // glUniform writes to the program in use, so use() comes first. Positions carry only x and
        // y; GL fills in z = 0, which lies inside the -1024 to 1024 depth range.
        glUniformMatrix4fv(m_program->getUniformLocation("u_projection"), 1, GL_FALSE,
                           projection.m);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture->getName());
        glEnable(GL_BLEND);
        // Blends colours already multiplied by their alpha. Texture and tint are both opaque, so
        // their product needs no further multiplication.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        // The vertices change each frame, so 4000 * 20 = 80,000 bytes are uploaded every time. The
        // index buffer stays as the constructor filled it.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m_vertices.size() * sizeof(RawVertex)),
                     m_vertices.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        constexpr GLsizei stride = sizeof(RawVertex);
        glEnableVertexAttribArray(eng::ShaderProgram::ATTRIB_POSITION);
        glEnableVertexAttribArray(eng::ShaderProgram::ATTRIB_TEX_COORD);
        glEnableVertexAttribArray(eng::ShaderProgram::ATTRIB_COLOR);
        // The pointer arguments are byte offsets into the buffer bound to GL_ARRAY_BUFFER at the
        // time of the call, so the vertex buffer must be bound before.
        glVertexAttribPointer(eng::ShaderProgram::ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(RawVertex, x)));
        glVertexAttribPointer(eng::ShaderProgram::ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(RawVertex, u)));
        glVertexAttribPointer(eng::ShaderProgram::ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                              stride, reinterpret_cast<const void*>(offsetof(RawVertex, r)));
        glDrawElements(GL_TRIANGLES, kSpriteCount * 6, GL_UNSIGNED_SHORT, nullptr);
    }

private:
    // Borrowed, not retained: the caller keeps it alive for as long as drawFrame is called.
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
    runFrames(state, [&] { raw.drawFrame(); });
    eng::AutoreleasePool::getInstance()->drain();
}

// The same sprites as nodes of a scene, made the running scene.
class SpriteScene {
public:
    explicit SpriteScene(eng::Texture2D* texture) {
        eng::Scene* scene = eng::Scene::create();
        for (int i = 0; i < kSpriteCount; ++i) {
            const Placement placement = placementOf(i);
            eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
            sprite->setPosition(placement.x, placement.y);
            sprite->setRotation(placement.degrees);
            sprite->setColor(placement.tint);
            scene->addChild(sprite);
            m_sprites.push_back(sprite);
        }
        eng::Director::getInstance()->runWithScene(scene);
    }
    ~SpriteScene() {
        // The director lets go of the scene before the pool is drained, so whatever the reset
        // leaves in the pool is released as well.
        eng::Director::getInstance()->reset();
        eng::AutoreleasePool::getInstance()->drain();
    }
    SpriteScene(const SpriteScene&) = delete;
    SpriteScene& operator=(const SpriteScene&) = delete;

    void drawFrame() {
        // The same one-degree step as in RawQuads::drawFrame, so every sprite's rotation changes
        // in every frame on both sides.
        for (eng::Sprite* sprite : m_sprites)
            sprite->setRotation(sprite->getRotation() + 1.f);
        eng::Director::getInstance()->drawScene();
    }

private:
    // Not retained: the pointers hold only while the scene keeps its children, so they must not be
    // used after the reset in the destructor.
    std::vector<eng::Sprite*> m_sprites;
};

void BM_SceneGraph(benchmark::State& state) {
    SpriteScene scene(makeTexture());
    runFrames(state, [&] { scene.drawFrame(); });
}

// Raw loop and scene graph in alternating passes; prints the median of the passes' ratios and
// their spread.
void printInterleavedRatio() {
    eng::Texture2D* texture = makeTexture();
    RawQuads raw(texture);
    SpriteScene scene(texture);
    timeFrames(1, [&] { raw.drawFrame(); });
    timeFrames(1, [&] { scene.drawFrame(); });
    std::vector<double> ratios;
    for (int pass = 0; pass < kRatioPasses; ++pass) {
        const double rawSeconds = timeFrames(kFramesPerPass, [&] { raw.drawFrame(); });
        const double sceneSeconds = timeFrames(kFramesPerPass, [&] { scene.drawFrame(); });
        // Above 1 the scene graph is slower: 0.03 s against 0.02 s gives 1.5.
        ratios.push_back(sceneSeconds / rawSeconds);
    }
    std::sort(ratios.begin(), ratios.end());
    // With 15 sorted ratios, integer division puts the median at index 7 and the quartiles at 3
    // and 11. The odd count makes the median a measured value.
    std::printf(
        "ratio scene/raw over %d alternating passes of %d frames: median %.3f, "
        "quartiles %.3f to %.3f, range %.3f to %.3f\n",
        kRatioPasses, kFramesPerPass, ratios[ratios.size() / 2], ratios[ratios.size() / 4],
        ratios[ratios.size() * 3 / 4], ratios.front(), ratios.back());
}

}  // namespace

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
    // The design size equals the view size, so one scene unit is one pixel and node positions
    // agree with the projection in RawQuads.
    director->setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::ShowAll);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Not a registered benchmark, so it runs even when a filter skips the others.
    printInterleavedRatio();
    return 0;
}
