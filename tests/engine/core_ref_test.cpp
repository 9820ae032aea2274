// Reference counting, the autorelease pool, the retaining containers and matrix math.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Mat4.h"
#include "engine/core/Ref.h"
#include "engine/core/RefMap.h"
#include "engine/core/RefVector.h"

using namespace eng;

namespace {

// Counts destructions, so the tests can tell when an object really goes away and not just what its
// counter says.
class Probe : public Ref {
public:
    // One counter for all probes, derived ones included, which is why SetUp resets it.
    static inline int destroyed = 0;
    ~Probe() override { ++destroyed; }
    // Lets a test choose whether createWithInit sees initialisation succeed or fail.
    bool init(bool succeed) { return succeed; }
};

// Autoreleases a follower from its destructor, i.e. while the pool is draining.
class ChainProbe : public Probe {
public:
    // A plain pointer that holds no reference. It must be set before the object dies, because the
    // destructor uses it unchecked.
    Probe* follower = nullptr;
    ~ChainProbe() override { follower->autorelease(); }
};

class RefCountingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The drain comes before the reset, since probes left in the pool by an earlier test would
        // otherwise be counted in this one.
        AutoreleasePool::getInstance()->drain();
        Probe::destroyed = 0;
    }
};

TEST_F(RefCountingTest, RefVectorRetainsWhileHeld) {
    // A new object starts with one reference, which belongs to the test and has to be released by
    // it.
    auto* probe = new Probe();
    {
        RefVector<Probe> items;
        items.pushBack(probe);
        items.pushBack(probe);
        // A null is ignored. The same object may be held twice and is retained for each entry, so
        // the count is 1 + 2 = 3.
        items.pushBack(nullptr);
        EXPECT_EQ(items.size(), 2u);
        EXPECT_EQ(probe->getReferenceCount(), 3u);
        {
            RefVector<Probe> copy(items);
            RefVector<Probe> assigned;
            // Copying and assigning each retain both entries again: 3 + 2 + 2 = 7. The move below
            // hands over the references it finds, so the count stays at 7.
            assigned = items;
            EXPECT_EQ(probe->getReferenceCount(), 7u);
            RefVector<Probe> moved(std::move(copy));
            EXPECT_TRUE(copy.empty());
            EXPECT_EQ(probe->getReferenceCount(), 7u);
        }
        EXPECT_EQ(probe->getReferenceCount(), 3u);
        RefVector<Probe>& sameVector = items;
        // Self-assignment must keep the entries and leave the count balanced.
        items = sameVector;
        EXPECT_EQ(probe->getReferenceCount(), 3u);

        // Removes one of the two entries, so the count falls from 3 to 2. The index 5 in the next
        // call is past the end and changes nothing.
        EXPECT_TRUE(items.eraseObject(probe));
        items.erase(5);
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        // Gives up the test's own reference. The vector now holds the last one, and its destructor
        // deletes the probe.
        probe->release();
        EXPECT_EQ(Probe::destroyed, 0);
    }
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(RefCountingTest, RefMapReleasesReplacedAndErasedValues) {
    auto* first = new Probe();
    auto* second = new Probe();
    {
        RefMap<std::string, Probe> map;
        map.insert("hair", first);
        // Replacing a value releases the old one, so first is back to the test's reference while
        // second has two.
        map.insert("hair", second);
        EXPECT_EQ(first->getReferenceCount(), 1u);
        EXPECT_EQ(second->getReferenceCount(), 2u);

        // Re-inserting the value the map alone holds must not delete it on the way.
        second->release();
        map.insert("hair", second);
        ASSERT_EQ(Probe::destroyed, 0);
        EXPECT_EQ(map.at("hair"), second);

        {
            RefMap<std::string, Probe> copy(map);
            EXPECT_EQ(second->getReferenceCount(), 2u);
        }
        EXPECT_EQ(second->getReferenceCount(), 1u);
        // first is held again, with two references. Erasing "hair" then drops the last reference
        // to second, which is the single destruction counted.
        map.insert("nails", first);
        EXPECT_FALSE(map.erase("missing"));
        EXPECT_TRUE(map.erase("hair"));
        EXPECT_EQ(Probe::destroyed, 1);
    }
    // The map's destructor released its reference to first and left the test's own.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
    EXPECT_EQ(Probe::destroyed, 2);
}

TEST_F(RefCountingTest, PoolDrainReleasesOnceAndDefersLateAutoreleases) {
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    auto* unretained = new Probe();
    unretained->autorelease();
    auto* retained = new Probe();
    retained->autorelease();
    // The count is 2 here. The drain takes back the one that autorelease promised, and the object
    // survives with the other.
    retained->retain();

    auto* follower = new Probe();
    auto* chain = new ChainProbe();
    chain->follower = follower;
    chain->autorelease();

    // The chain probe dies during this drain and autoreleases its follower from its destructor.
    // The newcomer waits in the pool for the next drain.
    pool->drain();
    EXPECT_EQ(Probe::destroyed, 2);  // unretained and chain
    EXPECT_EQ(retained->getReferenceCount(), 1u);
    EXPECT_TRUE(pool->contains(follower));
    EXPECT_EQ(pool->size(), 1u);

    pool->drain();
    EXPECT_EQ(Probe::destroyed, 3);
    retained->release();
    EXPECT_EQ(Probe::destroyed, 4);
}

TEST_F(RefCountingTest, CreateWithInitDeletesOnFailureAndAutoreleasesOnSuccess) {
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    // On failure the object is deleted at once and never enters the pool.
    EXPECT_EQ(createWithInit<Probe>(false), nullptr);
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(pool->size(), 0u);

    Probe* created = createWithInit<Probe>(true);
    ASSERT_NE(created, nullptr);
    // This single reference is the one the pool will release, so a caller who wants to keep the
    // object past the next drain has to retain it.
    EXPECT_EQ(created->getReferenceCount(), 1u);
    EXPECT_TRUE(pool->contains(created));
    pool->drain();
    EXPECT_EQ(Probe::destroyed, 2);
}

TEST_F(RefCountingTest, RefPtrHoldsOneReferencePerHandle) {
    auto* probe = new Probe();
    {
        // The handle adds its own reference to the test's: 1 + 1 = 2. The copy and the assignment
        // make it 4, and the move adds none.
        RefPtr<Probe> first(probe);
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        RefPtr<Probe> copy(first);
        RefPtr<Probe> assigned;
        assigned = copy;
        EXPECT_EQ(probe->getReferenceCount(), 4u);
        RefPtr<Probe> moved(std::move(copy));
        EXPECT_FALSE(copy);
        EXPECT_EQ(moved.get(), probe);
        RefPtr<Probe>& same = assigned;
        assigned = same;
        EXPECT_EQ(probe->getReferenceCount(), 4u);
        // Drops one reference and empties the handle. The three left belong to the test, first and
        // moved.
        assigned.reset();
        EXPECT_FALSE(assigned);
        EXPECT_EQ(probe->getReferenceCount(), 3u);
        probe->release();  // the handles alone keep it now
        EXPECT_EQ(Probe::destroyed, 0);
    }
    EXPECT_EQ(Probe::destroyed, 1);
    RefPtr<Probe> empty(nullptr);
    EXPECT_EQ(empty.get(), nullptr);
}

// Looks at its own weak handle while it is being destroyed.
class WatchedProbe : public Probe {
public:
    // Taken while the object is being constructed. It is not counted as a reference, so the object
    // does not keep itself alive.
    WeakRef<WatchedProbe> self{this};
    // Starts as true, so the test also fails if the destructor never ran.
    static inline bool sawItselfWhileDying = true;
    ~WatchedProbe() override {
        // Asks both an existing handle and one made during destruction. Each must answer null, so
        // nobody can get hold of a dying object.
        sawItselfWhileDying = self.get() != nullptr || WeakRef<WatchedProbe>(this).get();
    }
};

TEST_F(RefCountingTest, WeakRefAnswersNullOnceTheObjectIsReleased) {
    auto* probe = new WatchedProbe();
    WeakRef<WatchedProbe> watcher(probe);
    WeakRef<WatchedProbe> copy(watcher);
    EXPECT_EQ(copy.get(), probe);
    EXPECT_EQ(probe->getReferenceCount(), 1u);  // watching keeps nothing alive
    {
        RefPtr<WatchedProbe> holder(probe);
        // The holder now has the only reference. The object is still alive, so the watcher still
        // answers.
        probe->release();
        EXPECT_TRUE(watcher);
    }
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_FALSE(WatchedProbe::sawItselfWhileDying);
    EXPECT_EQ(watcher.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    WeakRef<WatchedProbe> outlivingCopy = copy;  // the flag outlives the object
    EXPECT_FALSE(outlivingCopy);
    // A handle made from null is simply empty.
    EXPECT_FALSE(WeakRef<Probe>(nullptr));
}

void expectNearIdentity(const Mat4& product) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product.m[i], Mat4::IDENTITY.m[i], 1e-5f) << "element " << i;
    }
}

