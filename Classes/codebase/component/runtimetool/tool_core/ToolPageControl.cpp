/*
 * Shows tools on pages side by side and decides whether a touch on the shelf drags a tool or
 * swipes the pages. maskTouchBegin offers the touch to ToolManager; if a tool takes it,
 * maskTouchMove waits for some travel and then leaves the tool in use or drops it and moves the
 * pages. The release snaps to a page through startAutoScroll, which update carries out frame by
 * frame. Changes to pages or dots only set m_LayoutDirty, and doLayout places everything before
 * the next draw or scroll. m_CurPageIndex counts from 0, while setPage, getTool and the page
 * callbacks count from 1.
 */
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"

#include <algorithm>
#include <cmath>

#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

using namespace eng;

namespace {

const char* const kScrollDoneKey = "tool_page_scroll_done";

}  // namespace

ToolPageControl* ToolPageControl::create(float height) {
    auto* shelf = new ToolPageControl();
    return autoreleaseIfInitialised(shelf, shelf->initWithHeight(height));
}

ToolPageControl::~ToolPageControl() = default;

bool ToolPageControl::initWithHeight(float height) {
    const Size visible = Director::getInstance()->getVisibleSize();
    // The colour has zero alpha, so the layer itself is invisible and only its pages and dots
    // show.
    if (!initWithColor({255, 255, 0, 0}, visible.width, height))
        return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});

    // End and cancel share one handler, so an interrupted swipe also snaps to a page.
    auto* listener = createTouchListener(
        this, true, &ToolPageControl::maskTouchBegin, &ToolPageControl::maskTouchMove,
        &ToolPageControl::maskTouchEnd, &ToolPageControl::maskTouchEnd);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Read only when a tool is added to a page, so set it before adding tools; those already placed
// keep their height until their page gets another one.
void ToolPageControl::setMarginBottom(float y) {
    m_MarginBottom = y;
}

// ---------------------------------------------------------------------------------------------
// Pages and tools

void ToolPageControl::addTool(Tool* tool, int pageIndex) {
    // pageIndex counts from 0. An index past the last page makes just one new page: with two
    // pages, index 5 puts the tool on a third. A negative index means the first page.
    if (m_Pages.empty() || pageIndex >= getPageCount()) {
        addTool(tool);
        return;
    }
    addToolToPage(tool, m_Pages.at(static_cast<size_t>(std::max(pageIndex, 0))));
}

void ToolPageControl::addTool(Tool* tool) {
    addToolToPage(tool, createPage());
}

void ToolPageControl::addToolToPage(Tool* tool, Layer* page) {
    const int pageIndex = m_Pages.indexOf(page);
    if (!tool || pageIndex < 0) {
        logWarn("ToolPageControl::addToolToPage: no tool or not a page of this shelf");
        return;
    }
    page->addChild(tool);
    m_AllTools.pushBack(tool);
    m_PageTools[static_cast<size_t>(pageIndex)].pushBack(tool);

    // Each child centred in its own n-th of the page's width, bottoms on the margin.
    const auto& children = page->getChildren();
    // All children are placed again with each added tool. On a page 900 wide, one tool stands at
    // 450; with three they stand at 150, 450 and 750.
    const float width = page->getContentSize().width;
    const float count = static_cast<float>(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        Node* child = children.at(i);
        child->setIgnoreAnchorPointForPosition(false);
        child->setAnchorPoint({0.5f, 0.f});
        child->setPosition((2.f * static_cast<float>(i) + 1.f) * width / (2.f * count),
                           m_MarginBottom);
    }
    if (getPageCount() > 1)
        m_MultiPage = true;
    m_LayoutDirty = true;
}

// m_Pages and m_PageTools run in parallel, so they must grow together: addToolToPage uses a page's
// position in the first as its index into the second.
Layer* ToolPageControl::createPage() {
    Layer* page = Layer::create();
    page->setContentSize(getContentSize());
    addChild(page, 0);
    m_Pages.pushBack(page);
    m_PageTools.emplace_back();
    addDot();
    m_LayoutDirty = true;
    return page;
}

// Page and index both count from 1; anything outside gives null.
Tool* ToolPageControl::getTool(int page, int index) const {
    if (page < 1 || page > getPageCount())
        return nullptr;
    const RefVector<Tool>& tools = m_PageTools[static_cast<size_t>(page - 1)];
    if (index < 1 || index > static_cast<int>(tools.size()))
        return nullptr;
    return tools.at(static_cast<size_t>(index - 1));
}

