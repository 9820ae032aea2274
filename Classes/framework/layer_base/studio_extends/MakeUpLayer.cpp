/*
 * Runs a make-up stage in which the tool in use decides what the icon grid offers. toolBegin and
 * toolClick record that tool in m_GridTool and fill the grid with its category; itemClick then
 * hands the chosen number to the tool's logic or changes the model's pictures, and a page turn
 * forgets the tool. For the finished look, drawSaveBones flattens the bones listed in
 * m_SaveBoneNames into one canvas, which saveMakeUpSprite and saveMakeUpImg return in different
 * forms. The picture size must be set before either is called.
 */
#include "framework/layer_base/studio_extends/MakeUpLayer.h"

#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolBean.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "codebase/component/runtimetool/tool_effect/OperateLogic.h"
#include "codebase/component/scribble/ScribbleArmatureNode.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "framework/widgets/IAPAdapter.h"
#include "framework/widgets/IconGrid.h"

using namespace eng;

namespace {

bool isPowerOfTwo(int value) {
    // A power of two has a single bit set, so subtracting 1 leaves no common bit: 256 & 255 is 0,
    // while 384 & 383 is 256. Zero would pass the bit test and is excluded by the first condition.
    return value > 0 && (value & (value - 1)) == 0;
}

// Shows display 0 of `bone` with the picture of `picture`: a skin takes the new frame in its
// place; a bone without a skin display receives `picture` itself.
void wearPicture(Bone* bone, Sprite* picture) {
    bone->changeDisplayWithIndex(0, true);
    if (auto* skin = dynamic_cast<Skin*>(bone->getDisplayRenderNode())) {
        skin->setSpriteFrame(picture->getSpriteFrame());
        return;
    }
    // Anything other than a Skin in slot 0 ends up here, a plain sprite included, and gives way to
    // the new picture instead of taking over its frame.
    bone->addDisplay(picture, 0);
    bone->changeDisplayWithIndex(0, true);
}

// A sprite on `texture` the right way up (canvases are stored bottom row first) and blended
// as the premultiplied picture it is.
Sprite* canvasSprite(Texture2D* texture) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite)
        return nullptr;
    sprite->setFlippedY(true);
    sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    return sprite;
}

void dropUnusedTextures() {
    if (TextureCache* cache = Director::getInstance()->getTextureCache())
        cache->removeUnusedTextures();
}

}  // namespace

bool MakeUpLayer::initWithFile(const std::string& path) {
    if (!StudioLayer::initWithFile(path))
        return false;
    // The model has to come first because replaceModel works on it, and the later hooks may use it
    // too.
    initModel();
    replaceModel();
    initSaveBoneNames(m_SaveBoneNames);
    initGridAndAdapter();
    return true;
}

void MakeUpLayer::clickCallback(Ref*, ui::Widget::TouchEventType) {}

void MakeUpLayer::onEnter() {
    ToolStageLayer::onEnter();
    // The manager is shared and holds one click callback, so each entry of the layer claims it
    // again, replacing whatever was bound before.
    ToolManager::getInstance()->m_ToolClickCall =
        ToolManager::callWhileAlive(this, &MakeUpLayer::toolClick);
}

std::string MakeUpLayer::categoryOf(const Tool* tool) {
    // The empty string doubles as the sign for "no category", on which toolBegin and toolClick
    // hide the grid.
    return tool && tool->m_LogicData ? tool->m_LogicData->targetPath : std::string();
}

void MakeUpLayer::openGridFor(Tool* tool, const std::string& category) {
    // The tool is recorded before the grid appears, since itemClick ignores taps as long as
    // m_GridTool is null.
    m_GridTool = tool;
    changeGridData(category);
    showGrid();
}

// Beginning to use the tool that already owns the grid changes nothing: the icons are not filled
// in again, and the grid is not toggled as it is by toolClick.
void MakeUpLayer::toolBegin(Tool* tool) {
    if (!tool)
        return;
    const std::string category = categoryOf(tool);
    if (category.empty())
        hideGrid();
    else if (tool != m_GridTool)
        openGridFor(tool, category);
}

