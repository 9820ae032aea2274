/*
 * Builds the icon menu from the adapter's items, places it inside a scroll view and steers both by
 * hand from one touch listener. A layout sets the content size, the minimum offset and the step.
 * The touch and step code then works on the offset along the scrolling axis, which for a
 * scrollable list runs from a negative minimum up to 0. TouchBegan records the start, TouchMoved
 * scrolls, and TouchEnded either fires the pressed item or snaps the list. Snaps and step moves
 * share m_IsLocked, which is set before the animation and cleared by unlock, and which holds off
 * touches meanwhile.
 */
#include "framework/widgets/KDGridView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "framework/widgets/KDAdapter.h"

using namespace eng;

namespace {

// The index of an item, kept on the item as its decimal text.
class ItemIndexText : public Ref {
public:
    bool init(int index) {
        std::snprintf(m_Text, sizeof m_Text, "%d", index);
        return true;
    }
    int index() const { return std::atoi(m_Text); }

private:
    // Room for the longest 32-bit number, "-2147483648", with its closing zero.
    char m_Text[16];
};

}  // namespace

KDGridView* KDGridView::create(const Size& size) {
    auto* grid = new KDGridView();
    return autoreleaseIfInitialised(grid, grid->initWithSize(size));
}

bool KDGridView::initWithSize(const Size& size) {
    if (!Layer::init())
        return false;
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);

    m_Container = Layer::create();
    m_Container->setContentSize(size);
    m_Menu = Menu::create();
    // The menu and the scroll view take no touches themselves. The grid's listener passes each
    // touch on, so that one place decides between a tap and a drag.
    m_Menu->setTouchEnabled(false);
    m_Menu->setPosition(0.f, 0.f);
    m_Container->addChild(m_Menu);

    m_ScrollView = ScrollView::create(size, m_Container);
    m_ScrollView->setTouchEnabled(false);
    m_ScrollView->setDelegate(this);
    m_ScrollView->setDirection(Direction::VERTICAL);
    m_ScrollView->setPosition(0.f, 0.f);
    addChild(m_ScrollView, 1);

    // Lies above the list and gives the listener its place in the scene graph; its rectangle is
    // the area TouchBegan accepts.
    m_TouchLayer = Layer::create();
    m_TouchLayer->setContentSize(size);
    m_TouchLayer->setPosition(0.f, 0.f);
    addChild(m_TouchLayer, 2);

    auto* listener =
        createTouchListener(this, true, &KDGridView::TouchBegan, &KDGridView::TouchMoved,
                            &KDGridView::TouchEnded, &KDGridView::TouchCancelled);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_TouchLayer);
    return true;
}

KDGridView::~KDGridView() {
    // The scroll view may outlive the grid when someone else holds it.
    if (m_ScrollView)
        m_ScrollView->setDelegate(nullptr);
    safeRelease(m_Adapter);
    safeRelease(m_ActiveTouch);
}

// ---------------------------------------------------------------------------------------------
// Settings

void KDGridView::setAdapter(KDAdapter* adapter) {
    if (!adapter)
        return;
    assignRetained(m_Adapter, adapter);
    layoutView();
}

void KDGridView::refresh() {
    layoutView();
}

void KDGridView::setDirection(Direction direction) {
    m_ScrollView->setDirection(direction);
}

KDGridView::Direction KDGridView::getDirection() const {
    return m_ScrollView->getDirection();
}

void KDGridView::setScrollCallback(KDGridViewScrollCallback* callback) {
    // A callback can be replaced but not removed, and the grid does not own it, so it must outlive
    // the grid.
    if (callback)
        m_ScrollCallback = callback;
}

void KDGridView::setAdjustStep(float step) {
    // A negative step only switches to automatic; the old step stays in use until the next layout
    // computes one.
    m_AutoStep = step < 0.f;
    if (!m_AutoStep)
        m_AdjustStep = step;
}

