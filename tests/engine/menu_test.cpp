// Menus: which item a finger selects and activates, through the menu's own listener or through
// touches forwarded by an owner, and how sprite items show their states.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "support/TouchSceneTest.h"

using namespace eng;

namespace {

using Code = EventTouch::EventCode;

class MenuTest : public test::TouchSceneTest {
protected:
    void SetUp() override {
        TouchSceneTest::SetUp();
        menu = Menu::create();
        scene->addChild(menu);
        // Items of 100 x 100 centred on the given points.
        addItem("a", {50, 50});
        addItem("b", {200, 50});
        addItem("off", {350, 50})->setEnabled(false);
        addItem("hidden", {500, 50})->setVisible(false);
    }

    // The item has no selected image, and its size comes from the plain node given as the normal
    // one. The callback copies the name, so it does not depend on the argument's lifetime.
    MenuItem* addItem(const std::string& name, const Vec2& centre) {
        Node* image = Node::create();
        image->setContentSize({100, 100});
        MenuItem* item =
            MenuItemSprite::create(image, nullptr, [this, name](Ref*) { fired.push_back(name); });
        item->setName(name);
        item->setPosition(centre);
        menu->addChild(item);
        return item;
    }

    // An empty string stands for no selection, which lets the step tables compare plain names.
    std::string selectedName() const {
        MenuItem* item = menu->getSelectedItem();
        return item ? item->getName() : "";
    }

    // Calls the menu's handler for one phase, as an owner forwarding touches does.
    bool forward(Code code, const Vec2& at) {
        touch->setTouchInfo(0, at.x, at.y);
        switch (code) {
            case Code::BEGAN:
                return menu->onTouchBegan(touch, nullptr);
            case Code::MOVED:
                menu->onTouchMoved(touch, nullptr);
                break;
            case Code::ENDED:
                menu->onTouchEnded(touch, nullptr);
                break;
            case Code::CANCELLED:
                menu->onTouchCancelled(touch, nullptr);
                break;
        }
        // Only BEGAN has an answer of its own, whether the menu takes the touch. The other phases
        // report true, and callers ignore it.
        return true;
    }

    // Reaches the menu only while its listener is registered, unlike forward(). The event lives on
    // the stack, so it must be handled before dispatchEvent returns.
    void dispatch(Code code, const Vec2& at) {
        touch->setTouchInfo(0, at.x, at.y);
        EventTouch event(code, {touch});
        dispatcher->dispatchEvent(&event);
    }