// ---------------------------------------------------------------------------------------------
// Layout

void ToolPageControl::setPage(int page) {
    m_CurPageIndex = page - 1;
    m_AutoScrolling = false;
    m_LayoutDirty = true;
}

void ToolPageControl::doLayout() {
    m_CurPageIndex = std::clamp(m_CurPageIndex, 0, std::max(getPageCount() - 1, 0));
    layoutPages();
    m_FirstPage = m_Pages.front();
    m_LastPage = m_Pages.back();
    if (m_IndicatorEnabled)
        updateIndicate();
    m_LayoutDirty = false;
}

void ToolPageControl::layoutPages() {
    const Size size = getContentSize();
    for (size_t i = 0; i < m_Pages.size(); ++i) {
        Layer* page = m_Pages.at(i);
        page->setContentSize(size);
        // The current page lands at 0 and its neighbours a width to each side: at width 1000 with
        // index 1, three pages stand at -1000, 0 and 1000.
        page->setPosition(static_cast<float>(static_cast<int>(i) - m_CurPageIndex) * size.width,
                          0.f);
    }
}

void ToolPageControl::visit(Renderer* renderer, const Mat4& parentTransform) {
    // Laying out here lets many changes between two frames share one pass.
    if (isVisible() && m_LayoutDirty)
        doLayout();
    LayerColor::visit(renderer, parentTransform);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

float ToolPageControl::pageLeftEdge(const Layer* page) const {
    return page->getBoundingBox().minX();
}

// Moves the pages by dx, cut short at the end of the row, and returns false when it was cut.
// Nothing moves before the first doLayout has set the end pages. The edge to check follows
// m_TouchDirection, the finger's last direction, even when update is the caller.
bool ToolPageControl::scrollPages(float dx) {
    if (m_Pages.empty() || !m_FirstPage || !m_LastPage)
        return false;
    float move = dx;
    bool free = true;
    if (m_TouchDirection == 0) {
        const float rightEdge = pageLeftEdge(m_LastPage) + m_LastPage->getContentSize().width;
        // If m_RightLimit were 900 and the last page's right edge stood at 910, a dx of -25 would
        // be cut to -10.
        if (rightEdge + dx <= m_RightLimit) {
            move = m_RightLimit - rightEdge;
            free = false;
        }
    } else {
        const float leftEdge = pageLeftEdge(m_FirstPage);
        if (leftEdge + dx >= m_LeftLimit) {
            move = m_LeftLimit - leftEdge;
            free = false;
        }
    }
    for (Layer* page : m_Pages)
        page->setPositionX(page->getPositionX() + move);
    return free;
}

void ToolPageControl::handleMoveLogic(Touch* touch) {
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    // 0 is leftward and 1 rightward. A purely vertical move has dx 0 and keeps the earlier
    // direction.
    if (dx < 0)
        m_TouchDirection = 0;
    else if (dx > 0)
        m_TouchDirection = 1;
    scrollPages(dx);
}

void ToolPageControl::handleReleaseLogic(Touch*, bool mayTurn) {
    if (m_Pages.empty())
        return;
    // Has to come before the page is looked up, as only doLayout brings m_CurPageIndex into range.
    if (m_LayoutDirty)
        doLayout();
    const float x = pageLeftEdge(m_Pages.at(static_cast<size_t>(m_CurPageIndex)));
    const float width = getContentSize().width;
    // A tenth of the width is enough to turn. At width 1000 a page dragged to -120 gives way to
    // the next, while one at -60 slides back. On the first or last page an outward swipe also
    // slides back, without a notice.
    if (mayTurn && x <= -width / 10) {
        if (m_CurPageIndex + 1 < getPageCount())
            scrollToPage(m_CurPageIndex + 1, true);
        else
            scrollToPage(m_CurPageIndex, false);
    } else if (mayTurn && x >= width / 10) {
        if (m_CurPageIndex > 0)
            scrollToPage(m_CurPageIndex - 1, true);
        else
            scrollToPage(m_CurPageIndex, false);
    } else {
        scrollToPage(m_CurPageIndex, false);
    }
}

// This overload takes an index from 0, the timed one a page from 1. The page change is reported as
// the scroll starts, not when it arrives.
void ToolPageControl::scrollToPage(int index, bool notify) {
    if (index < 0 || index >= getPageCount())
        return;
    if (m_LayoutDirty)
        doLayout();
    m_CurPageIndex = index;
    startAutoScroll(-pageLeftEdge(m_Pages.at(static_cast<size_t>(index))), kSnapDuration);
    if (notify && m_PageChangeCall)
        m_PageChangeCall(index + 1);
}

void ToolPageControl::scrollToPage(int page, float duration, std::function<void(int)> callback) {
    if (page < 1 || page > getPageCount() || duration < 0) {
        logWarn("ToolPageControl::scrollToPage: page %d or duration %.2f out of range", page,
                duration);
        return;
    }
    // startAutoScroll divides by the duration, so zero is handled here as a jump. The callback
    // then runs at once, while the pages move at the next layout.
    if (duration == 0) {
        setPage(page);
        if (callback)
            callback(page);
        return;
    }
    if (m_LayoutDirty)
        doLayout();
    m_CurPageIndex = page - 1;
    startAutoScroll(-pageLeftEdge(m_Pages.at(static_cast<size_t>(page - 1))), duration);
    // Drops the callback of an earlier timed scroll, even when this one has none. m_PageChangeCall
    // is not called on this path.
    unschedule(kScrollDoneKey);
    if (callback)
        scheduleOnce([callback, page](float) { callback(page); }, duration, kScrollDoneKey);
}

// The duration must be above zero. A distance of -300 over 0.5 s gives speed 600 and direction 0;
// a distance of 0 simply finishes on the next update.
void ToolPageControl::startAutoScroll(float distance, float duration) {
    m_ScrollRemaining = distance;
    m_ScrollSpeed = std::fabs(distance) / duration;
    m_ScrollDirection = distance > 0 ? 1 : 0;
    m_AutoScrolling = true;
}

void ToolPageControl::onEnter() {
    LayerColor::onEnter();
    scheduleUpdate();
}

void ToolPageControl::update(float dt) {
    if (!m_AutoScrolling)
        return;
    const float step = m_ScrollSpeed * dt;
    // Less than a thousandth of a point left counts as arrived, so that frame times adding up
    // to the duration end the animation on that frame despite rounding.
    const float kArrived = 1e-3f;
    // The remaining distance keeps its sign. With -300 left at speed 600, a frame of 0.1 s moves
    // the pages by -60 and leaves -240.
    const bool more = m_ScrollDirection == 0 ? m_ScrollRemaining + step < -kArrived
                                             : m_ScrollRemaining - step > kArrived;
    if (more) {
        const float move = m_ScrollDirection == 0 ? -step : step;
        m_ScrollRemaining -= move;
        scrollPages(move);
        return;
    }
    // The last step covers what is left; the pages then stand exactly on their places, so
    // rounding does not build up over many swipes.
    scrollPages(m_ScrollRemaining);
    layoutPages();
    m_ScrollRemaining = 0;
    m_AutoScrolling = false;
    // The dot changes on arrival, later than the page change notice.
    setSelected(m_CurPageIndex);
}

// ---------------------------------------------------------------------------------------------
// Touches

bool ToolPageControl::maskTouchBegin(Touch* touch, Event* event) {
    if (m_TouchLocked || !isVisibleWithAncestors())
        return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size size = getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(local))
        return false;
    m_ToolDragging = false;
    m_VerticalTravel = 0;
    m_TouchTravel = 0;
    // The touch is kept even when no tool takes it, so that a finger on an empty spot can swipe
    // the pages.
    m_ToolTaken = ToolManager::getInstance()->toolTouchBegin(touch, event);
    return true;
}