TEST(Mat4Test, InverseUndoesTheMatrix) {
    const Mat4 matrices[] = {
        Mat4::affine(1.5f, 0.3f, -0.2f, 0.8f, 10.f, -5.f),
        Mat4::rotationZ(0.7f) * Mat4::translation(3.f, -4.f) * Mat4::scale(2.f, 0.5f),
        Mat4::rotationY(0.4f) * Mat4::rotationX(-0.3f) * Mat4::translation(1.f, 2.f, 3.f),
    };
    for (const Mat4& matrix : matrices) {
        // Matrix multiplication is not commutative, so the inverse is checked from both sides.
        expectNearIdentity(matrix.inverse() * matrix);
        expectNearIdentity(matrix * matrix.inverse());
    }
    // A scale of 0 flattens the x axis and cannot be undone; inverse answers such a matrix with
    // the identity.
    EXPECT_EQ(Mat4::scale(0.f, 1.f).inverse(), Mat4::IDENTITY);
}

TEST(Mat4Test, TransformRectBoundsTheCorners) {
    struct Case {
        Mat4 transform;
        Rect expected;
    };
    const Rect rect(0.f, 0.f, 2.f, 1.f);
    // A quarter turn takes (x, y) to (-y, x), so the 2 x 1 rectangle spans x -1..0 and y 0..2. A
    // scale of -2 maps x 0..2 to -4..0: the origin moves to -4 and the width stays positive.
    const Case cases[] = {
        {Mat4::IDENTITY, rect},
        {Mat4::translation(5.f, 6.f), {5.f, 6.f, 2.f, 1.f}},
        {Mat4::rotationZ(static_cast<float>(M_PI / 2)), {-1.f, 0.f, 1.f, 2.f}},
        {Mat4::scale(-2.f, 3.f), {-4.f, 0.f, 4.f, 3.f}},
    };
    for (const Case& c : cases) {
        const Rect result = transformRect(rect, c.transform);
        EXPECT_NEAR(result.origin.x, c.expected.origin.x, 1e-5f);
        EXPECT_NEAR(result.origin.y, c.expected.origin.y, 1e-5f);
        EXPECT_NEAR(result.size.width, c.expected.size.width, 1e-5f);
        EXPECT_NEAR(result.size.height, c.expected.size.height, 1e-5f);
    }
}

}  // namespace
