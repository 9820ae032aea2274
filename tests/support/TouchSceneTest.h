#pragma once
// A fixture for tests that drive touch handlers of nodes on a running scene: an empty scene run
// by the director, one touch to feed the handlers, and at the end a check that the test left no
// event listener registered.

#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"

namespace eng::test {

class TouchSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_baselineListeners = dispatcher->listenerCount();
        scene = Scene::create();
        director->runWithScene(scene);
        m_heldTouch = RefPtr<Touch>(Touch::create());
        touch = m_heldTouch.get();
    }
    void TearDown() override {
        m_heldTouch.reset();
        director->reset();
        AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(dispatcher->listenerCount(), m_baselineListeners) << "listeners leaked";
    }

    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    Scene* scene = nullptr;
    /// Held by the fixture for the whole test.
    Touch* touch = nullptr;

private:
    RefPtr<Touch> m_heldTouch;
    size_t m_baselineListeners = 0;
};

}  // namespace eng::test