void KDGridView::setBackground(Node* node) {
    if (!node)
        return;
    node->setAnchorPoint({0.5f, 0.5f});
    node->setIgnoreAnchorPointForPosition(false);
    node->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(node, -1);
}

// ---------------------------------------------------------------------------------------------
// Layout

int KDGridView::calculateRow(int index) const {
    // With 3 rows in a horizontal grid, index 7 falls in row 1 of column 2; with 3 columns in a
    // vertical one, in row 2 and column 1. The lower bound of 1 avoids a division by zero while
    // the counts are unset.
    return isHorizontal() ? index % std::max(1, m_Rows) : index / std::max(1, m_Columns);
}

int KDGridView::calculateColumn(int index) const {
    return isHorizontal() ? index / std::max(1, m_Rows) : index % std::max(1, m_Columns);
}

void KDGridView::layoutView() {
    // The old items go first, so an adapter that has become empty leaves an empty grid.
    m_Menu->removeAllChildrenWithCleanup(true);
    if (!m_Container || !m_Adapter)
        return;
    const int count = m_Adapter->getCount();
    if (count <= 0)
        return;
    const int lines = isHorizontal() ? m_Rows : m_Columns;
    // The count is a divisor in the layout below and starts at 0, so an unset one has to stop
    // here.
    if (lines < 1) {
        logWarn("KDGridView: %s must be at least 1 before items are laid out",
                isHorizontal() ? "m_Rows" : "m_Columns");
        return;
    }
    const float itemWidth = m_Adapter->getItemWidth();
    const float itemHeight = m_Adapter->getItemHeight();
    if (isHorizontal())
        layoutHorizontally(count, itemWidth, itemHeight);
    else
        layoutVertically(count, itemWidth, itemHeight);
    placeItems(count);
    reportStopped();
}

void KDGridView::layoutVertically(int count, float, float itemHeight) {
    // Rounds up so that a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (count + m_Columns - 1) / m_Columns;
    const float contentHeight =
        m_MarginTop + rows * itemHeight + m_VerticalSpacing * (rows - 1) + m_MarginBottom;
    if (m_AutoStep)
        m_AdjustStep = m_VerticalSpacing + itemHeight;
    m_Container->setContentSize(Size(getContentSize().width, contentHeight));
    // Three rows of 110 with gaps of 10 and no margins are 350 high; in a view of 300 the minimum
    // is -50 and the list scrolls. At the minimum the first row is at the top, and at 0 the last
    // row is at the bottom.
    m_MinOffsetY = getContentSize().height - contentHeight;
    m_IsScrollable = m_MinOffsetY < 0.f;
    // The first row at the top of the view.
    m_ScrollView->setContentOffset(Vec2(0.f, m_MinOffsetY), false);
}

void KDGridView::layoutHorizontally(int count, float itemWidth, float) {
    const int columns = (count + m_Rows - 1) / m_Rows;
    logDebug("col:%d", columns);
    const float contentWidth =
        m_MarginLeft + columns * itemWidth + m_HorizontalSpacing * (columns - 1) + m_MarginRight;
    if (m_AutoStep)
        m_AdjustStep = m_HorizontalSpacing + itemWidth;
    m_Container->setContentSize(Size(contentWidth, getContentSize().height));
    m_MinOffsetX = getContentSize().width - contentWidth;
    m_IsScrollable = m_MinOffsetX < 0.f;
    // Unlike a vertical list, a horizontal one starts at offset 0, with its first column at the
    // left edge.
    m_ScrollView->setContentOffset(Vec2(0.f, 0.f), false);
}

