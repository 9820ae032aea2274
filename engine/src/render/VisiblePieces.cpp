#include "render/VisiblePieces.h"

#include <algorithm>
#include <limits>

#include "render/LinedUpRows.h"

namespace eng {

namespace {

// Pieces are quads in their command's batch, but each adds a quad per quad of the command and
// the work of cutting it; more than this are bridged into fewer. Measured on the spa: a limit
// of 64 left 0.07 screens more drawn in its fullest frame than this one, at the same CPU time.
constexpr size_t kMostPieces = 256;

struct Span {
    float left, right;
    bool operator==(const Span& other) const { return left == other.left && right == other.right; }
};

// `from` split into bands at every cut's top and bottom edge; within a band the cuts either
// cross it whole or miss it, so its visible part is a list of spans.
struct Bands {
    std::vector<float> edges;              // band i runs from edges[i] up to edges[i + 1]
    std::vector<std::vector<Span>> spans;  // the visible spans of each band, left to right
};

Bands bandsOutside(const Rect& from, const std::vector<Rect>& cuts) {
    Bands bands;
    bands.edges = {from.minY(), from.maxY()};
    for (const Rect& cut : cuts) {
        bands.edges.push_back(cut.minY());
        bands.edges.push_back(cut.maxY());
    }
    std::sort(bands.edges.begin(), bands.edges.end());
    bands.edges.erase(std::unique(bands.edges.begin(), bands.edges.end()), bands.edges.end());
    std::vector<Span> covered;
    for (size_t band = 0; band + 1 < bands.edges.size(); ++band) {
        covered.clear();
        for (const Rect& cut : cuts) {
            if (cut.minY() <= bands.edges[band] && cut.maxY() >= bands.edges[band + 1])
                covered.push_back({cut.minX(), cut.maxX()});
        }
        std::sort(covered.begin(), covered.end(),
                  [](const Span& a, const Span& b) { return a.left < b.left; });
        std::vector<Span> visible;
        float x = from.minX();
        for (const Span& span : covered) {
            if (span.left > x)
                visible.push_back({x, span.left});
            x = std::max(x, span.right);
        }
        if (x < from.maxX())
            visible.push_back({x, from.maxX()});
        bands.spans.push_back(std::move(visible));
    }
    return bands;
}

// The bands' spans as rectangles, drawing over gaps up to `bridge` pixels wide between spans
// of a band, and joining spans that line up down consecutive bands.
void joinBands(const Bands& bands, float bridge, std::vector<Rect>& rects) {
    rects.clear();
    LinedUpRows<Span> lines;
    const auto close = [&](const Span& span, int firstBand, int lastBand) {
        const float bottom = bands.edges[firstBand];
        rects.emplace_back(span.left, bottom, span.right - span.left,
                           bands.edges[lastBand + 1] - bottom);
    };
    std::vector<Span> spans;
    const int bandCount = static_cast<int>(bands.spans.size());
    for (int band = 0; band < bandCount; ++band) {
        spans.clear();
        for (const Span& span : bands.spans[band]) {
            if (!spans.empty() && span.left - spans.back().right <= bridge)
                spans.back().right = span.right;
            else
                spans.push_back(span);
        }
        lines.addRow(band, spans, close);
    }
    lines.finish(bandCount - 1, close);
}

float drawCost(const std::vector<Rect>& rects) {
    float cost = static_cast<float>(rects.size()) * kPixelsPerDraw;
    for (const Rect& rect : rects)
        cost += rect.area();
    return cost;
}

}  // namespace

bool visiblePieces(const Rect& from, const std::vector<Rect>& cuts, std::vector<Rect>& pieces) {
    std::vector<Rect> inside;
    for (const Rect& cut : cuts) {
        const Rect overlap = from.intersection(cut);
        if (cut.area() >= kPixelsPerDraw && overlap.area() > 0.f)
            inside.push_back(overlap);
    }
    if (inside.empty())
        return false;
    const Bands bands = bandsOutside(from, inside);
    // Exact pieces may be too many; bridging ever wider gaps trades pixels for fewer pieces.
    // The narrowest bridge that gives few enough pieces wins when it costs less than `from`
    // drawn whole.
    std::vector<Rect> best;
    bool cut = false;
    for (const float bridge :
         {0.f, 16.f, 32.f, 64.f, 128.f, 256.f, std::numeric_limits<float>::infinity()}) {
        joinBands(bands, bridge, best);
        if (best.size() <= kMostPieces) {
            cut = drawCost(best) < from.area() + kPixelsPerDraw;
            break;
        }
    }
    if (!cut)
        return false;
    pieces.insert(pieces.end(), best.begin(), best.end());
    return true;
}

}  // namespace eng
