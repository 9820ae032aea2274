// The layer base and the back key: sub-layers, registration while on stage, dispatch order.

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "framework/layer_base/CFLayer.h"
#include "framework/layer_base/KeypadDispatchCenter.h"

using namespace eng;

namespace {

// Layers made by `answering` all write into the one vector `asked`, so the order of names in it is
// the order in which the back key was offered. A layer whose answer is false leaves the key free
// for the next one, and one whose answer is true ends the round.
class LayerBaseTest : public game_test::GameTest {
protected:
    // A layer whose back function notes its name and answers `takes`.
    CFLayer* answering(const std::string& name, bool takes) {
        CFLayer* layer = CFLayer::create();
        // The name is captured by copy because the argument may be a temporary that is gone by the
        // time the key is pressed.
        layer->setBackFunc([this, name, takes] {
            asked.push_back(name);
            return takes;
        });
        return layer;
    }
    void runScene(std::initializer_list<CFLayer*> layers) {
        Scene* scene = Scene::create();
        // List order is entry order, so the layer named last is the first to be asked for the key.
        for (CFLayer* layer : layers)
            scene->addChild(layer);
        director->runWithScene(scene);
    }
    std::vector<std::string> asked;
};

TEST_F(LayerBaseTest, InitCreatesThreeSubLayersInZOrder) {
    CFLayer* layer = CFLayer::create();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildrenCount(), 3u);
    EXPECT_EQ(layer->m_BgLayer->getLocalZOrder(), 0);
    EXPECT_EQ(layer->m_ContentLayer->getLocalZOrder(), 50);
    EXPECT_EQ(layer->m_UILayer->getLocalZOrder(), 100);
    Node* node = Node::create();
    layer->addToContentLayer(node, 7, 42);
    EXPECT_EQ(node->getParent(), layer->m_ContentLayer);
    EXPECT_EQ(node->getLocalZOrder(), 7);
    EXPECT_EQ(node->getTag(), 42);
    // No back function was set on this layer, so it declines the key.
    EXPECT_FALSE(layer->onBackKeyDown());
}

TEST_F(LayerBaseTest, BackKeyGoesToTheLastEnteredLayerFirstUntilOneTakesIt) {
    struct Case {
        bool bottomTakes, topTakes;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {true, true, {"top"}},
        {true, false, {"top", "bottom"}},
        {false, false, {"top", "bottom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bottomTakes << c.topTakes);
        runScene({answering("bottom", c.bottomTakes), answering("top", c.topTakes)});
        // The vector still holds the names from the previous case and has to be emptied before the
        // key is sent.
        asked.clear();
        view->handleBackKey(true);
        EXPECT_EQ(asked, c.asked);
        // Taking the scene down unregisters its two layers. Without this the next case would also
        // offer the key to the old ones.
        director->reset();
    }
}

TEST_F(LayerBaseTest, PressAndReleaseEachOfferTheKey) {
    runScene({answering("scene", true)});
    view->handleBackKey(true);
    view->handleBackKey(false);
    EXPECT_EQ(asked, (std::vector<std::string>{"scene", "scene"}));
}

TEST_F(LayerBaseTest, LayersAreRegisteredExactlyWhileOnStage) {
    KeypadDispatchCenter* center = KeypadDispatchCenter::getInstance();
    // The center is shared, so the test compares against the count found at the start and not
    // against zero.
    const size_t before = center->getDelegates().size();
    // Creating the dialog does not register it. It counts only once it is added to the running
    // scene, which makes the difference two together with the scene's own layer.
    CFLayer* dialog = answering("dialog", true);
    runScene({answering("scene", true)});
    director->getRunningScene()->addChild(dialog);
    EXPECT_EQ(center->getDelegates().size(), before + 2);
    view->handleBackKey(true);
    dialog->removeFromParent();
    view->handleBackKey(true);
    EXPECT_EQ(asked, (std::vector<std::string>{"dialog", "scene"}));
    director->reset();
    EXPECT_EQ(center->getDelegates().size(), before);
}

TEST_F(LayerBaseTest, AHandlerThatRemovesItsLayerDoesNotDisturbTheDispatch) {
    CFLayer* top = CFLayer::create();
    // Returning false after the removal forces the dispatch to go on to "bottom" although the set
    // of registered layers has just changed under it.
    top->setBackFunc([this, top] {
        asked.push_back("top");
        top->removeFromParent();
        return false;
    });
    runScene({answering("bottom", true), top});
    view->handleBackKey(true);
    EXPECT_EQ(asked, (std::vector<std::string>{"top", "bottom"}));
}

TEST_F(LayerBaseTest, RemovingAnUnknownObjectChangesNothing) {
    KeypadDispatchCenter* center = KeypadDispatchCenter::getInstance();
    const size_t before = center->getDelegates().size();
    center->removeDelegate(Node::create());
    EXPECT_EQ(center->getDelegates().size(), before);
}

}  // namespace
