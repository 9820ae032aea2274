/*
 * Keeps one shared record of the player's model and item choices, along with counted references to
 * the nodes and pictures they belong to. Setters swap a held object through assignRetained, and
 * the clear methods and destructor give references back through safeRelease.
 */
#include "GameData.h"

#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

namespace {
GameData* s_pInstance = nullptr;
}  // namespace

GameData* GameData::getInstance() {
    if (!s_pInstance) {
        s_pInstance = new GameData();
        // The autorelease pool takes over the reference from new, and retain adds the singleton's
        // own, so the object outlives the pool's next drain.
        s_pInstance->autorelease();
        s_pInstance->retain();
    }
    return s_pInstance;
}

void GameData::releaseInstance() {
    safeRelease(s_pInstance);
}

GameData::~GameData() {
    safeRelease(m_MakeUpRender);
    safeRelease(m_GameArmature);
    safeRelease(m_MakeUpSprite);
}

void GameData::setGameArmature(Node* armature) {
    if (armature)
        assignRetained(m_GameArmature, armature);
}

void GameData::clearGameArmature() {
    safeRelease(m_GameArmature);
}

void GameData::setMakeUpSprite(Sprite* sprite) {
    assignRetained(m_MakeUpSprite, sprite);
}

void GameData::setMakeUpRender(RenderTexture* render) {
    assignRetained(m_MakeUpRender, render);
}

void GameData::saveMakeUpBone(const std::string& boneName, Sprite* sprite) {
    if (sprite) {
        m_MakeUpBones.insert(boneName, sprite);
    } else {
        m_MakeUpBones.erase(boneName);
    }
}

void GameData::clearMakeUpData() {
    m_EyeId = 0;
    m_HairId = 0;
    m_EarringId = 1;
    m_NecklaceId = 1;
    m_HeadwearId = 1;
    m_MakeUpBones.clear();
}

void GameData::clearAllData() {
    // The armature and the make-up sprite stay held even after this call.
    clearMakeUpData();
    m_ModelId = 0;
    safeRelease(m_MakeUpRender);
}
