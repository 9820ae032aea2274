/*
 * Divides a picture into a grid of cells that are clear, opaque or mixed, and uses the grid to
 * turn a region into rectangles to draw blended, draw opaque or leave out. The pixels are read
 * once, on construction; after that the queries look only at the cells and the visible box.
 * Drawing into the picture is reported through markDrawn, which turns cells mixed without reading
 * any pixels. An object made from a size alone has no cells, and each query treats that as knowing
 * nothing about the content. Both queries cut rows into runs of cells and pass them to
 * LinedUpRows, whose callback produces the rectangles.
 */
#include "engine/render/TextureCoverage.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "render/LinedUpRows.h"

namespace eng {

namespace {

// Every patch costs a draw of its own, about as much as filling a few cells; so gaps of clear
// cells this short are drawn over, and opaque runs shorter than this are drawn blended.
constexpr int kLongestBridgedGap = 1;
constexpr int kShortestOpaqueRun = 4;

// The box around every pixel of `rgba` that is not (0, 0, 0, 0); empty when there is none.
Rect visibleBox(const uint8_t* rgba, int width, int height) {
    // The box starts inside out, so the first visible row sets every side; if no row does, `right`
    // stays 0 and the test at the end returns an empty box.
    int left = width, right = 0, top = height, bottom = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
        auto clear = [row](int x) {
            const uint8_t* p = row + static_cast<size_t>(x) * 4;
            // All four channels count, so a pixel with alpha 0 but some colour is still visible.
            return (p[0] | p[1] | p[2] | p[3]) == 0;
        };
        int first = 0;
        while (first < width && clear(first))
            ++first;
        // A clear row has to be skipped here: the backward scan below has no bound of its own and
        // stops only because this row holds a visible pixel.
        if (first == width)
            continue;
        int last = width - 1;
        while (clear(last))
            --last;
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (right <= left)
        return Rect();
    return Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                static_cast<float>(bottom - top));
}

// Whether any pixel of a span shows, and whether all of them are opaque.
struct SpanKind {
    // The defaults are the starting values for combining spans: nothing seen yet, and no pixel yet
    // that breaks opaqueness.
    bool anyVisible = false;
    bool allOpaque = true;
};

// The pixels from `first` to `last` (exclusive) that cell `index`, `cellSize` pixels long,
// reaches along an axis `size` pixels long.
void reachedSpan(int index, int cellSize, int size, int& first, int& last) {
    // Neighbouring cells' spans overlap by the reach, so a pixel near a border counts for both; at
    // the picture's edges the span is cut short.
    first = std::max(0, index * cellSize - TextureCoverage::kSampleReach);
    last = std::min(size, (index + 1) * cellSize + TextureCoverage::kSampleReach);
}

}  // namespace

uint64_t TextureCoverage::nextVersion() {
    // Pictures may be classified on loading threads.
    static std::atomic<uint64_t> last{0};
    // Incremented before it is returned, so the first version is 1, and two threads cannot get the
    // same number.
    return ++last;
}

// Leaves `m_cells` empty, which means the content is unknown, and takes the whole picture as
// visible.
TextureCoverage::TextureCoverage(int width, int height)
    : m_width(width),
      m_height(height),
      m_visibleRect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height)) {}

// The divisions round up, so a strip narrower than a cell at the right or bottom edge still gets
// its own column or row. classifyCells needs both counts, so it runs in the body.
TextureCoverage::TextureCoverage(const uint8_t* rgba, int width, int height)
    : m_width(width),
      m_height(height),
      m_columns((width + kCellWidth - 1) / kCellWidth),
      m_rows((height + kCellHeight - 1) / kCellHeight),
      m_visibleRect(visibleBox(rgba, width, height)) {
    classifyCells(rgba);
}

TextureCoverage::TextureCoverage(int width, int height, Cell kind)
    : m_width(width),
      m_height(height),
      m_columns((width + kCellWidth - 1) / kCellWidth),
      m_rows((height + kCellHeight - 1) / kCellHeight),
      m_cells(static_cast<size_t>(m_rows) * m_columns, kind) {}

// Unlike the constructor that takes only a size, this has cells, so markDrawn can record what is
// drawn later.
TextureCoverage TextureCoverage::clear(int width, int height) {
    return TextureCoverage(width, height, Cell::Clear);
}

