// The node tree: z-order, transforms, lifecycle and colour cascading.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

using namespace eng;

namespace {

// Records lifecycle callbacks into a shared journal.
class JournalNode : public Node {
public:
    // The journal is borrowed, not owned, and every callback writes through it. It has to outlive
    // the node's last callback, and a node must not enter a scene before it is set.
    static JournalNode* create(const std::string& name, std::vector<std::string>* journal) {
        auto* node = createWithInit<JournalNode>();
        node->setName(name);
        node->m_journal = journal;
        return node;
    }
    // Writes after the base call, which passes the event on to the children, so a child's entry
    // comes before its parent's. The finish callback does the same.
    void onEnter() override {
        Node::onEnter();
        m_journal->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        m_journal->push_back(getName() + ".finish");
    }
    // Writes before the base call, so here the parent comes before its children. Swapping the two
    // lines would change the order the lifecycle test expects; cleanup() follows the same pattern.
    void onExit() override {
        m_journal->push_back(getName() + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        m_journal->push_back(getName() + ".cleanup");
        Node::cleanup();
    }

private:
    std::vector<std::string>* m_journal = nullptr;
};

// Sorts explicitly before reading, so the names come in z-order whether or not the parent has
// already sorted its children.
std::vector<std::string> childNames(Node* parent) {
    parent->sortAllChildren();
    std::vector<std::string> names;
    for (Node* child : parent->getChildren())
        names.push_back(child->getName());
    return names;
}

// The slack absorbs float rounding, for instance from the sine and cosine of a 90 degree turn.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Resetting the director first lets go of a running scene, so that the drain can free the
        // nodes that only the pool still holds.
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->drain();
    }
};

TEST_F(NodeTest, ChildrenSortByZThenInsertionOrder) {
    Node* parent = Node::create();
    const std::vector<std::pair<std::string, int>> children = {
        {"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}, {"e", 0}};
    for (const auto& [name, z] : children) {
        Node* child = Node::create();
        parent->addChild(child, z, name);
    }
    // By z this is d (-1), then b and e (0), then a and c (1). Equal values keep the order in
    // which they were added.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));

    // Re-setting the same z moves a node behind its equal-z siblings.
    parent->getChildByName("b")->setLocalZOrder(0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "e", "b", "a", "c"}));
}

TEST_F(NodeTest, LookupByTagAndNameThenRemoval) {
    Node* parent = Node::create();
    Node* child = Node::create();
    // Keeps the child valid for the checks after its removal and makes the reference count below
    // predictable.
    child->retain();
    // The third argument picks the overload: a number is a tag, a string is a name, as in the
    // sorting test.
    parent->addChild(child, 0, 42);
    child->setName("child");
    EXPECT_EQ(parent->getChildByTag(42), child);
    EXPECT_EQ(parent->getChildByName("child"), child);
    EXPECT_EQ(child->getParent(), parent);
    parent->removeChild(child);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);
    // While attached there was a third reference, the parent's; removal has dropped it.
    EXPECT_EQ(child->getReferenceCount(), 2u);  // ours and the pending autorelease
    child->release();
}

TEST_F(NodeTest, AddingAChildThatHasAParentIsRefused) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // The second call changes nothing: the child is neither moved to the new parent nor listed
    // under both.
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

// One row of the table below: the node's settings, a point in its own coordinates and where that
// point must land in the parent. The name becomes part of the test's name.
struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    // When set, the node's lower left corner sits at the position instead of its anchor point.
    bool ignoreAnchor;
    Vec2 local, expectedInParent;
};

class NodeTransformTest : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, MapsLocalPointsIntoParent) {
    const TransformCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    // For "scaleAboutAnchor" the anchor lies at (50, 25), so the local point (100, 50) is (50, 25)
    // away from it. Scaling by 2 and 3 makes that (100, 75), and adding the position gives (200,
    // 175).
    expectNear(node->getNodeToParentTransform().transformPoint(c.local), c.expectedInParent);
}

