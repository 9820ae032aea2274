#pragma once
// The player's choices carried from scene to scene while the app runs (nothing is stored).

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefMap.h"

namespace eng {
class Node;
class RenderTexture;
class Sprite;
}  // namespace eng

class GameData : public eng::Ref {
public:
    /// Created on first use; the singleton keeps one reference of its own.
    static GameData* getInstance();
    /// Drops the singleton; the next `getInstance()` starts from the defaults.
    static void releaseInstance();

    int getModelId() const { return m_ModelId; }
    void setModelId(int id) { m_ModelId = id; }
    int getEyeId() const { return m_EyeId; }
    void setEyeId(int id) { m_EyeId = id; }
    int getHairId() const { return m_HairId; }
    void setHairId(int id) { m_HairId = id; }
    int getEarringId() const { return m_EarringId; }
    void setEarringId(int id) { m_EarringId = id; }
    int getNecklaceId() const { return m_NecklaceId; }
    void setNecklaceId(int id) { m_NecklaceId = id; }
    int getHeadwearId() const { return m_HeadwearId; }
    void setHeadwearId(int id) { m_HeadwearId = id; }

    /// Holds `armature` (retained); null keeps the one held.
    void setGameArmature(eng::Node* armature);
    eng::Node* getGameArmature() const { return m_GameArmature; }
    void clearGameArmature();

    /// Holds `sprite` (retained); null clears.
    void setMakeUpSprite(eng::Sprite* sprite);
    eng::Sprite* getMakeUpSprite() const { return m_MakeUpSprite; }
    void setMakeUpRender(eng::RenderTexture* render);
    eng::RenderTexture* getMakeUpRender() const { return m_MakeUpRender; }

    /// Stores `sprite` under `boneName`, replacing (and releasing) an earlier one; null removes
    /// the entry.
    void saveMakeUpBone(const std::string& boneName, eng::Sprite* sprite);
    const eng::RefMap<std::string, eng::Sprite>& getMakeUpBones() const { return m_MakeUpBones; }

    /// Resets the item choices and the stored bone pictures; the model, armature and make-up
    /// picture stay.
    void clearMakeUpData();
    /// `clearMakeUpData`, plus the model id and the make-up render texture.
    void clearAllData();

    GameData() = default;

protected:
    ~GameData() override;

private:
    int m_ModelId = 0;
    int m_EyeId = 0;
    int m_HairId = 0;
    int m_EarringId = 1;
    int m_NecklaceId = 1;
    int m_HeadwearId = 1;
    eng::RenderTexture* m_MakeUpRender = nullptr;
    eng::Node* m_GameArmature = nullptr;
    eng::RefMap<std::string, eng::Sprite> m_MakeUpBones;
    eng::Sprite* m_MakeUpSprite = nullptr;
};
