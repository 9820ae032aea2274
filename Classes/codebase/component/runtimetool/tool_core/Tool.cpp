/*
 * Builds a tool from three stacked sprites and turns finger positions into the world points its
 * logic object receives. Hit tests run against the visible pictures, while drags move the use
 * picture alone, whose anchor is the drag point. The touch, the logic and the logic data are
 * retained members, released in the destructor. The sprites exist only once initTool has run, so
 * the methods that move or test pictures need a tool that came successfully out of create.
 */
#include "codebase/component/runtimetool/tool_core/Tool.h"

#include "codebase/component/runtimetool/tool_core/ToolBean.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_effect/OperateLogic.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"

using eng::Vec2;

namespace {
constexpr int kNormalZ = 10;
constexpr int kSelectZ = 20;
constexpr int kUseZ = 30;
constexpr float kUseGlideSeconds = 0.3f;
// The tag of the use picture's glide action.
constexpr int kUseGlideTag = 1;
}  // namespace

Tool* Tool::create(const std::string& normal, const std::string& select, const std::string& use) {
    Tool* tool = new Tool();
    // The && keeps initTool from running when the node's own init fails.
    return eng::autoreleaseIfInitialised(tool, tool->init() && tool->initTool(normal, select, use));
}

Tool::~Tool() {
    eng::safeRelease(m_Logic);
    eng::safeRelease(m_LogicData);
    eng::safeRelease(m_Touch);
}

bool Tool::initTool(const std::string& normal, const std::string& select, const std::string& use) {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_ResponsePoint = getAnchorPoint();

    m_NormalImg = eng::Sprite::create();
    m_SelectImg = eng::Sprite::create();
    m_UseImg = eng::Sprite::create();
    if (normal.empty()) {
        eng::logDebug("normal image shold not be nullptr!");
        return false;
    }
    m_NormalImg->setTexture(normal);
    // The tool takes the size of the normal picture, and the centre computed below depends on it,
    // so the texture has to be set first.
    setContentSize(m_NormalImg->getContentSize());
    if (!select.empty())
        m_SelectImg->setTexture(select);
    if (!use.empty())
        m_UseImg->setTexture(use);
    // With the drag point as anchor, setting the sprite's position puts that point, rather than
    // its middle, at the given place.
    m_UseImg->setAnchorPoint(m_DragPoint);

    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    m_NormalImg->setPosition(centre);
    m_SelectImg->setPosition(centre);
    m_UseImg->setPosition(centre);
    addChild(m_NormalImg, kNormalZ);
    addChild(m_SelectImg, kSelectZ);
    addChild(m_UseImg, kUseZ);
    m_SelectImg->setVisible(false);
    m_UseImg->setVisible(false);
    return true;
}

void Tool::setDragPoint(const Vec2& point) {
    m_DragPoint = point;
    m_UseImg->setAnchorPoint(point);
}

void Tool::setResponsePoint(const Vec2& point) {
    m_ResponsePoint = point;
}

void Tool::setActionPoint(const Vec2& point) {
    m_ActionPoint = point;
}

void Tool::setLogicData(ToolBean* data) {
    // Data and logic may arrive in either order: this method passes the data on when a logic
    // exists, and refreshLogic does so when data is already held.
    eng::assignRetained(m_LogicData, data);
    if (m_Logic)
        m_Logic->setData(m_LogicData);
}

void Tool::refreshLogic(int index) {
    OperateLogic* logic = ToolManager::getInstance()->getLogic(index);
    if (!logic)
        return;
    eng::assignRetained(m_Logic, logic);
    // The new logic learns its tool and parent node before it is given any data.
    m_Logic->setToolAndNode(this, ToolManager::getInstance()->getParent());
    if (m_LogicData)
        m_Logic->setData(m_LogicData);
}

void Tool::stopToolAction() {
    stopAllActions();
    m_NormalImg->stopAllActions();
    m_SelectImg->stopAllActions();
    m_UseImg->stopAllActions();
}

void Tool::saveOriginPos() {
    m_OriginNormal = m_NormalImg->getPosition();
    m_OriginSelect = m_SelectImg->getPosition();
    m_OriginUse = m_UseImg->getPosition();
}