void KDGridView::placeItems(int count) {
    const float containerHeight = m_Container->getContentSize().height;
    for (int i = 0; i < count; ++i) {
        MenuItemSprite* item = m_Adapter->getView(i, nullptr, m_Menu);
        // An empty cell keeps its place: later items still take their position from their own
        // index.
        if (!item)
            continue;
        item->setCallback([this](Ref* sender) { menuCallback(sender); });
        item->setAnchorPoint({0.f, 1.f});
        item->setUserObject(createWithInit<ItemIndexText>(i));
        const int row = calculateRow(i);
        const int column = calculateColumn(i);
        // Positions use the item's own box, while the content size came from the adapter's item
        // size. The two must agree, or the rows will not fit the scroll range.
        const Size box = item->getBoundingBox().size;
        // Items hang from their top left corner and y grows upwards, so rows count down from the
        // top. With 110 cells, gaps of 10, no margins and a container 350 high, column 2 starts at
        // x = 240 and row 1 at y = 230.
        const float x = column * box.width + m_MarginLeft + m_HorizontalSpacing * column;
        const float y =
            (containerHeight - m_MarginTop) - row * box.height - m_VerticalSpacing * row;
        logDebug("x:%f,y:%f", static_cast<double>(x), static_cast<double>(y));
        item->setPosition(x, y);
        m_Menu->addChild(item);
    }
}

void KDGridView::menuCallback(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item || !m_ItemClickCall)
        return;
    // The index comes from the text placeItems attached; an item without it, or a tap after the
    // adapter has run empty, is dropped.
    const auto* indexText = dynamic_cast<const ItemIndexText*>(item->getUserObject());
    if (!indexText || !m_Adapter || m_Adapter->getCount() <= 0)
        return;
    // The callable may replace itself.
    const ItemClickCall call = m_ItemClickCall;
    call(getTag(), item, indexText->index());
}

// ---------------------------------------------------------------------------------------------
// Offsets

bool KDGridView::isHorizontal() const {
    return getDirection() == Direction::HORIZONTAL;
}

float KDGridView::axisOffset() const {
    const Vec2 offset = m_ScrollView->getContentOffset();
    return isHorizontal() ? offset.x : offset.y;
}

float KDGridView::minAxisOffset() const {
    return isHorizontal() ? m_MinOffsetX : m_MinOffsetY;
}

void KDGridView::setAxisOffset(float offset) {
    Vec2 contentOffset = m_ScrollView->getContentOffset();
    (isHorizontal() ? contentOffset.x : contentOffset.y) = offset;
    m_ScrollView->setContentOffset(contentOffset, false);
}

float KDGridView::restingOffset(float offset) const {
    // A list that fits rests where the layout put it: a vertical one with its first row at the
    // top (its positive minimum offset), a horizontal one at its left edge.
    if (!m_IsScrollable)
        return isHorizontal() ? 0.f : m_MinOffsetY;
    // TouchCancelled comes here only when no snap was possible, so the offset of a scrollable list
    // is past an end: below the minimum it returns to the minimum, above 0 to 0.
    return offset < 0.f ? minAxisOffset() : 0.f;
}

bool KDGridView::isNearToLeftTopSide() const {
    return axisOffset() >= 0.f;
}

bool KDGridView::isNearToRightBottomSide() const {
    return axisOffset() <= minAxisOffset();
}

// ---------------------------------------------------------------------------------------------
// Snapping and step moves

bool KDGridView::snapIfInRange(float offset) {
    // Past either end there is no step to settle on, so the caller is told that nothing was done.
    if (!m_IsScrollable || offset < minAxisOffset() || offset > 0.f)
        return false;
    adjustScrollView(offset - m_BeginOffset);
    return true;
}

// With a step of 120, a drag from 0 to -70 is over half a step and goes on to -120, lasting 50 /
// 120 of a second. A drag to -130 has a remainder of -10 and goes back to -120. What is left to
// travel is at most half a step, hence at most half a second. snapIfInRange, the one caller,
// admits only scrollable lists, whose minimum is below 0, so the clamp bounds are in order.
void KDGridView::adjustScrollView(float delta) {
    // The step is a divisor below, so 0 turns snapping off. Leaving before the lock is set
    // matters, as nothing would clear it.
    if (!m_AdjustEnable || !(m_AdjustStep > 0.f))
        return;
    m_IsLocked = true;
    const float step = m_AdjustStep;
    const float remainder = delta - std::trunc(delta / step) * step;
    const float offset = axisOffset();
    float travel = 0.f;
    float target = 0.f;
    if (static_cast<int>(std::fabs(remainder) / step + 0.5f) != 0) {
        // At least half a step travelled: carry on to the next boundary.
        travel = remainder > 0.f ? step - remainder : -(step - std::fabs(remainder));
        target = offset + travel;
    } else {
        travel = remainder;
        target = offset - remainder;
    }
    // A drag that did not start on a boundary could otherwise come to rest past an end.
    target = std::clamp(target, minAxisOffset(), 0.f);
    // Leftover momentum from the drag would pull against the animation.
    m_ScrollView->stopDeceleration();
    runLockedMove(target, std::fabs(travel / step));
}