// Only the place of the drawing is known, not its pixels, so the cells become mixed: they are
// neither left out nor taken for opaque.
void TextureCoverage::markDrawn(const Rect& texels) {
    const Rect drawn = texels.intersection(
        Rect(0.f, 0.f, static_cast<float>(m_width), static_cast<float>(m_height)));
    if (m_cells.empty() || drawn.area() == 0.f)
        return;
    // getPatches clips to this box, so without growing it new drawing outside the old box would be
    // left out.
    m_visibleRect = m_visibleRect.unionWith(drawn);
    m_version = nextVersion();
    // A cell's kind rests on the pixels within reach of it, so a drawn pixel changes the cells
    // up to that reach away.
    const auto firstCell = [](float from, int cellSize) {
        // With cells of 8 and a reach of 1, for example, drawing from 8 gives (8 - 1) / 8 = 0, so
        // the cell before is marked too.
        return std::max(0, (static_cast<int>(std::floor(from)) - kSampleReach) / cellSize);
    };
    const auto lastCell = [](float to, int cellSize, int cells) {
        // ceil(to) - 1 is the last pixel touched. With the same sizes, drawing up to 7 ends in
        // cell (6 + 1) / 8 = 0, but drawing up to 8 also changes cell (7 + 1) / 8 = 1.
        return std::min(cells - 1, (static_cast<int>(std::ceil(to)) - 1 + kSampleReach) / cellSize);
    };
    for (int row = firstCell(drawn.minY(), kCellHeight);
         row <= lastCell(drawn.maxY(), kCellHeight, m_rows); ++row) {
        for (int column = firstCell(drawn.minX(), kCellWidth);
             column <= lastCell(drawn.maxX(), kCellWidth, m_columns); ++column)
            m_cells[static_cast<size_t>(row) * m_columns + column] = Cell::Mixed;
    }
}

// Two passes: each pixel row's spans under the cell columns (with their reach), then the cells
// from the rows they reach. Counting visible and opaque pixels along a row makes a span's
// kind two subtractions.
void TextureCoverage::classifyCells(const uint8_t* rgba) {
    std::vector<SpanKind> rowSpans(static_cast<size_t>(m_height) * m_columns);
    // Entry x counts the pixels before x, hence one entry more than the width; entry 0 stays 0 for
    // every row.
    std::vector<int> visibleBefore(m_width + 1), opaqueBefore(m_width + 1);
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * m_width * 4;
        for (int x = 0; x < m_width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * 4;
            visibleBefore[x + 1] = visibleBefore[x] + ((p[0] | p[1] | p[2] | p[3]) != 0);
            opaqueBefore[x + 1] = opaqueBefore[x] + (p[3] == 255);
        }
        for (int column = 0; column < m_columns; ++column) {
            int first = 0, last = 0;
            reachedSpan(column, kCellWidth, m_width, first, last);
            SpanKind& span = rowSpans[static_cast<size_t>(y) * m_columns + column];
            span.anyVisible = visibleBefore[last] > visibleBefore[first];
            // For alphas 255, 255, 0, 255 the opaque counts are 0, 1, 2, 2, 3: pixels 0 to 1 give
            // 2 - 0 = 2 of 2, opaque, while pixels 1 to 3 give 3 - 1 = 2 of 3, not opaque.
            span.allOpaque = opaqueBefore[last] - opaqueBefore[first] == last - first;
        }
    }
    m_cells.assign(static_cast<size_t>(m_rows) * m_columns, Cell::Clear);
    for (int row = 0; row < m_rows; ++row) {
        int first = 0, last = 0;
        reachedSpan(row, kCellHeight, m_height, first, last);
        for (int column = 0; column < m_columns; ++column) {
            SpanKind reached;
            for (int y = first; y < last; ++y) {
                const SpanKind& span = rowSpans[static_cast<size_t>(y) * m_columns + column];
                reached.anyVisible = reached.anyVisible || span.anyVisible;
                reached.allOpaque = reached.allOpaque && span.allOpaque;
            }
            // An opaque cell therefore has only alpha 255 within reach around it as well, and a
            // clear one has nothing visible there.
            m_cells[static_cast<size_t>(row) * m_columns + column] =
                !reached.anyVisible ? Cell::Clear
                : reached.allOpaque ? Cell::Opaque
                                    : Cell::Mixed;
        }
    }
}

// Reduces one column of a band to a single kind; rows that differ make it mixed. The band must
// start inside the grid, but the last one may have fewer rows than the others.
TextureCoverage::Cell TextureCoverage::bandCell(int column, int band) const {
    const int firstRow = band * kRowsPerBand;
    const int lastRow = std::min(m_rows, firstRow + kRowsPerBand) - 1;
    const Cell kind = cell(column, firstRow);
    for (int row = firstRow + 1; row <= lastRow; ++row) {
        if (cell(column, row) != kind)
            return Cell::Mixed;
    }
    return kind;
}

