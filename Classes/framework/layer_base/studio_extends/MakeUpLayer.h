#pragma once
// The base of the make-up stage: the model armature, the tool shelf loaded from a
// configuration file, the icon grid that follows the tool last picked up, the routines that
// dress a category's bones with an item, and the flattening of the painted make-up bones into
// one picture.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/core/Types.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "framework/layer_base/studio_extends/ToolStageLayer.h"
#include "framework/widgets/IAPAdapter.h"

namespace eng {
class MenuItem;
class RenderTexture;
}  // namespace eng

class KDGridView;
class Tool;

/// A tool stage with make-up tools and an icon grid. Each tool
/// names an icon category (its `targetPath`); items of a category are numbered from 1, item n
/// is worn on the bones "<category>_1", "<category>_2" ... with the pictures
/// "<root>/<category>/<n>_<part>.png", or "<root>/<category>/<n>.png" for a one-part item,
/// and icon i is "<root>/<category>/icon/<i>.png".
class MakeUpLayer : public ToolStageLayer {
public:
    /// Builds the layout, then through the scene the model (`initModel`), its pictures
    /// (`replaceModel`), the bones to flatten (`initSaveBoneNames`) and the grid
    /// (`initGridAndAdapter`). Answers what the layout step answered.
    bool initWithFile(const std::string& path) override;

    /// Fills `names` with the bones to flatten, in drawing order, and sets the picture size.
    virtual void initSaveBoneNames(std::vector<std::string>& names) = 0;
    /// Creates `m_IconGrid` and `m_IconAdapter`.
    virtual void initGridAndAdapter() = 0;
    virtual void showGrid() = 0;
    virtual void hideGrid() = 0;
    /// Click handler of the layout's buttons; nothing here.
    virtual void clickCallback(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    /// A tap on grid cell `index` (from 0): item index + 1 of the grid tool's category goes
    /// to its make-up logic as the colour, or onto the model; the icon is framed either way.
    virtual void itemClick(int tag, eng::MenuItem* item, int index);
    /// The start of a tool's use opens the grid on the tool's category.
    void toolBegin(Tool* tool) override;
    /// A tap opens the grid on the tool's category; a second tap on the same tool closes it.
    virtual void toolClick(Tool* tool);
    /// Forgets the grid's tool and hides the grid.
    void pageChange(int page) override;

    /// "<root>/<category>/icon".
    virtual std::string getIconPath(const std::string& category);
    /// "content/makeup".
    virtual std::string getMakeUpRootPath();
    /// The cached icons of `category`, loading them on the first call.
    virtual eng::RefVector<eng::Sprite> getIconData(const std::string& category);
    virtual eng::RefVector<eng::Sprite> getIconDataInMap(const std::string& category);
    virtual bool isIconLoaded(const std::string& category);
    /// One sprite per icon file of the category's icon folder that loads; cached.
    virtual eng::RefVector<eng::Sprite> loadIconData(const std::string& category);
    /// Shows the icons of `category` in the grid, with the category's chosen icon framed.
    virtual void changeGridData(const std::string& category);

    virtual void setMakeUpSizeAndScale(const eng::Size& size, float scale);
    /// A new canvas of `m_MakeUpSize` with the displays of `m_SaveBoneNames` scaled by
    /// `m_MakeUpScale` about the armature's origin, which lands at (width / 2 + x, y).
    virtual eng::RenderTexture* saveMakeUpImg(float x, float y);
    /// A new mipmapped sprite of `m_MakeUpSize` with the displays of `m_SaveBoneNames` as
    /// they stand in the armature, its origin moved to (width / 2 + x, y).
    virtual eng::Sprite* saveMakeUpSprite(float x, float y);
    /// A sprite showing the painting canvas of `boneName`; an empty sprite when the bone
    /// shows no canvas.
    virtual eng::Sprite* getMakeUpSprite(const std::string& boneName);

    /// Puts item `index` of `category` on the category's bones: the first part falls back to
    /// the one-part picture and is taken off when neither exists; a later part without a
    /// picture keeps what it showed. Unused textures are dropped afterwards. True when the
    /// category's first bone exists.
    virtual bool changeClothes(const std::string& category, int index);

    /// Also binds the tool manager's click callback to `toolClick`.
    void onEnter() override;
    /// Makes `picture` the picture of `boneName`: a skin takes the new frame in its place; a
    /// bone without one receives a new sprite. A missing picture changes nothing.
    void changeBoneSkin(const std::string& boneName, const std::string& picture);

    eng::Size m_MakeUpSize;
    float m_MakeUpScale = 1.f;
    std::vector<std::string> m_SaveBoneNames;
    std::unordered_map<std::string, eng::RefVector<eng::Sprite>> m_IconCache{10};
    Tool* m_GridTool = nullptr;
    KDGridView* m_IconGrid = nullptr;
    /// Made by the scene in `initGridAndAdapter`.
    eng::RefPtr<IAPAdapter> m_IconAdapter;

protected:
    ~MakeUpLayer() override = default;

private:
    /// The category named by the tool's logic data; empty without one.
    static std::string categoryOf(const Tool* tool);
    /// Makes `tool` the grid's tool and shows its category.
    void openGridFor(Tool* tool, const std::string& category);
    /// Draws the displays of `m_SaveBoneNames` into a new canvas, moved and scaled.
    eng::RenderTexture* drawSaveBones(float x, float y, float scale);
};