    Menu* menu = nullptr;
    std::vector<std::string> fired;
};

TEST_F(MenuTest, FingerSelectsTracksAndActivatesItems) {
    struct Step {
        Code code;
        Vec2 at;
        std::string selectedAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Whether BEGAN was accepted. A touch accepted on an item stays taken even if the finger
        // leaves and nothing fires.
        bool taken;
        std::vector<std::string> fired;
    };
    // The point between has x 120, in the gap from 100 to 150. The point away has y 300, above all
    // the items.
    const Vec2 onA(50, 50), onB(200, 50), between(120, 50), away(50, 300);
    const Case cases[] = {
        {"tap", {{Code::BEGAN, onA, "a"}, {Code::ENDED, onA, ""}}, true, {"a"}},
        {"slide onto a neighbour",
         {{Code::BEGAN, onA, "a"},
          {Code::MOVED, between, ""},
          {Code::MOVED, onB, "b"},
          {Code::ENDED, onB, ""}},
         true,
         {"b"}},
        {"leave and lift",
         {{Code::BEGAN, onA, "a"}, {Code::MOVED, away, ""}, {Code::ENDED, away, ""}},
         true,
         {}},
        {"leave and come back",
         {{Code::BEGAN, onA, "a"},
          {Code::MOVED, away, ""},
          {Code::MOVED, {60, 60}, "a"},
          {Code::ENDED, {60, 60}, ""}},
         true,
         {"a"}},
        {"cancel", {{Code::BEGAN, onA, "a"}, {Code::CANCELLED, onA, ""}}, true, {}},
        {"slide over a disabled item",
         {{Code::BEGAN, onA, "a"}, {Code::MOVED, {350, 50}, ""}, {Code::ENDED, {350, 50}, ""}},
         true,
         {}},
        {"start between items", {{Code::BEGAN, between, ""}, {Code::ENDED, onA, ""}}, false, {}},
        {"start on a disabled item", {{Code::BEGAN, {350, 50}, ""}}, false, {}},
        {"start on a hidden item", {{Code::BEGAN, {500, 50}, ""}}, false, {}},
    };
    for (const Case& c : cases) {
        // All cases share one menu, so the record is emptied here, and a case whose touch is
        // accepted has to end or cancel it before the next one begins.
        fired.clear();
        bool taken = false;
        for (const Step& step : c.steps) {
            const bool result = forward(step.code, step.at);
            if (step.code == Code::BEGAN)
                taken = result;
            EXPECT_EQ(selectedName(), step.selectedAfter) << c.name;
        }
        EXPECT_EQ(taken, c.taken) << c.name;
        EXPECT_EQ(fired, c.fired) << c.name;
        // The menu's selection and the item's own flag are separate: the menu may report nothing
        // while an item still shows as pressed.
        for (const char* name : {"a", "b"}) {
            auto* item = static_cast<MenuItem*>(menu->getChildByName(name));
            EXPECT_FALSE(item->isSelected()) << c.name << ": " << name << " left selected";
        }
    }
}

TEST_F(MenuTest, HitTestFollowsEveryAncestorTransformAndVisibility) {
    Node* holder = Node::create();
    holder->setPosition(100, 200);
    holder->setScale(2.f);
    scene->addChild(holder);
    // The menu must leave the scene first, as a node that has a parent cannot be added to another.
    // Passing false moves it without cleanup, so it goes on working under the holder.
    menu->removeFromParentAndCleanup(false);
    holder->addChild(menu);
    // Item "a" covers 0..100 in the menu, so 100..300 x 200..400 on screen.
    EXPECT_FALSE(forward(Code::BEGAN, {50, 50})) << "untransformed rectangle hit";
    // Undoing the holder's position and scale gives (105, 5) in the menu, just right of "a". The
    // next point, (290, 390), gives (95, 95), which is inside.
    EXPECT_FALSE(forward(Code::BEGAN, {310, 210}));
    EXPECT_TRUE(forward(Code::BEGAN, {290, 390}));
    // Lifting the finger also frees the menu for the next BEGAN; a held touch would make it refuse
    // for another reason than the one tested.
    forward(Code::ENDED, {290, 390});
    EXPECT_EQ(fired, std::vector<std::string>{"a"});

    // The point tried next is the centre of "a", (50, 50) in the menu, so only the holder's
    // visibility can cause the refusal.
    holder->setVisible(false);
    EXPECT_FALSE(forward(Code::BEGAN, {200, 300})) << "hidden ancestor";
    holder->setVisible(true);
}

TEST_F(MenuTest, OwnListenerCanBeSwitchedOffForForwardedTouches) {
    dispatch(Code::BEGAN, {50, 50});
    dispatch(Code::ENDED, {50, 50});
    EXPECT_EQ(fired, std::vector<std::string>{"a"});

    menu->setTouchEnabled(false);
    dispatch(Code::BEGAN, {50, 50});
    dispatch(Code::ENDED, {50, 50});
    EXPECT_EQ(fired.size(), 1u) << "listener still registered";
    // Switching touch off removes only the listener. The handlers still answer an owner that calls
    // them.
    EXPECT_TRUE(forward(Code::BEGAN, {200, 50}));
    forward(Code::ENDED, {200, 50});
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));

    // Switching on twice registers one listener, and one tap fires once.
    menu->setTouchEnabled(true);
    menu->setTouchEnabled(true);
    dispatch(Code::BEGAN, {50, 50});
    dispatch(Code::ENDED, {50, 50});
    // The three are "a", "b" and the new "a"; a second listener firing for the same tap would add
    // a fourth.
    EXPECT_EQ(fired.size(), 3u);

    // One finger at a time: a second touch is refused while the first is held.
    forward(Code::BEGAN, {50, 50});
    Touch* second = Touch::create();
    // Another id, placed on the enabled item "b": the position is fine, so the refusal comes from
    // the touch already held.
    second->setTouchInfo(1, 200, 50);
    EXPECT_FALSE(menu->onTouchBegan(second, nullptr));
    EXPECT_EQ(selectedName(), "a");
}

