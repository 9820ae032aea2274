#pragma once
// A scrolling grid of tappable icons that snaps to whole rows or columns.

#include <functional>
#include <string>

#include "engine/nodes/Layer.h"
#include "engine/nodes/ScrollView.h"

namespace eng {
class Event;
class Menu;
class MenuItem;
class Touch;
}  // namespace eng

class KDAdapter;

/// Told where the grid's list is while it scrolls and once it comes to rest.
class KDGridViewScrollCallback {
public:
    virtual ~KDGridViewScrollCallback() = default;
    virtual void onGridScrolling(float x, float y) = 0;
    virtual void onGridScrollStopped(float x, float y) = 0;
};

/// A rectangle of icons in rows and columns, filled by a KDAdapter. The grid owns every touch
/// that starts inside it: a release less than 10 points (along the scrolling axis) from where
/// the finger went down is a tap on the pressed icon; anything longer drags the list, which
/// then settles on a whole step (one row or column plus its gap) within half a second.
/// A tap reaches the click callable as (grid tag, item, index from 0).
///
/// Set the count of the scrolling direction (`m_Columns` when vertical, `m_Rows` when
/// horizontal) to at least 1, and the direction, before the first `setAdapter`.
class KDGridView : public eng::Layer, public eng::ScrollViewDelegate {
public:
    using Direction = eng::ScrollView::Direction;
    using ItemClickCall = std::function<void(int tag, eng::MenuItem* item, int index)>;
    /// A release closer than this to the start, along the axis, is a tap.
    static constexpr float kTapDistance = 10.f;
    /// Moves of at most this much on both axes since the previous event are ignored.
    static constexpr float kMoveDeadZone = 5.f;
    static constexpr float kStepMoveDuration = 0.5f;

    /// Null when the grid cannot be built.
    static KDGridView* create(const eng::Size& size);
    virtual bool initWithSize(const eng::Size& size);

    /// Shows `adapter`'s items (retained; a null adapter is ignored).
    void setAdapter(KDAdapter* adapter);
    KDAdapter* getAdapter() const { return m_Adapter; }
    /// Lays the items out again after the adapter's data changed.
    void refresh();

    /// Takes effect at the next layout.
    void setDirection(Direction direction);
    Direction getDirection() const;
    void setScrollEnable(bool enable) { m_ScrollEnable = enable; }
    void setItemClickCall(ItemClickCall call) { m_ItemClickCall = std::move(call); }
    /// Not owned; a null callback is ignored.
    void setScrollCallback(KDGridViewScrollCallback* callback);
    KDGridViewScrollCallback* getScrollCallback() const { return m_ScrollCallback; }
    /// A step of 0 or more is kept as is; a negative one lets each layout compute it.
    void setAdjustStep(float step);
    float getAdjustStep() const { return m_AdjustStep; }
    /// Places `node` centred behind the list.
    void setBackground(eng::Node* node);

    /// Moves the list one step towards its end (or its start) over 0.5 s.
    void moveNextStep();
    void movePreStep();
    /// The list shows its first row (or column) edge: offset 0 or more along the axis.
    bool isNearToLeftTopSide() const;
    /// The list shows its last row (or column): offset at or below the minimum.
    bool isNearToRightBottomSide() const;
    int calculateRow(int index) const;
    int calculateColumn(int index) const;
    /// Accepted for callers that pass a layout description; the grid has none to read.
    void loadLayoutConfig(const std::string&, int) {}

    /// True when the content is longer than the view along the scrolling axis.
    bool isScrollable() const { return m_IsScrollable; }
    /// True while a snap or step move runs; touches then neither scroll nor tap.
    bool isLocked() const { return m_IsLocked; }
    /// View size minus content size along each axis, from the last layout.
    float getMinOffsetX() const { return m_MinOffsetX; }
    float getMinOffsetY() const { return m_MinOffsetY; }
    eng::ScrollView* getScrollView() const { return m_ScrollView; }
    eng::Menu* getMenu() const { return m_Menu; }

    virtual bool TouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void TouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void TouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void TouchCancelled(eng::Touch* touch, eng::Event* event);
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* view) override;
    /// A touch in progress cannot end while the grid is off the stage: it is dropped.
    void onExit() override;

    /// Delivers a tap on `sender`, one of the grid's items, to the click callable.
    void menuCallback(eng::Ref* sender);
    /// Ends a snap or step move and reports where the list came to rest.
    void unlock();

    float m_MarginTop = 0.f;
    float m_MarginLeft = 0.f;
    float m_MarginRight = 0.f;
    float m_MarginBottom = 0.f;
    float m_HorizontalSpacing = 0.f;
    float m_VerticalSpacing = 0.f;
    /// Used when the direction is vertical (or both axes).
    int m_Columns = 0;
    /// Used when the direction is horizontal.
    int m_Rows = 0;

    KDGridView() = default;

protected:
    ~KDGridView() override;

private:
    void layoutView();
    void layoutVertically(int count, float itemWidth, float itemHeight);
    void layoutHorizontally(int count, float itemWidth, float itemHeight);
    void placeItems(int count);
    bool isHorizontal() const;
    /// The offset along the scrolling axis (y when both axes scroll).
    float axisOffset() const;
    float minAxisOffset() const;
    /// Where the list rests after a touch left it outside its valid offsets.
    float restingOffset(float offset) const;
    void setAxisOffset(float offset);
    /// Moves the list on to the nearest step boundary after it travelled `delta` in one touch.
    void adjustScrollView(float delta);
    /// Snaps the list when its offset `offset` lies in the valid range of a scrollable list.
    bool snapIfInRange(float offset);
    /// Releases the menu's pressed item, if any, without firing it.
    void cancelMenuTouch(eng::Touch* touch, eng::Event* event);
    void dropActiveTouch();
    /// Drops the grid's touch when `touch` is it; true when the grid then handles its end
    /// (the touch was not one the grid ignores).
    bool endActiveTouch(eng::Touch* touch);
    /// Animates the list to `target` along the axis and stays locked for `duration`.
    void runLockedMove(float target, float duration);
    void reportStopped();

    ItemClickCall m_ItemClickCall;
    KDGridViewScrollCallback* m_ScrollCallback = nullptr;
    bool m_IsScrollable = false;
    bool m_ScrollEnable = true;
    bool m_IsLocked = false;
    bool m_IsMenuTouched = false;
    KDAdapter* m_Adapter = nullptr;
    eng::Layer* m_TouchLayer = nullptr;
    eng::ScrollView* m_ScrollView = nullptr;
    eng::Layer* m_Container = nullptr;
    eng::Vec2 m_TouchBeginPoint;
    eng::Menu* m_Menu = nullptr;
    float m_BeginOffset = 0.f;
    float m_AdjustStep = 0.f;
    float m_MinOffsetY = 0.f;
    float m_MinOffsetX = 0.f;
    bool m_AutoStep = true;
    bool m_AdjustEnable = true;
    // The one finger the grid follows (retained), and whether it went down while locked, in
    // which case the grid ignores it to its end.
    eng::Touch* m_ActiveTouch = nullptr;
    bool m_IgnoreTouch = false;
};
