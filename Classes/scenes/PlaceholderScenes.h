#pragma once
// A stand-in for the make-up scene until it is built: a plain coloured screen that
// takes no input, so that the scene leading to it can already leave.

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