void MakeUpLayer::toolClick(Tool* tool) {
    if (!tool)
        return;
    const std::string category = categoryOf(tool);
    if (category.empty()) {
        hideGrid();
    } else if (tool == m_GridTool) {
        hideGrid();
        // Without this reset, a third tap on the same tool would hide the grid again instead of
        // opening it.
        m_GridTool = nullptr;
    } else {
        openGridFor(tool, category);
    }
}

void MakeUpLayer::pageChange(int) {
    // Clearing the pointer makes itemClick ignore grid taps until a tool of the new page is picked
    // up.
    m_GridTool = nullptr;
    hideGrid();
}

void MakeUpLayer::itemClick(int, MenuItem*, int index) {
    if (!m_GridTool)
        return;
    const std::string category = categoryOf(m_GridTool);
    const int number = index + 1;
    if (auto* makeUp = dynamic_cast<Logic_MakeUp*>(m_GridTool->m_Logic)) {
        // The number is stored even while the tool's action is locked; the lock only holds back
        // the effect below.
        makeUp->updateIndex(number);
        if (!m_GridTool->isActionLock()) {
            ToolManager* manager = ToolManager::getInstance();
            manager->executeEffect(m_GridTool, m_GridTool->m_ClickEffectIndex,
                                   manager->m_ClickEffects, true);
        }
    } else {
        // Tools with any other logic, or with none, come here, because the cast of a null pointer
        // is null as well.
        changeClothes(category, number);
    }
    if (m_IconAdapter)
        m_IconAdapter->setChoose(number);
}

std::string MakeUpLayer::getMakeUpRootPath() {
    return "content/makeup";
}

std::string MakeUpLayer::getIconPath(const std::string& category) {
    return format("%s/%s/icon", getMakeUpRootPath().c_str(), category.c_str());
}

bool MakeUpLayer::isIconLoaded(const std::string& category) {
    // A category whose folder yielded no icons counts as loaded too, since its empty list is
    // stored, so the folder is not searched again.
    return m_IconCache.count(category) > 0;
}

RefVector<Sprite> MakeUpLayer::getIconDataInMap(const std::string& category) {
    const auto found = m_IconCache.find(category);
    return found == m_IconCache.end() ? RefVector<Sprite>() : found->second;
}

RefVector<Sprite> MakeUpLayer::getIconData(const std::string& category) {
    if (isIconLoaded(category))
        return getIconDataInMap(category);
    return loadIconData(category);
}

RefVector<Sprite> MakeUpLayer::loadIconData(const std::string& category) {
    const RefVector<Sprite> icons = loadIcons(getIconPath(category));
    // The entry is overwritten, so a direct call reads the folder again and refreshes the cache,
    // while getIconData skips this step for a known category.
    m_IconCache[category] = icons;
    return icons;
}

void MakeUpLayer::changeGridData(const std::string& category) {
    showIcons(m_IconGrid, m_IconAdapter.get(), getIconData(category), category);
}

void MakeUpLayer::changeBoneSkin(const std::string& boneName, const std::string& picture) {
    if (!m_Model) {
        logDebug("模特未初始化...");
        return;
    }
    Bone* bone = m_Model->getBone(boneName);
    if (!bone)
        return;
    bone->changeDisplayWithIndex(0, true);
    if (Sprite* replacement = Sprite::create(picture))
        wearPicture(bone, replacement);
}

bool MakeUpLayer::changeClothes(const std::string& category, int index) {
    if (!m_Model) {
        logDebug("没有初始化MakeUp界面的模特...");
        return false;
    }
    const std::string root = getMakeUpRootPath();
    bool firstBoneFound = false;
    // Bones are tried in ascending order until a number is missing; a gap in the numbering hides
    // the bones behind it from this loop.
    for (int part = 1;; ++part) {
        Bone* bone = m_Model->getBone(format("%s_%d", category.c_str(), part));
        if (!bone)
            break;
        firstBoneFound = true;
        Sprite* picture = loadItemPicture(root, category, index, part);
        if (picture)
            wearPicture(bone, picture);
        else if (part == 1)
            bone->changeDisplayWithIndex(-1, true);
    }
    dropUnusedTextures();
    // The answer tells whether the model has a bone for the category, not whether a picture was
    // found for it.
    return firstBoneFound;
}

