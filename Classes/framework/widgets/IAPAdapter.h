#pragma once
// The icon list of one category at a time, with the chosen icon of each category framed.

#include <map>
#include <string>

#include "engine/core/RefVector.h"
#include "engine/nodes/Sprite.h"
#include "framework/widgets/KDAdapter.h"

/// Shows the icon sprites of the current category (its key). Each icon gets a selection frame
/// (a sprite of the frame picture, tag kFrameTag, centred on the icon, hidden) when it is first
/// shown; the chosen item of every category (numbered from 1, 0 for none) is remembered for
/// as long as the adapter lives.
class IAPAdapter : public KDAdapter {
public:
    static constexpr int kFrameTag = 10;

    /// `framePicture` empty: no frames, nothing is ever chosen.
    static IAPAdapter* create(const std::string& framePicture);
    virtual bool init(const std::string& framePicture);

    /// Shows `sprites` (retained) as the icons of category `key`. A category seen for the first
    /// time has its first item chosen.
    void setData(const eng::RefVector<eng::Sprite>& sprites, const std::string& key);
    /// Frames item `number` (from 1; 0 frames none) and remembers it for the current category.
    void setChoose(int number);
    /// Frames the item remembered for the current category, if any.
    void defaultChoose();
    /// The current category: the key last given to `setData`.
    const std::string& getKey() const { return m_Key; }

    int getCount() override;
    bool isEmpty() override;
    /// The first icon's content size; 0 without icons.
    float getItemWidth() override;
    float getItemHeight() override;
    /// A button showing icon `index`, its selection frame added if it has none.
    eng::MenuItemSprite* getView(int index, eng::Node* item, eng::Node* parent) override;

    IAPAdapter() = default;

protected:
    ~IAPAdapter() override = default;

private:
    void showFrameOnly(int number);

    std::string m_FramePicture;
    std::string m_Key;
    eng::RefVector<eng::Sprite> m_Icons;
    std::map<std::string, int> m_ChooseMap;
};
