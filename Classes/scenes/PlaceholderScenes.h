#pragma once
// Stand-ins for the make-up and dress-up scenes until they are built: plain coloured screens that
// take no input, so that the scenes leading to them can already leave.

#include "engine/core/Types.h"
#include "framework/layer_base/CFLayer.h"

namespace eng {
class Scene;
}

/// A layer showing one colour.
class PlaceholderLayer : public CFLayer {
public:
    bool init() override;

protected:
    virtual eng::Color4B backgroundColor() const = 0;
};

/// Where the spa scene's way on leads until the make-up scene exists.
class MakeUpPlaceholderScene : public PlaceholderLayer {
public:
    static eng::Scene* scene();
    static MakeUpPlaceholderScene* create();

protected:
    eng::Color4B backgroundColor() const override { return {214, 236, 250, 255}; }
};

/// Where the photo scene's way back leads until the dress-up scene exists.
class DressPlaceholderScene : public PlaceholderLayer {
public:
    static eng::Scene* scene();
    static DressPlaceholderScene* create();

protected:
    eng::Color4B backgroundColor() const override { return {236, 220, 250, 255}; }
};