TEST_F(MenuTest, CallbacksMayRemoveTheMenuAndRemovedItemsNeverFire) {
    auto* b = static_cast<MenuItem*>(menu->getChildByName("b"));
    forward(Code::BEGAN, {200, 50});
    // Removal falls between press and lift, while "b" is the selected item. The lift is at its old
    // place and must not reach it.
    b->removeFromParent();
    forward(Code::ENDED, {200, 50});
    EXPECT_TRUE(fired.empty()) << "a removed item fired";

    auto* a = static_cast<MenuItem*>(menu->getChildByName("a"));
    // The name is recorded before the menu is removed, since the menu, the item and this callback
    // may be gone afterwards.
    a->setCallback([this](Ref*) {
        fired.push_back("a");
        menu->removeFromParent();  // the scene held the last reference
    });
    // Drops the pool's references, leaving the scene as the only owner. The callback can then
    // destroy the menu in the middle of its own touch handling, which is the situation under test.
    // The touch survives through the fixture's reference.
    AutoreleasePool::getInstance()->drain();
    dispatch(Code::BEGAN, {50, 50});
    dispatch(Code::ENDED, {50, 50});
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
}

TEST(MenuItemSpriteTest, ShowsTheImageOfItsStateAndReleasesReusedImages) {
    Node* normal = Node::create();
    normal->setContentSize({40, 30});
    Node* pressed = Node::create();
    Node* disabled = Node::create();
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, disabled, {});
    ASSERT_NE(item, nullptr);
    // The item takes its size from the normal image; the other two have none set.
    EXPECT_EQ(item->getContentSize(), Size(40, 30));

    struct Case {
        bool enabled, selected;
        Node* shown;
    };
    // The last case has both flags against each other: disabled wins over selected. It also leaves
    // the normal image hidden, which matters for the reuse check further down.
    for (const Case& c : {Case{true, false, normal}, Case{true, true, pressed},
                          Case{false, false, disabled}, Case{false, true, disabled}}) {
        item->setEnabled(c.enabled);
        c.selected ? item->selected() : item->unselected();
        // Checks all three images, so exactly one may be visible in each state.
        for (Node* image : {normal, pressed, disabled}) {
            EXPECT_EQ(image->isVisible(), image == c.shown)
                << "enabled " << c.enabled << ", selected " << c.selected;
        }
    }

    // Without a selected image the normal one stays; a disabled item does not activate.
    int activations = 0;
    MenuItemSprite* plain =
        MenuItemSprite::create(Node::create(), nullptr, [&activations](Ref*) { ++activations; });
    plain->selected();
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
    plain->activate();
    plain->setEnabled(false);
    plain->activate();
    // Only the first activate() counts; the second came after the item was disabled.
    EXPECT_EQ(activations, 1);

    // A picture handed to a new item (a list rebuilt from the same icons) moves to it, and the
    // old item no longer changes it.
    MenuItemSprite* rebuilt = MenuItemSprite::create(normal, nullptr, {});
    EXPECT_EQ(normal->getParent(), rebuilt);
    // Disabling made this item hide its normal image in the table above. The image staying visible
    // now shows that the old item has let go of it.
    item->setEnabled(false);
    EXPECT_TRUE(normal->isVisible());
    // The normal image is the one that cannot be left out: without it no item is created.
    EXPECT_EQ(MenuItemSprite::create(nullptr, pressed, {}), nullptr);
    AutoreleasePool::getInstance()->drain();
}

}  // namespace