void KDGridView::moveNextStep() {
    // A second call during a move would measure its step from an offset halfway, so it is refused.
    // A list that fits is already at or below its minimum, or at 0 or more for movePreStep, and
    // does not move either.
    if (m_IsLocked)
        return;
    const float offset = axisOffset();
    if (offset <= minAxisOffset())
        return;
    m_IsLocked = true;
    runLockedMove(offset - m_AdjustStep, kStepMoveDuration);
}

void KDGridView::movePreStep() {
    if (m_IsLocked)
        return;
    const float offset = axisOffset();
    if (offset >= 0.f)
        return;
    m_IsLocked = true;
    runLockedMove(offset + m_AdjustStep, kStepMoveDuration);
}

void KDGridView::runLockedMove(float target, float duration) {
    const Vec2 to = isHorizontal() ? Vec2(target, 0.f) : Vec2(0.f, target);
    m_ScrollView->setContentOffsetInDuration(to, duration);
    // Callers set the lock first and this action lifts it, so stopping the grid's actions during a
    // move would leave the grid locked until unlock is called.
    runAction(
        Sequence::create({DelayTime::create(duration), CallFunc::create([this] { unlock(); })}));
}

void KDGridView::unlock() {
    // Cleared before the report, so that the callback can start the next step at once.
    m_IsLocked = false;
    reportStopped();
}

void KDGridView::reportStopped() {
    if (!m_ScrollCallback)
        return;
    // Layouts report here too, so the callback also hears of a position that no scrolling led to.
    const Vec2 offset = m_ScrollView->getContentOffset();
    m_ScrollCallback->onGridScrollStopped(offset.x, offset.y);
}

void KDGridView::scrollViewDidScroll(ScrollView* view) {
    if (!m_ScrollCallback || !view)
        return;
    const Vec2 offset = view->getContentOffset();
    m_ScrollCallback->onGridScrolling(offset.x, offset.y);
}

void KDGridView::scrollViewDidZoom(ScrollView*) {}

// ---------------------------------------------------------------------------------------------
// Touches

bool KDGridView::TouchBegan(Touch* touch, Event* event) {
    // One finger at a time: the menu and the scroll view each follow a single touch, and a
    // second finger must not take the first one's press away from them.
    if (!touch || (m_ActiveTouch && m_ActiveTouch != touch) || !isVisibleWithAncestors())
        return false;
    const Vec2 local = m_TouchLayer->convertTouchToNodeSpace(touch);
    if (!Rect(Vec2(), m_TouchLayer->getContentSize()).containsPoint(local))
        return false;
    // Retained because later events are matched by address, which must not be reused while the
    // grid still compares against it.
    assignRetained(m_ActiveTouch, touch);
    m_TouchBeginPoint = touch->getLocation();
    m_BeginOffset = axisOffset();
    // A finger that lands during a move is taken but ignored until it lifts, even if the move ends
    // sooner. The menu and the scroll view thus never see a touch whose start they missed.
    m_IgnoreTouch = m_IsLocked;
    m_IsMenuTouched = false;
    if (!m_IsLocked) {
        m_IsMenuTouched = m_Menu->onTouchBegan(touch, event);
        if (m_ScrollEnable)
            m_ScrollView->onTouchBegan(touch, event);
    }
    return true;
}

