#pragma once
// The scene shown between two game scenes; it counts the pictures it loads in the background.

#include <string>
#include <vector>

#include "engine/nodes/Scene.h"

namespace eng {
class Texture2D;
}

class LoadingScene : public eng::Scene {
public:
    static LoadingScene* create();
    /// Counts as loaded until the first `loadRes`.
    bool init() override;

    /// Adds `node` (the shared loading layer) unless it already has a parent.
    virtual void addLoadingLayer(eng::Node* node);
    /// Loads a picture in the background; the loading phase waits for all of them. While the
    /// content is still arriving, the load starts once it is complete.
    virtual void loadRes(const std::string& path);
    virtual void loadCallback(eng::Texture2D* texture);

    /// Frees the pictures of the scene that was left once this one is fully shown.
    void onEnterTransitionDidFinish() override;

    int m_ResCount = 0;
    int m_ResLoadedCount = 0;
    bool m_ResStarted = false;
    /// Pictures asked for before the content was complete, loaded once it is.
    std::vector<std::string> m_WaitingRes;

    LoadingScene() = default;

protected:
    ~LoadingScene() override = default;

private:
    void startLoad(const std::string& path);
    void loadWaitingRes();
};
