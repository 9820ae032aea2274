#pragma once
// A plain icon list with cells of a fixed 110 x 110.

#include <string>

#include "engine/core/RefVector.h"
#include "engine/nodes/Sprite.h"
#include "framework/widgets/KDAdapter.h"

/// Shows icon sprites (retained) under a key, one button per icon, on 110 x 110 cells.
class DressAdapter : public KDAdapter {
public:
    static constexpr float kItemSize = 110.f;

    static DressAdapter* create(const eng::RefVector<eng::Sprite>& sprites, const std::string& key);
    virtual bool init(const eng::RefVector<eng::Sprite>& sprites, const std::string& key);
    /// Replaces the icons and the key.
    void setData(const eng::RefVector<eng::Sprite>& sprites, const std::string& key);
    const std::string& getKey() const { return m_Key; }

    int getCount() override;
    bool isEmpty() override;
    float getItemWidth() override { return kItemSize; }
    float getItemHeight() override { return kItemSize; }
    /// A button showing icon `index`; null when there is no such icon.
    eng::MenuItemSprite* getView(int index, eng::Node* item, eng::Node* parent) override;

    DressAdapter() = default;

protected:
    ~DressAdapter() override = default;

private:
    std::string m_Key;
    eng::RefVector<eng::Sprite> m_Icons;
};