void MakeUpLayer::setMakeUpSizeAndScale(const Size& size, float scale) {
    m_MakeUpSize = size;
    m_MakeUpScale = scale;
}

// Every display is drawn in the armature's space moved by (width / 2 + x, y) and scaled about
// the armature's origin, so the bones keep their places relative to one another. Moving and
// scaling each display node instead would leave painting canvases unmoved: they place
// themselves from their bone alone.
RenderTexture* MakeUpLayer::drawSaveBones(float x, float y, float scale) {
    const int width = static_cast<int>(m_MakeUpSize.width);
    const int height = static_cast<int>(m_MakeUpSize.height);
    RenderTexture* canvas = RenderTexture::create(width, height);
    if (!canvas)
        return nullptr;
    Renderer* renderer = Director::getInstance()->getRenderer();
    // Scaling applies first, so the offset itself is not scaled. With width 512, x = 10, y = 20
    // and scale 0.5, the armature point (100, 40) lands at (256 + 10 + 50, 20 + 20) = (316, 40).
    const Mat4 placement =
        Mat4::translation(m_MakeUpSize.width / 2 + x, y) * Mat4::scale(scale, scale);
    canvas->beginWithClear(0, 0, 0, 0);
    for (const std::string& name : m_SaveBoneNames) {
        // A missing model, bone or display is skipped, so the result can be a fully transparent
        // canvas, not null.
        Bone* bone = m_Model ? m_Model->getBone(name) : nullptr;
        if (Node* display = bone ? bone->getDisplayRenderNode() : nullptr)
            display->visit(renderer, placement);
    }
    canvas->end();
    // The drawing is carried out at once, so the callers can work on a finished texture, for
    // example to build mipmaps from it.
    renderer->render();
    return canvas;
}

Sprite* MakeUpLayer::saveMakeUpSprite(float x, float y) {
    // The size is cut to whole numbers exactly as in drawSaveBones, so the test judges the size
    // the canvas gets: 512.7 counts as 512.
    if (!isPowerOfTwo(static_cast<int>(m_MakeUpSize.width)) ||
        !isPowerOfTwo(static_cast<int>(m_MakeUpSize.height)))
        reportAssert("Mipmap texture only works in POT textures", __FILE__, __func__, __LINE__);
    // The scale is fixed at 1 here; m_MakeUpScale affects only saveMakeUpImg.
    RenderTexture* canvas = drawSaveBones(x, y, 1.f);
    if (!canvas)
        return nullptr;
    Texture2D* texture = canvas->getTexture();
    // The mipmap chain is only built for power-of-two sizes; the filters then stay linear.
    if (texture->generateMipmap())
        texture->setTexParameters(
            {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
    return canvasSprite(texture);
}

RenderTexture* MakeUpLayer::saveMakeUpImg(float x, float y) {
    logDebug("path = %s", FileUtils::getInstance()->getWritablePath().c_str());
    // No file is written in this method: the caller receives the canvas and decides what becomes
    // of it.
    RenderTexture* canvas = drawSaveBones(x, y, m_MakeUpScale);
    if (canvas)
        canvas->getTexture()->setAntiAliasTexParameters();
    return canvas;
}

Sprite* MakeUpLayer::getMakeUpSprite(const std::string& boneName) {
    if (!m_Model) {
        logDebug("makeup model 未初始化...");
        return Sprite::create();
    }
    Bone* bone = m_Model->getBone(boneName);
    auto* painting =
        bone ? dynamic_cast<ScribbleArmatureNode*>(bone->getDisplayRenderNode()) : nullptr;
    RenderTexture* canvas = painting ? painting->getCanvas() : nullptr;
    // The sprite uses the painting's own texture, not a copy, so later strokes on that canvas show
    // in it as well.
    Sprite* sprite = canvas ? canvasSprite(canvas->getTexture()) : nullptr;
    return sprite ? sprite : Sprite::create();
}
