// The game state: defaults, held objects and what each clear keeps.

#include "GameData.h"
#include "GameTestSupport.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

namespace {

// The list member gives its references back when the fixture is destroyed after each test, so
// objects passed through kept need no release of their own.
class GameDataTest : public game_test::GameStateTest {
protected:
    // A node that outlives the frame's pool, owned by the test.
    template <class T>
    T* kept(T* object) {
        // The order matters: the extra reference covers the object until the list has taken its
        // own, and the release then gives it back. The net effect is one reference, owned by the
        // list.
        object->retain();
        held.pushBack(object);
        object->release();
        return object;
    }
    RefVector<Ref> held;
};

TEST_F(GameDataTest, StartsWithNoModelAndTheFirstAccessories) {
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getModelId(), 0);
    EXPECT_EQ(data->getEyeId(), 0);
    EXPECT_EQ(data->getHairId(), 0);
    EXPECT_EQ(data->getEarringId(), 1);
    EXPECT_EQ(data->getNecklaceId(), 1);
    EXPECT_EQ(data->getHeadwearId(), 1);
    EXPECT_EQ(data->getGameArmature(), nullptr);
    // Draining drops pending pool references. An instance that lived on such a reference alone
    // would be gone here, and the next call would build another.
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(GameData::getInstance(), data) << "the singleton keeps its own reference";
}

TEST_F(GameDataTest, ArmatureIsHeldUntilClearedAndNullKeepsIt) {
    GameData* data = GameData::getInstance();
    Node* armature = kept(Node::create());
    // A baseline instead of a fixed number, because the list's reference and a pending pool
    // reference can both be in it. The checks depend on the difference alone.
    const uint32_t refs = armature->getReferenceCount();
    data->setGameArmature(armature);
    EXPECT_EQ(armature->getReferenceCount(), refs + 1);
    data->setGameArmature(nullptr);
    EXPECT_EQ(data->getGameArmature(), armature);
    data->setGameArmature(armature);  // storing the held one keeps it alive
    EXPECT_EQ(armature->getReferenceCount(), refs + 1);
    Node* other = kept(Node::create());
    // Replacing must give back the reference on the earlier node: its count goes from refs + 1 to
    // refs.
    data->setGameArmature(other);
    EXPECT_EQ(armature->getReferenceCount(), refs);
    data->clearGameArmature();
    EXPECT_EQ(data->getGameArmature(), nullptr);
    EXPECT_EQ(other->getReferenceCount(), refs);
}

TEST_F(GameDataTest, ClearMakeUpDataKeepsModelArmatureAndFace) {
    GameData* data = GameData::getInstance();
    Node* armature = kept(Node::create());
    Sprite* face = kept(Sprite::create());
    data->setModelId(2);
    data->setEyeId(3);
    data->setHairId(5);
    data->setEarringId(4);
    data->setNecklaceId(6);
    data->setHeadwearId(2);
    data->setGameArmature(armature);
    data->setMakeUpSprite(face);
    data->saveMakeUpBone("eye", kept(Sprite::create()));

    // Eye and hair go back to 0 but the three accessories go back to 1, the same defaults a new
    // instance has.
    data->clearMakeUpData();
    EXPECT_EQ(data->getEyeId(), 0);
    EXPECT_EQ(data->getHairId(), 0);
    EXPECT_EQ(data->getEarringId(), 1);
    EXPECT_EQ(data->getNecklaceId(), 1);
    EXPECT_EQ(data->getHeadwearId(), 1);
    EXPECT_TRUE(data->getMakeUpBones().empty());
    EXPECT_EQ(data->getModelId(), 2);
    EXPECT_EQ(data->getGameArmature(), armature);
    EXPECT_EQ(data->getMakeUpSprite(), face);

    // Compared with the smaller clear, this one also resets the model, from 2 to 0. Armature and
    // face survive both.
    data->clearAllData();
    EXPECT_EQ(data->getModelId(), 0);
    EXPECT_EQ(data->getGameArmature(), armature);
    EXPECT_EQ(data->getMakeUpSprite(), face);
}

TEST_F(GameDataTest, SavingABoneAgainReplacesAndReleasesTheEarlierSprite) {
    GameData* data = GameData::getInstance();
    Sprite* first = kept(Sprite::create());
    Sprite* second = kept(Sprite::create());
    const uint32_t refs = first->getReferenceCount();
    data->saveMakeUpBone("lip", first);
    // The first save raised the count of the earlier sprite to refs + 1. Saving under the same key
    // has to undo that, and the map stays at one entry.
    data->saveMakeUpBone("lip", second);
    EXPECT_EQ(first->getReferenceCount(), refs);
    EXPECT_EQ(data->getMakeUpBones().size(), 1u);
    EXPECT_EQ(data->getMakeUpBones().at("lip"), second);
}

TEST_F(GameDataTest, ReleasingTheInstanceStartsAgainFromTheDefaults) {
    GameData::getInstance()->setModelId(3);
    GameData::releaseInstance();
    // The instance is fetched again here, since a pointer taken before the release would no longer
    // be valid.
    EXPECT_EQ(GameData::getInstance()->getModelId(), 0);
}

}  // namespace
