#pragma once
// The scene shown between two game scenes; it counts the pictures it loads in the background.

#include <string>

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
    /// Loads a picture in the background; the loading phase waits for all of them.
    virtual void loadRes(const std::string& path);
    virtual void loadCallback(eng::Texture2D* texture);

    /// Frees the pictures of the scene that was left once this one is fully shown.
    void onEnterTransitionDidFinish() override;

    int m_ResCount = 0;
    int m_ResLoadedCount = 0;
    bool m_ResStarted = false;

    LoadingScene() = default;

protected:
    ~LoadingScene() override = default;
};
