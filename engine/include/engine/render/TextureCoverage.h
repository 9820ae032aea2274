#pragma once
// Which parts of a texture show when it is sampled, so that drawing can leave out the clear
// parts and draw the opaque ones without blending.

#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

/// The visible pixels of a texture, as a box and as cells of texture pixels. A cell is
/// clear when every pixel within `kSampleReach` of it is (0, 0, 0, 0), opaque when every such
/// pixel has alpha 255, mixed otherwise; a sample taken inside a cell, however it is filtered
/// and rounded on the way, reads only pixels within that reach. Coordinates are texture pixels
/// with the origin at the top left. Unknown content (render targets, or sampling reaching
/// further) is one whole visible box and no cells.
class TextureCoverage {
public:
    /// A cell's size in texture pixels.
    static constexpr int kCellWidth = 16;
    static constexpr int kCellHeight = 16;
    /// Patches are drawn per band of this many rows of cells: each patch costs a draw of its
    /// own, so they are tall.
    static constexpr int kRowsPerBand = 4;
    /// How far from a cell the pixels that decide its kind lie: linear filtering mixes in the
    /// next pixel, and drawing rounds cell edges to the pixel grid.
    static constexpr int kSampleReach = 3;

    /// A rectangle of texture pixels; opaque when sampling anywhere inside it gives alpha 255.
    struct Patch {
        Rect texels;
        bool opaque = false;
    };

    /// Unknown content of `width` x `height` pixels.
    TextureCoverage(int width = 0, int height = 0);
    /// The coverage of `width * height` RGBA8 pixels, top row first.
    TextureCoverage(const uint8_t* rgba, int width, int height);
    /// `width` x `height` pixels of (0, 0, 0, 0), as a canvas is after a clear.
    static TextureCoverage clear(int width, int height);

    /// A number that changes whenever the content described may have changed (a new coverage
    /// or `markDrawn`) and that copies share: what was worked out from this coverage holds
    /// while the version stays.
    uint64_t getVersion() const { return m_version; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    /// Takes in drawing of unknown pixels inside `texels`: the visible box grows to hold it,
    /// and every cell the drawing may reach a sample of becomes mixed. Nothing changes for
    /// unknown content.
    void markDrawn(const Rect& texels);

    /// The smallest rectangle outside which every pixel is (0, 0, 0, 0); empty when there is no
    /// visible pixel, the whole texture when the content is unknown.
    const Rect& getVisibleRect() const { return m_visibleRect; }
    /// Disjoint rectangles inside `region` that hold every part of it a sample can read a
    /// visible pixel from: runs of non-clear cells along bands, merged down the bands where
    /// they line up, with long enough opaque runs apart, cut to the visible box and its reach.
    /// `region` itself, not opaque, when the content is unknown. Replaces the contents of
    /// `patches`.
    void getPatches(const Rect& region, std::vector<Patch>& patches) const;
    /// Disjoint rectangles inside `region` where a sample anywhere gives alpha 255: runs of
    /// opaque cells, merged down the rows where they line up. None when the content is
    /// unknown. Replaces the contents of `rects`.
    void getOpaqueRects(const Rect& region, std::vector<Rect>& rects) const;

private:
    enum class Cell : uint8_t { Clear, Mixed, Opaque };
    struct Run {
        int first, last;  // cell columns, inclusive
        Cell kind;
        bool operator==(const Run& other) const {
            return first == other.first && last == other.last && kind == other.kind;
        }
    };

    // Cell columns and rows, or bands, that `region` (clipped to the texture) reaches; false
    // when it reaches none.
    struct CellSpan {
        int firstColumn, lastColumn, firstRow, lastRow;
    };

    TextureCoverage(int width, int height, Cell kind);
    void classifyCells(const uint8_t* rgba);
    bool cellsIn(const Rect& region, int rowHeight, CellSpan& span) const;
    std::vector<Run> bandRuns(int band, int firstColumn, int lastColumn) const;
    Cell cell(int column, int row) const {
        return m_cells[static_cast<size_t>(row) * m_columns + column];
    }
    // Every cell of a band alike gives the band's kind at that column; otherwise it is mixed.
    Cell bandCell(int column, int band) const;
    // The row's opaque cells from `firstColumn` to `lastColumn` as runs.
    std::vector<Run> opaqueRuns(int row, int firstColumn, int lastColumn) const;
    // The texels of `run` over rows `firstRow` to `lastRow`, each `rowHeight` texels tall.
    static Rect texelsOf(const Run& run, int firstRow, int lastRow, int rowHeight);

    static uint64_t nextVersion();

    uint64_t m_version = nextVersion();
    int m_width = 0, m_height = 0;
    int m_columns = 0, m_rows = 0;
    Rect m_visibleRect;
    std::vector<Cell> m_cells;  // row by row; empty when the content is unknown
};

}  // namespace eng