void KDGridView::TouchMoved(Touch* touch, Event* event) {
    if (!touch || touch != m_ActiveTouch || m_IgnoreTouch || m_IsLocked)
        return;
    const Vec2 delta = touch->getDelta();
    if (std::fabs(delta.x) <= kMoveDeadZone && std::fabs(delta.y) <= kMoveDeadZone)
        return;
    if (!m_ScrollEnable) {
        // With scrolling off there is no drag to tell apart, so the menu goes on following the
        // finger and keeps its press.
        m_Menu->onTouchMoved(touch, event);
        return;
    }
    // The first move beyond the dead zone gives up the press for good: bringing the finger back to
    // where it started no longer fires the item.
    m_ScrollView->onTouchMoved(touch, event);
    cancelMenuTouch(touch, event);
}

void KDGridView::TouchEnded(Touch* touch, Event* event) {
    // The touch is let go before anything else runs, so a click callback already finds the grid
    // free for a new one.
    if (!endActiveTouch(touch))
        return;
    if (m_IsLocked) {
        // A step move started during the touch: release what the touch pressed or dragged.
        cancelMenuTouch(touch, event);
        m_ScrollView->onTouchCancelled(touch, event);
        return;
    }
    if (m_ScrollEnable)
        m_ScrollView->onTouchEnded(touch, event);
    const Vec2 end = touch->getLocation();
    const float distance =
        isHorizontal() ? end.x - m_TouchBeginPoint.x : end.y - m_TouchBeginPoint.y;
    logDebug("distance:%f", static_cast<double>(distance));

    // Only travel along the scrolling axis counts: in a vertical list 9 points up is a tap and 10
    // is not, however far the finger went sideways.
    if (!m_ScrollEnable || std::fabs(distance) < kTapDistance) {
        if (m_IsMenuTouched) {
            m_IsMenuTouched = false;
            logDebug("excute menu click!");
            // Fires the pressed item; its callback may change the grid, so nothing follows.
            m_Menu->onTouchEnded(touch, event);
        }
        return;
    }
    if (m_IsMenuTouched) {
        cancelMenuTouch(touch, event);
        logDebug("cancel menu click!");
    }
    const float endOffset = axisOffset();
    // With both axes free there is no single axis to step along, so the list stays where it was
    // dropped.
    if (getDirection() != Direction::BOTH)
        snapIfInRange(endOffset);
    logDebug("m_EndOffset:%f", static_cast<double>(endOffset));
}

void KDGridView::TouchCancelled(Touch* touch, Event* event) {
    if (!endActiveTouch(touch))
        return;
    if (m_ScrollEnable)
        m_ScrollView->onTouchCancelled(touch, event);
    if (getDirection() != Direction::BOTH) {
        // A cancelled touch fires nothing. The list snaps if it can; otherwise it is put back in
        // range at once, without animation.
        const float offset = axisOffset();
        if (!snapIfInRange(offset))
            setAxisOffset(restingOffset(offset));
    }
    cancelMenuTouch(touch, event);
}

void KDGridView::cancelMenuTouch(Touch* touch, Event* event) {
    if (!m_IsMenuTouched)
        return;
    // Cleared before the call, so that each press is cancelled once and callers need not check for
    // one.
    m_IsMenuTouched = false;
    m_Menu->onTouchCancelled(touch, event);
}

void KDGridView::dropActiveTouch() {
    safeRelease(m_ActiveTouch);
    m_IgnoreTouch = false;
}

bool KDGridView::endActiveTouch(Touch* touch) {
    if (!touch || touch != m_ActiveTouch)
        return false;
    // Read before dropActiveTouch resets it. An ignored touch is dropped as well, or the grid
    // would refuse every later finger.
    const bool ignored = m_IgnoreTouch;
    dropActiveTouch();
    return !ignored;
}

void KDGridView::onExit() {
    // The end of this touch may never arrive here, and a touch still held would make TouchBegan
    // turn away all others after the grid returns.
    dropActiveTouch();
    m_IsMenuTouched = false;
    Layer::onExit();
}