// The band's cells from `firstColumn` to `lastColumn` as runs of one kind, short clear gaps
// and short opaque runs turned mixed, clear runs left out.
std::vector<TextureCoverage::Run> TextureCoverage::bandRuns(int band, int firstColumn,
                                                            int lastColumn) const {
    std::vector<Run> runs;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const Cell kind = bandCell(column, band);
        if (!runs.empty() && runs.back().kind == kind)
            runs.back().last = column;
        else
            runs.push_back({column, column, kind});
    }
    // For kinds M M C M O O O O, the single clear cell turns mixed and the four opaque ones stay,
    // so the merge below gives mixed 0 to 3 and opaque 4 to 7. Clear runs at either end are not
    // bridged, since they separate nothing.
    for (size_t i = 0; i < runs.size(); ++i) {
        const int length = runs[i].last - runs[i].first + 1;
        const bool inner = i > 0 && i + 1 < runs.size();
        if ((runs[i].kind == Cell::Clear && inner && length <= kLongestBridgedGap) ||
            (runs[i].kind == Cell::Opaque && length < kShortestOpaqueRun))
            runs[i].kind = Cell::Mixed;
    }
    std::vector<Run> merged;
    for (const Run& run : runs) {
        if (run.kind == Cell::Clear)
            continue;
        // Adjacency must be checked because a dropped clear run can lie between two runs of the
        // same kind.
        if (!merged.empty() && merged.back().kind == run.kind &&
            merged.back().last + 1 == run.first)
            merged.back().last = run.last;
        else
            merged.push_back(run);
    }
    return merged;
}

// `rowHeight` decides whether the rows in `span` are cell rows or bands. Returns false, leaving
// `span` untouched, when the region misses the picture.
bool TextureCoverage::cellsIn(const Rect& region, int rowHeight, CellSpan& span) const {
    const Rect inside = region.intersection(
        Rect(0.f, 0.f, static_cast<float>(m_width), static_cast<float>(m_height)));
    if (inside.size.width <= 0.f || inside.size.height <= 0.f)
        return false;
    const auto cellOf = [](float texel, int cellSize) {
        return static_cast<int>(texel) / cellSize;
    };
    // The last indices are inclusive: a region ending at 16 ends with pixel 15, one ending at 16.5
    // with pixel 16.
    span = {cellOf(inside.minX(), kCellWidth), cellOf(std::ceil(inside.maxX()) - 1, kCellWidth),
            cellOf(inside.minY(), rowHeight), cellOf(std::ceil(inside.maxY()) - 1, rowHeight)};
    return true;
}

// Keeps even single cells and bridges no gaps, because everything returned has to be opaque.
std::vector<TextureCoverage::Run> TextureCoverage::opaqueRuns(int row, int firstColumn,
                                                              int lastColumn) const {
    std::vector<Run> runs;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (cell(column, row) != Cell::Opaque)
            continue;
        if (!runs.empty() && runs.back().last + 1 == column)
            runs.back().last = column;
        else
            runs.push_back({column, column, Cell::Opaque});
    }
    return runs;
}

// Covers whole cells, with `last` and `lastRow` inclusive, so callers cut the result to the area
// they want.
Rect TextureCoverage::texelsOf(const Run& run, int firstRow, int lastRow, int rowHeight) {
    return Rect(static_cast<float>(run.first * kCellWidth),
                static_cast<float>(firstRow * rowHeight),
                static_cast<float>((run.last + 1 - run.first) * kCellWidth),
                static_cast<float>((lastRow + 1 - firstRow) * rowHeight));
}

void TextureCoverage::getPatches(const Rect& region, std::vector<Patch>& patches) const {
    patches.clear();
    if (m_cells.empty()) {
        // Without cells the whole region is one blended patch.
        patches.push_back({region, false});
        return;
    }
    const float reach = kSampleReach;
    // Positions just outside the visible box can still sample pixels inside it, so the box is
    // widened by the reach before clipping.
    const Rect sampled(m_visibleRect.minX() - reach, m_visibleRect.minY() - reach,
                       m_visibleRect.size.width + 2 * reach, m_visibleRect.size.height + 2 * reach);
    const Rect inside = region.intersection(sampled).intersection(
        Rect(0.f, 0.f, static_cast<float>(m_width), static_cast<float>(m_height)));
    constexpr int kBandHeight = kCellHeight * kRowsPerBand;
    CellSpan span;
    if (!cellsIn(inside, kBandHeight, span))
        return;
    LinedUpRows<Run> lines;
    const auto close = [&](const Run& run, int firstBand, int lastBand) {
        patches.push_back({texelsOf(run, firstBand, lastBand, kBandHeight).intersection(inside),
                           run.kind == Cell::Opaque});
    };
    for (int band = span.firstRow; band <= span.lastRow; ++band)
        lines.addRow(band, bandRuns(band, span.firstColumn, span.lastColumn), close);
    lines.finish(span.lastRow, close);
}

// Works on single cell rows instead of bands, so opaque areas shorter than a band are found too.
// Without cells nothing is known to be opaque and the list stays empty.
void TextureCoverage::getOpaqueRects(const Rect& region, std::vector<Rect>& rects) const {
    rects.clear();
    CellSpan span;
    if (m_cells.empty() || !cellsIn(region, kCellHeight, span))
        return;
    LinedUpRows<Run> lines;
    const auto close = [&](const Run& run, int firstRow, int lastRow) {
        rects.push_back(texelsOf(run, firstRow, lastRow, kCellHeight).intersection(region));
    };
    for (int row = span.firstRow; row <= span.lastRow; ++row)
        lines.addRow(row, opaqueRuns(row, span.firstColumn, span.lastColumn), close);
    lines.finish(span.lastRow, close);
}

}  // namespace eng