void ToolPageControl::maskTouchMove(Touch* touch, Event* event) {
    ToolManager* manager = ToolManager::getInstance();
    if (!m_ToolTaken) {
        if (m_MultiPage)
            handleMoveLogic(touch);
        return;
    }
    if (m_TouchTravel <= kDecideTravel) {
        m_TouchTravel += touch->getDelta().length();
        if (m_TouchTravel <= kDecideTravel) {
            manager->toolTouchMove(touch, event);
            return;
        }
        // This move decides: pull the tool out, or drop it and swipe the pages.
        m_ToolDragging = manager->m_UsingStarted || canDragTool(touch->getDelta());
        if (m_ToolDragging)
            manager->toolTouchMove(touch, event);
        else
            manager->toolExitUse();
        // Needed in both cases. After toolExitUse the manager still holds the tool, so a timer
        // left running would start its use in the middle of the swipe.
        manager->stopExecuteMoveEffect();
        return;
    }
    // During a swipe the manager ignores this call, because toolExitUse has cleared m_InUse.
    manager->toolTouchMove(touch, event);
    if (!m_MultiPage || m_ToolDragging)
        return;
    handleMoveLogic(touch);
    // A signed sum: 30 up and then 10 down leaves 20, so the finger must rise on balance.
    m_VerticalTravel += touch->getDelta().y;
    if (m_VerticalTravel >= kPickUpTravel) {
        // The finger rose far enough while swiping: the same tool follows it again.
        m_ToolDragging = true;
        manager->toolEnterUse();
        // Passing false brings the current page back into place without turning, however far the
        // swipe had gone.
        handleReleaseLogic(touch, false);
    }
}