// clang-format off
const TransformCase kTransformCases[] = {
    {"translate",        {10, 20},   {0, 0},       {100, 50}, 1, 1, 0,  false, {5, 5},    {15, 25}},
    {"anchorCentre",     {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0,  false, {50, 25},  {100, 100}},
    {"ignoreAnchor",     {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0,  true,  {0, 0},    {100, 100}},
    {"scaleAboutAnchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0,  false, {100, 50}, {200, 175}},
    // Positive rotation turns clockwise: the local +x axis points down in the parent.
    {"rotateClockwise",  {0, 0},     {0, 0},       {10, 10},  1, 1, 90, false, {10, 0},   {0, -10}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, NodeTransformTest, ::testing::ValuesIn(kTransformCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, WorldTransformsComposeThroughParents) {
    Node* root = Node::create();
    root->setPosition(100, 0);
    root->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setRotation(90);
    root->addChild(child);
    // The clockwise turn takes (5, 0) to (0, -5), the child's position makes it (10, 5), the
    // root's scale (20, 10) and its position (120, 10). The next line goes the same way back.
    expectNear(child->convertToWorldSpace({5, 0}), {120, 10});
    expectNear(child->convertToNodeSpace({120, 10}), {5, 0});
    // The box is in the parent's coordinates, so the root's scale and position leave no trace in
    // it. The child has no size, which puts the origin at its position.
    const Rect box = child->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2(10, 10));
}

TEST_F(NodeTest, AdditionalTransformAppliesOnTheParentSide) {
    Node* node = Node::create();
    node->setPosition(10, 0);
    const Mat4 shift = Mat4::translation(0, 5);
    // Passed by pointer so that null can mean "none", which is how it is removed again below.
    node->setAdditionalTransform(&shift);
    expectNear(node->convertToWorldSpace({0, 0}), {10, 5});
    node->setAdditionalTransform(nullptr);
    expectNear(node->convertToWorldSpace({0, 0}), {10, 0});
}

TEST_F(NodeTest, LifecycleFollowsTheRunningScene) {
    // Shared by all the nodes of this test, so one list shows the order of callbacks across the
    // tree.
    std::vector<std::string> journal;
    Scene* scene = Scene::create();
    JournalNode* parent = JournalNode::create("p", &journal);
    parent->addChild(JournalNode::create("c", &journal));
    scene->addChild(parent);
    Director::getInstance()->runWithScene(scene);
    EXPECT_TRUE(parent->isRunning());
    // The whole tree enters before any node is told that the transition has finished, and in both
    // passes the child comes first.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.enter", "p.enter", "c.finish", "p.finish"}));

    // A child added to a running node enters at once.
    journal.clear();
    parent->addChild(JournalNode::create("late", &journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"late.enter", "late.finish"}));

    journal.clear();
    // Removal drops the scene's reference, and the parent is still examined after that.
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    EXPECT_FALSE(parent->isRunning());
    // All exits come before the first cleanup. Both passes go from parent to children, and "late"
    // follows "c" because it was added later.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.exit", "c.exit", "late.exit", "p.cleanup",
                                                 "c.cleanup", "late.cleanup"}));
    parent->release();
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenEnabledAndColourNever) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    // Cascading is off unless switched on, so the parent's 128 does not reach the child yet.
    EXPECT_EQ(child->getDisplayedOpacity(), 200);

    parent->setCascadeOpacityEnabled(true);
    // Integer arithmetic: 25600 / 255 gives 100, with the fraction cut off.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);

    parent->setCascadeOpacityEnabled(false);
    // Switching the cascade off updates the child at once. Its own 200 was never overwritten, only
    // the displayed value was derived from it.
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    EXPECT_EQ(child->getOpacity(), 200);
}

TEST_F(NodeTest, UserObjectIsRetained) {
    Node* node = Node::create();
    Node* payload = Node::create();
    node->setUserObject(payload);
    // One reference is the pool's from creation, the other belongs to the node.
    EXPECT_EQ(payload->getReferenceCount(), 2u);
    node->setUserObject(nullptr);
    // Clearing gives back only the node's reference. The pool still holds the payload until
    // TearDown, so its count can be read here.
    EXPECT_EQ(payload->getReferenceCount(), 1u);
}

}  // namespace
