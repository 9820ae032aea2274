#pragma once
// The tool shelf: a strip of pages of tools that scrolls sideways, with page dots, and that
// decides whether a finger on a tool pulls the tool out or swipes the pages.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/RefVector.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class Tool;

/// A paged shelf of tools across the bottom of the screen. Pages are plain layers of the
/// shelf's size side by side; page i stands at x = (i - current page) x width. A touch that
/// starts on a tool goes to the tool manager; once the finger has travelled more than 10
/// points the direction of that move decides between dragging the tool and scrolling pages.
/// Releasing after the page moved a tenth of the width turns one page; less snaps back.
class ToolPageControl : public eng::LayerColor {
public:
    /// Finger travel (points) before the shelf decides between drag and scroll.
    static constexpr float kDecideTravel = 10.f;
    /// Upward travel (points) while scrolling that picks the dropped tool up again.
    static constexpr float kPickUpTravel = 30.f;
    /// Length of a snap or page turn started by a release, seconds.
    static constexpr float kSnapDuration = 0.2f;
    /// Space between page dots, points.
    static constexpr float kDotSpacing = 20.f;
    /// Tag of the selected picture inside a page dot.
    static constexpr int kDotSelectedTag = 1001;

    /// A transparent shelf as wide as the visible screen and `height` high, anchored at its
    /// centre, taking touches that begin inside it.
    static ToolPageControl* create(float height);
    virtual bool initWithHeight(float height);

    /// The y of every tool's bottom edge on its page.
    void setMarginBottom(float y);

    /// Puts `tool` on the 0-based page `pageIndex`; past the last page (or with no pages) a
    /// single new page is appended for it.
    void addTool(Tool* tool, int pageIndex);
    /// Puts `tool` on a new page appended at the end.
    void addTool(Tool* tool);
    /// Adds `tool` to `page` and spreads the page's tools evenly across its width.
    void addToolToPage(Tool* tool, eng::Layer* page);
    /// Appends an empty page (and its dot).
    eng::Layer* createPage();

    /// The `index`-th tool added to page `page`, both counted from 1; null when out of range.
    Tool* getTool(int page, int index) const;
    const eng::RefVector<eng::Layer>& getPages() const { return m_Pages; }
    int getPageCount() const { return static_cast<int>(m_Pages.size()); }
    /// The current page, counted from 0.
    int getCurPageIndex() const { return m_CurPageIndex; }

    /// Shows page `page` (from 1) at the next drawing pass, without animation.
    void setPage(int page);
    /// Slides to the 0-based page `index` in 0.2 s; with `notify` the page-change callback
    /// hears the new page number at once.
    void scrollToPage(int index, bool notify);
    /// Slides to page `page` (from 1) in `duration` seconds, then calls `callback` with the
    /// page number. Refused for a page out of range or a negative duration.
    void scrollToPage(int page, float duration, std::function<void(int)> callback);

    /// The page-change callback, called with the page number (from 1) a release turned to.
    void setPageChangeCall(std::function<void(int)> callback) {
        m_PageChangeCall = std::move(callback);
    }

    /// Enables page dots with the given pictures and adds one per existing page; logs and
    /// changes nothing when the normal picture cannot be loaded.
    void setIndicate(const std::string& normalImg, const std::string& selectedImg);
    /// Adds the dot of a new page (only once dots are enabled).
    void addDot();
    /// Centres the row of dots on the shelf and marks the current page's.
    void updateIndicate();
    /// Shows the selected picture of dot `index` (from 0) and hides the others'.
    void setSelected(int index);
    const eng::RefVector<eng::Sprite>& getDots() const { return m_Dots; }

    /// Whether a move of `delta` that decides the gesture pulls the tool out (steeper than
    /// 45 degrees, or any move on a single page) rather than swiping the pages.
    bool canDragTool(const eng::Vec2& delta) const;

    bool maskTouchBegin(eng::Touch* touch, eng::Event* event);
    void maskTouchMove(eng::Touch* touch, eng::Event* event);
    void maskTouchEnd(eng::Touch* touch, eng::Event* event);

    /// Moves every page by `dx`, held at the boundary pages' limits; true when they moved
    /// freely.
    virtual bool scrollPages(float dx);
    /// Scrolls the pages by the touch's horizontal move.
    virtual void handleMoveLogic(eng::Touch* touch);
    /// Settles the pages after a release: turns a page when allowed and far enough moved,
    /// else snaps back to the current page.
    virtual void handleReleaseLogic(eng::Touch* touch, bool mayTurn);
    /// Places the pages and dots for the current page.
    virtual void doLayout();

    void onEnter() override;
    void update(float dt) override;
    void visit(eng::Renderer* renderer, const eng::Mat4& parentTransform) override;

    /// While true the shelf refuses touches, which then reach whatever lies below.
    bool m_TouchLocked = false;

    ToolPageControl() = default;

protected:
    ~ToolPageControl() override;

private:
    void startAutoScroll(float distance, float duration);
    float pageLeftEdge(const eng::Layer* page) const;
    void layoutPages();

    eng::RefVector<eng::Sprite> m_Dots;
    std::string m_DotNormalImg;
    std::string m_DotSelectedImg;
    float m_DotWidth = 0.f;
    float m_DotHeight = 0.f;
    bool m_IndicatorEnabled = false;
    bool m_MultiPage = false;
    float m_MarginBottom = 0.f;
    float m_TouchTravel = 0.f;
    bool m_ToolTaken = false;
    bool m_ToolDragging = false;
    eng::RefVector<eng::Layer> m_Pages;
    eng::RefVector<Tool> m_AllTools;
    std::vector<eng::RefVector<Tool>> m_PageTools;
    float m_VerticalTravel = 0.f;
    std::function<void(int)> m_PageChangeCall;
    bool m_AutoScrolling = false;
    float m_ScrollRemaining = 0.f;
    float m_ScrollSpeed = 0.f;
    int m_ScrollDirection = 0;
    int m_CurPageIndex = 0;
    int m_TouchDirection = 0;
    eng::Layer* m_FirstPage = nullptr;
    eng::Layer* m_LastPage = nullptr;
    const float m_LeftLimit = 0.f;
    const float m_RightLimit = 0.f;
    bool m_LayoutDirty = false;
};
