#pragma once
// Starts the loading scene between two game scenes, times it, and leaves it for the next scene
// once the pictures are loaded, the minimum time has passed and the loading screen may go.

#include <functional>
#include <initializer_list>

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

class LoadingScene;

class SceneController : public eng::Ref {
public:
    using SceneFactory = std::function<eng::Scene*()>;
    /// How the loading scene comes on stage in `changeSceneThroughLoading`.
    enum class LoadingEntry {
        Replace,        // replaces the running scene at once
        ReplaceFading,  // replaces it in a fade
        PushFading,     // goes on top of it in a fade, keeping it below
    };

    /// Seconds a loading phase lasts at most and at least unless set otherwise.
    static constexpr float kDefaultLoadingMaxTime = 5.f;
    static constexpr float kDefaultLoadingMinTime = 2.f;

    /// Created on first use, never destroyed.
    static SceneController* getInstance();

    /// A loading scene holding `layer`, pushed / replacing the running scene in a 0.5 s fade
    /// through white.
    virtual void pushLoaing(eng::Node* layer);
    virtual void replaceLoaing(eng::Node* layer);
    /// A new loading scene holding `layer`.
    virtual LoadingScene* getLoadingScene(eng::Node* layer);
    /// Starts a loading phase by pushing `scene`; refused during a transition or on top of a
    /// loading scene.
    virtual void pushScene(eng::Scene* scene);
    /// Starts a loading phase by replacing the running scene with `scene`.
    virtual void replaceScene(eng::Scene* scene);
    /// The scene the stored factory makes, or null without one.
    virtual eng::Scene* getNextScene();
    virtual void setNextScene(SceneFactory factory);
    /// Leaves the loading scene; false while a transition still runs.
    virtual bool gotoNextScene();
    /// The 0.25 s check of the loading phase.
    virtual void timeCheckSchedule(float dt);
    virtual void checkGotoNext();
    virtual float getLoadingMaxTime() const { return m_LoadingMaxTime; }
    virtual void setLoadingMaxTime(float seconds) { m_LoadingMaxTime = seconds; }
    virtual float getLoadingMinTime() const { return m_LoadingMinTime; }
    virtual void setLoadingMinTime(float seconds) { m_LoadingMinTime = seconds; }

    void resLoading() { m_ResLoaded = false; }
    void loadingComplete() { m_ResLoaded = true; }
    void setAdClose(bool closed) { m_AdClosed = closed; }
    void setAdsShow() { m_AdsShown = true; }
    void enterLoading() { m_InLoading = true; }
    void exitLoading() { m_InLoading = false; }
    bool isInloading() const { return m_InLoading; }
    bool isResLoaded() const { return m_ResLoaded; }

    /// The change from one game scene to the next: a new loading scene holding the shared
    /// loading layer comes on stage as `entry` says and loads `pictures`; once it may go, it
    /// gives way to a fade into the scene `makeNext` builds, or, with no `makeNext`, pops
    /// itself to uncover the scene below.
    void changeSceneThroughLoading(eng::Scene* (*makeNext)(), LoadingEntry entry,
                                   std::initializer_list<const char*> pictures = {});

    /// Puts the controller, once made, back as first made: no next scene, no loading phase or
    /// timed check, the default minimum and maximum times. The game keeps one controller for
    /// the whole run; tests call this between cases.
    static void resetForTests();

private:
    SceneController() = default;
    void startLoading(eng::Scene* scene, bool push);

    SceneFactory m_NextScene;
    float m_LoadingMaxTime = kDefaultLoadingMaxTime;
    float m_LoadingMinTime = kDefaultLoadingMinTime;
    bool m_ResLoaded = false;
    bool m_MinTimeReached = false;
    bool m_AdClosed = false;
    bool m_AdsShown = false;
    bool m_InLoading = false;
    eng::TimeValue m_StartTime;
};