void Tool::moveUseToTouchPos(bool animated) {
    if (!m_Touch)
        return;
    // The use picture is a child of the tool, so the touch's world location is converted to the
    // tool's space before it can serve as a position.
    const Vec2 target = convertToNodeSpace(m_Touch->getLocation());
    if (animated)
        glideUseTo(target, kUseGlideSeconds);
    else
        m_UseImg->setPosition(target);
}

void Tool::glideUseTo(const Vec2& target, float duration) {
    eng::Action* glide = eng::MoveTo::create(duration, target);
    glide->setTag(kUseGlideTag);
    m_UseImg->runAction(glide);
}

bool Tool::toolTouchBegin(eng::Touch* touch, eng::Event*) {
    if (m_ActionLock || !isVisibleWithAncestors())
        return false;
    const bool hit = isTouchTool(touch);
    // A miss forgets the stored touch. A hit does not store the new one here; that is left to the
    // move and end handlers or to a direct setTouch call. A refusal above leaves the stored touch
    // as it was.
    if (!hit)
        setTouch(nullptr);
    return hit;
}

void Tool::toolTouchMove(eng::Touch* touch, eng::Event*) {
    // A glide still under way would pull the picture back from the finger every frame.
    while (m_UseImg->getActionByTag(kUseGlideTag))
        m_UseImg->stopActionByTag(kUseGlideTag);
    setTouch(touch);
    placeUseAtWorld(touch->getLocation());
}

void Tool::toolTouchEnd(eng::Touch* touch, eng::Event*) {
    setTouch(touch);
}

bool Tool::isTouchTool(eng::Touch* touch) {
    const Vec2 point = touch->getLocation();
    if (m_NormalImg->isVisible() && isInNode(m_NormalImg, point))
        return true;
    if (m_SelectImg->isVisible() && isInNode(m_SelectImg, point))
        return true;
    // While the tool is active its use picture is left out, so only the normal and select pictures
    // can then be hit.
    return m_UseImg->isVisible() && !ToolManager::getInstance()->isActive(this) &&
           isInNode(m_UseImg, point);
}

bool Tool::isInNode(eng::Node* node, const Vec2& point) {
    // A picture without a texture has no area; the border rule must not let it catch a touch
    // that lands exactly where it stands.
    const eng::Size& size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return false;
    // Only the origin is transformed; the size is taken as it is. A 100 x 50 picture whose origin
    // lies at world (200, 300) is tested as x 200 to 300 and y 300 to 350, even when it is drawn
    // scaled.
    const eng::Rect area(node->convertToWorldSpace(Vec2()), size);
    return area.containsPoint(point);
}

void Tool::executeLogicDown() {
    if (m_Logic)
        m_Logic->touchDown(useWorldPoint(m_ResponsePoint));
}

void Tool::executeLogicMove(eng::Touch* touch) {
    // The picture is put back at the previous location to measure the start, then moved to the
    // current one for the end. For an unscaled, unrotated 40 x 60 picture with drag point (0.5,
    // 0.5) and response point (0.5, 1), a touch going from (100, 200) to (110, 200) gives (100,
    // 230) to (110, 230). The picture moves even without a logic.
    placeUseAtWorld(touch->getPreviousLocation());
    const Vec2 from = useWorldPoint(m_ResponsePoint);
    placeUseAtWorld(touch->getLocation());
    const Vec2 to = useWorldPoint(m_ResponsePoint);
    if (m_Logic)
        m_Logic->touchMove(from, to);
}

void Tool::executeLogicUp() {
    if (m_Logic)
        m_Logic->touchEnd(useWorldPoint(m_ResponsePoint));
}

void Tool::executeLogicClick() {
    if (m_Logic)
        m_Logic->touchClick(useWorldPoint(m_ResponsePoint));
}

Vec2 Tool::getActionPos() const {
    return useWorldPoint(m_ActionPoint);
}

void Tool::setTouch(eng::Touch* touch) {
    eng::assignRetained(m_Touch, touch);
}

void Tool::placeUseAtWorld(const Vec2& worldPoint) {
    m_UseImg->setPosition(convertToNodeSpace(worldPoint));
}

Vec2 Tool::useWorldPoint(const Vec2& normalised) const {
    const eng::Size& size = m_UseImg->getContentSize();
    // The normalised point is scaled to local units first: (0.5, 0.5) of an 80 x 40 picture is
    // local (40, 20). The sprite's transform then carries it to world space.
    return m_UseImg->convertToWorldSpace(
        Vec2(normalised.x * size.width, normalised.y * size.height));
}