void ToolPageControl::maskTouchEnd(Touch* touch, Event* event) {
    if (!m_ToolTaken) {
        handleReleaseLogic(touch, true);
        return;
    }
    ToolManager::getInstance()->toolTouchEnd(touch, event);
    m_ToolTaken = false;
    // After a drag the pages stay as they are; only a swipe or a click settles them here.
    if (!m_ToolDragging)
        handleReleaseLogic(touch, true);
}

// With a single page there is nothing to swipe, so every direction pulls the tool out. Otherwise a
// move of (3, 4) drags, while (4, 3) and the exact diagonal (4, 4) swipe.
bool ToolPageControl::canDragTool(const Vec2& delta) const {
    if (getPageCount() <= 1)
        return true;
    // Steeper than 45 degrees from the horizontal, compared without rounding of the angle.
    return delta.x == 0 || std::fabs(delta.y) > std::fabs(delta.x);
}

// ---------------------------------------------------------------------------------------------
// Page dots

void ToolPageControl::setIndicate(const std::string& normalImg, const std::string& selectedImg) {
    // Loaded first to learn the dot size, and before the old dots are removed, so a picture that
    // fails to load leaves the existing row untouched.
    Sprite* probe = Sprite::create(normalImg);
    if (!probe) {
        logDebug("not found img:%s", normalImg.c_str());
        return;
    }
    // Calling again replaces the dots rather than adding a second row.
    for (Sprite* dot : m_Dots)
        dot->removeFromParent();
    m_Dots.clear();
    m_DotNormalImg = normalImg;
    m_DotSelectedImg = selectedImg;
    m_DotWidth = probe->getContentSize().width;
    m_DotHeight = probe->getContentSize().height;
    m_IndicatorEnabled = true;
    // Covers the pages that exist now; createPage adds the dot for each later one.
    for (int i = 0; i < getPageCount(); ++i)
        addDot();
}

void ToolPageControl::addDot() {
    if (!m_IndicatorEnabled)
        return;
    Sprite* dot = Sprite::create(m_DotNormalImg);
    if (!dot) {
        logDebug("not found img:%s", m_DotNormalImg.c_str());
        return;
    }
    Sprite* selected = Sprite::create(m_DotSelectedImg);
    if (!selected) {
        logDebug("not found img:%s", m_DotSelectedImg.c_str());
        // An empty sprite keeps the dot in the row when the selected picture is missing; the page
        // is then just not marked.
        selected = Sprite::create();
    }
    selected->setPosition(m_DotWidth / 2, m_DotHeight / 2);
    dot->addChild(selected, 0, kDotSelectedTag);
    addChild(dot, 100);
    m_Dots.pushBack(dot);
    m_LayoutDirty = true;
}

void ToolPageControl::updateIndicate() {
    const size_t count = m_Dots.size();
    if (count == 0)
        return;
    const float n = static_cast<float>(count);
    const float rowWidth = n * m_DotWidth + kDotSpacing * (n - 1);
    // Centre of the first dot in a centred row. Three dots 20 wide on a shelf 1000 wide, were
    // kDotSpacing 10, make a row of 80 with centres at 470, 500 and 530.
    const float firstX = (getContentSize().width - rowWidth) / 2 + m_DotWidth / 2;
    for (size_t i = 0; i < count; ++i)
        m_Dots.at(i)->setPosition(firstX + static_cast<float>(i) * (m_DotWidth + kDotSpacing),
                                  m_DotHeight / 2);
    setSelected(m_CurPageIndex);
}

// An index that matches no dot hides every mark.
void ToolPageControl::setSelected(int index) {
    for (size_t i = 0; i < m_Dots.size(); ++i) {
        Node* selected = m_Dots.at(i)->getChildByTag(kDotSelectedTag);
        if (selected)
            selected->setVisible(static_cast<int>(i) == index);
    }
}
