#pragma once
// Scenes that lead from the running scene to a new one over a duration.

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

namespace eng {

class RenderTexture;

/// Shows the leaving scene and the incoming one while it runs, then hands the stage to the
/// incoming scene. While it runs it is the director's running scene; the incoming scene is
/// already on stage (entered), and its transition-did-finish callback comes at the end.
/// The leaving scene is the one running when the transition starts (not when it was made),
/// and player input is held back from start to end.
class TransitionScene : public Scene {
public:
    bool init(float duration, Scene* inScene);

    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    /// Makes `leaving` (when set) the scene this transition leads away from; the director calls
    /// it as the transition starts.
    void takeOver(Scene* leaving);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const Mat4& parentTransform) override;

protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    /// Draws both scenes at progress `t` in [0, 1].
    virtual void drawScenes(Renderer* renderer, const Mat4& transform, float t) = 0;
    void finish();

    Scene* m_inScene = nullptr;
    Scene* m_outScene = nullptr;

private:
    float m_duration = 0.f;
    double m_elapsed = 0.0;
    bool m_finished = false;
    bool m_cleanupOutScene = true;
};

/// Fades the leaving scene out to a colour, then the incoming scene in from it.
class TransitionFade : public TransitionScene {
public:
    TransitionFade() = default;
    static TransitionFade* create(float duration, Scene* scene,
                                  const Color3B& color = Color3B::BLACK);
    bool init(float duration, Scene* scene, const Color3B& color);

protected:
    ~TransitionFade() override;
    void drawScenes(Renderer* renderer, const Mat4& transform, float t) override;

private:
    LayerColor* m_curtain = nullptr;
};

/// Blends the incoming scene over the leaving one.
class TransitionCrossFade : public TransitionScene {
public:
    TransitionCrossFade() = default;
    static TransitionCrossFade* create(float duration, Scene* scene);
    bool init(float duration, Scene* scene);

protected:
    ~TransitionCrossFade() override;
    void drawScenes(Renderer* renderer, const Mat4& transform, float t) override;

private:
    RenderTexture* m_incoming = nullptr;
};

}  // namespace eng
