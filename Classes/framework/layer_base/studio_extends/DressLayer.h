#pragma once
// The base of the dress-up stage: the model armature, the icon grid of the current clothing
// category with its icon cache, and the routines that dress a category's bones with an item
// and put a scaled picture on a bone.

#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/nodes/Sprite.h"
#include "framework/layer_base/StudioLayer.h"
#include "framework/widgets/IAPAdapter.h"

namespace eng {
class Armature;
class MenuItem;
class Node;
class RenderTexture;
class Skin;
}  // namespace eng

class KDGridView;

/// A studio layer with a model armature whose clothes come from numbered item pictures. Items
/// of a category are numbered from 1; item n is worn on the bones "<category>_1",
/// "<category>_2" ... with the pictures "<root>/<category>/<n>_<part>.png", or
/// "<root>/<category>/<n>.png" for a one-part item; the icons are
/// "<root>/<category>/icon/<i>.png".
class DressLayer : public StudioLayer {
public:
    /// Builds the layout, then the scene's model (`initModel`) and grid (`initGridAndAdapter`).
    /// Answers what the layout step answered.
    bool initWithFile(const std::string& path) override;

    /// Creates the model armature as `m_Model`.
    virtual void initModel() = 0;
    /// Creates `m_IconGrid` and `m_IconAdapter`.
    virtual void initGridAndAdapter() = 0;
    virtual void showGrid() = 0;
    virtual void hideGrid() = 0;
    /// A tap on grid cell `index` (from 0) dresses item index + 1 of the adapter's category
    /// and frames that icon.
    virtual void itemClick(int tag, eng::MenuItem* item, int index);
    /// Shows the icons of `category` in the grid, with the category's chosen icon framed.
    virtual void changeGridData(const std::string& category);

    virtual std::string getIconPath(const std::string& category);
    /// "content/dress".
    virtual std::string getDressRootPath();
    /// The cached icons of `category`, loading them on the first call.
    virtual eng::RefVector<eng::Sprite> getIconData(const std::string& category);
    virtual eng::RefVector<eng::Sprite> getIconDataInMap(const std::string& category);
    virtual bool isIconLoaded(const std::string& category);
    /// One sprite per icon file of the category's icon folder that loads; cached.
    virtual eng::RefVector<eng::Sprite> loadIconData(const std::string& category);

    /// Puts item `index` of `category` on the category's bones. A part without a picture is
    /// taken off when `hideMissing` is set and otherwise keeps what it showed. Unused
    /// textures are dropped afterwards.
    virtual void changeClothes(const std::string& category, int index, bool hideMissing);
    /// "dress/<category>/icon/<index>.png".
    virtual std::string getIconName(const std::string& category, int index);

    /// A copy of `picture` drawn at `scale` into an off-screen canvas; null when the picture
    /// does not load.
    eng::Sprite* getScaleSprite(const std::string& picture, float scale);
    /// The same drawing as a bone skin.
    eng::Skin* getScaleSkin(const std::string& picture, float scale);
    /// Makes `node`, scaled by `scale`, display 0 of `boneName` and shows it. The node is
    /// placed so that a picture drawn for the unscaled bone lands where it belongs:
    /// at the bone's set-up position times (1 - scale).
    void changeSkinWithScale(const std::string& boneName, eng::Node* node, float scale);

    /// The model armature, held by the node tree.
    eng::Armature* m_Model = nullptr;
    KDGridView* m_IconGrid = nullptr;
    /// Retained by the scene that makes it.
    eng::RefPtr<IAPAdapter> m_IconAdapter;
    std::string m_Category;
    std::unordered_map<std::string, eng::RefVector<eng::Sprite>> m_IconCache{10};

private:
    /// `picture` drawn at `scale` into a new canvas, or null.
    eng::RenderTexture* drawScaled(const std::string& picture, float scale);
};
