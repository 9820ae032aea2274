/*
 * Dresses a model by swapping the pictures its bones show, driven by taps on an icon grid.
 * changeGridData fills the grid with a category's icons, which getIconData reads from disk only
 * when m_IconCache has no entry for them. A tap then reaches itemClick, which takes the category
 * from the adapter and lets changeClothes walk that category's bones. Separately, drawScaled
 * renders a picture at another size for use as a sprite or skin. The scene's model, grid and
 * adapter must exist before taps have any effect.
 */
#include "framework/layer_base/studio_extends/DressLayer.h"

#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "framework/widgets/IAPAdapter.h"
#include "framework/widgets/IconGrid.h"

using namespace eng;

namespace {

// Shows display 0 of `bone` with the picture of `picture`: a sprite display takes the new
// frame in its place; an empty slot receives `picture` itself.
void wearPicture(Bone* bone, Sprite* picture) {
    // Slot 0 is selected first so that the node examined next is the one in that slot, not another
    // display the bone was showing.
    bone->changeDisplayWithIndex(0, true);
    if (auto* shown = dynamic_cast<Sprite*>(bone->getDisplayRenderNode())) {
        shown->setSpriteFrame(picture->getSpriteFrame());
        return;
    }
    bone->addDisplay(picture, 0);
    bone->changeDisplayWithIndex(0, true);
}

}  // namespace

bool DressLayer::initWithFile(const std::string& path) {
    if (!StudioLayer::initWithFile(path))
        return false;
    initModel();
    initGridAndAdapter();
    return true;
}

void DressLayer::itemClick(int, MenuItem*, int index) {
    if (!m_IconAdapter)
        return;
    const int number = index + 1;
    // Missing parts are hidden here, so going from a two-bone item to a one-bone item also removes
    // the old picture from the second bone.
    changeClothes(m_IconAdapter->getKey(), number, true);
    m_IconAdapter->setChoose(number);
}

void DressLayer::changeGridData(const std::string& category) {
    showIcons(m_IconGrid, m_IconAdapter.get(), getIconData(category), category);
}

std::string DressLayer::getIconPath(const std::string& category) {
    return format("%s/%s/icon", getDressRootPath().c_str(), category.c_str());
}

std::string DressLayer::getDressRootPath() {
    return "content/dress";
}

RefVector<Sprite> DressLayer::getIconData(const std::string& category) {
    if (isIconLoaded(category))
        return getIconDataInMap(category);
    return loadIconData(category);
}

RefVector<Sprite> DressLayer::getIconDataInMap(const std::string& category) {
    const auto found = m_IconCache.find(category);
    // An unknown category gives an empty list without adding a map entry; operator[] would add one
    // and make isIconLoaded answer true.
    return found == m_IconCache.end() ? RefVector<Sprite>() : found->second;
}

bool DressLayer::isIconLoaded(const std::string& category) {
    return m_IconCache.count(category) > 0;
}

RefVector<Sprite> DressLayer::loadIconData(const std::string& category) {
    const RefVector<Sprite> icons = loadIcons(getIconPath(category));
    m_IconCache[category] = icons;
    return icons;
}

void DressLayer::changeClothes(const std::string& category, int index, bool hideMissing) {
    ENG_ASSERT(m_Model, "没有初始化dress界面的模特...");
    if (!m_Model)
        return;
    // The walk stops at the first number without a bone, so numbering must have no gaps: with
    // bones 1, 2 and 4, bone 4 is not reached.
    for (int part = 1;; ++part) {
        Bone* bone = m_Model->getBone(format("%s_%d", category.c_str(), part));
        if (!bone)
            break;
        Sprite* picture = loadItemPicture(getDressRootPath(), category, index, part);
        if (picture)
            wearPicture(bone, picture);
        else if (hideMissing)
            bone->changeDisplayWithIndex(-1, true);
    }
    // Purging waits until the loop is over, when the bones no longer use the frames that were
    // replaced.
    if (TextureCache* cache = Director::getInstance()->getTextureCache())
        cache->removeUnusedTextures();
}

std::string DressLayer::getIconName(const std::string& category, int index) {
    return format("dress/%s/icon/%d.png", category.c_str(), index);
}

RenderTexture* DressLayer::drawScaled(const std::string& picture, float scale) {
    Sprite* sprite = Sprite::create(picture);
    if (!sprite)
        return nullptr;
    // The corner anchor at the origin makes the sprite fill the canvas; anchored at its centre,
    // only a quarter of it would fall inside.
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(Vec2());
    sprite->setScale(scale);
    // The content size ignores the scale, hence the multiplication. Fractions are cut off: 101 x
    // 50 at 0.5 gives a canvas of 50 x 25.
    const Size size = sprite->getContentSize();
    RenderTexture* canvas = RenderTexture::create(static_cast<int>(size.width * scale),
                                                  static_cast<int>(size.height * scale));
    if (!canvas)
        return nullptr;
    Renderer* renderer = Director::getInstance()->getRenderer();
    canvas->beginWithClear(0, 0, 0, 0);
    sprite->visit(renderer, Mat4::IDENTITY);
    canvas->end();
    renderer->render();
    canvas->getTexture()->setAntiAliasTexParameters();
    return canvas;
}

Sprite* DressLayer::getScaleSprite(const std::string& picture, float scale) {
    RenderTexture* canvas = drawScaled(picture, scale);
    return canvas ? canvas->getSprite() : nullptr;
}

Skin* DressLayer::getScaleSkin(const std::string& picture, float scale) {
    RenderTexture* canvas = drawScaled(picture, scale);
    Skin* skin =
        canvas ? Skin::createWithSpriteFrame(canvas->getSprite()->getSpriteFrame()) : nullptr;
    // Only the frame is taken from the canvas, whose rows are stored bottom first, so the skin
    // needs its own flip.
    if (skin)
        skin->setFlippedY(true);
    return skin;
}

void DressLayer::changeSkinWithScale(const std::string& boneName, Node* node, float scale) {
    if (!m_Model) {
        logDebug("dress model 未初始化...");
        return;
    }
    Bone* bone = m_Model->getBone(boneName);
    const ArmatureData* data = m_Model->getArmatureData();
    const BoneData* setUp = data ? data->getBoneData(boneName) : nullptr;
    if (!bone || !setUp || !node)
        return;
    // This keeps the set-up position fixed under scaling. With x = 100 and scale 0.5 the node sits
    // at 50, and its own point 100 lands at 50 + 0.5 * 100 = 100.
    node->setPosition(setUp->x * (1 - scale), setUp->y * (1 - scale));
    node->setScale(scale);
    bone->addDisplay(node, 0);
    bone->changeDisplayWithIndex(0, true);
}
