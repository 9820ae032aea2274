#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "render/VisiblePieces.h"

namespace eng {

namespace {

// Four vertices per quad must stay addressable by a GLushort index.
constexpr size_t kMaxQuadsPerDraw = 16383;

// The whole pixels a clip lets through: edges round to the nearest pixel boundary, as
// rasterised quad edges do.
Rect scissorPixels(const Rect& clip) {
    // Rounds edges, not sizes, so clips that share an edge still meet: 0 to 10.4 and 10.4 to 20
    // both use 10. Sizes stop at zero, because glScissor rejects negative ones.
    const long left = std::lround(clip.minX());
    const long bottom = std::lround(clip.minY());
    const long right = std::lround(clip.maxX());
    const long top = std::lround(clip.maxY());
    return Rect(static_cast<float>(left), static_cast<float>(bottom),
                static_cast<float>(std::max(0L, right - left)),
                static_cast<float>(std::max(0L, top - bottom)));
}

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into that buffer.
const void* bufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

bool isTransparent(const Vertex& v) {
    return v.a == 0;
}

bool isBlack(const Vertex& v) {
    return v.r == 0 && v.g == 0 && v.b == 0 && v.a == 0;
}

// Whether the default program drawing `quad` with `blend` leaves every pixel as it was. A
// vertex colour of zero makes a zero source, which adds nothing and keeps the destination whole
// when the destination factor is one for it. A straight-alpha source of alpha zero adds nothing
// either, and keeps the destination when its factor depends on the source alpha alone.
bool leavesTargetUnchanged(const Quad& quad, const BlendFunc& blend) {
    const Vertex* corners[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    if (clearSourceKeepsTarget(blend) &&
        std::all_of(corners, corners + 4, [](const Vertex* v) { return isBlack(*v); }))
        return true;
    // Both factors are 1 at source alpha 0. GL_ONE_MINUS_SRC_COLOR is left out, since a
    // transparent vertex may still have a colour, which would darken the destination.
    const bool keepsForClear = blend.dst == GL_ONE || blend.dst == GL_ONE_MINUS_SRC_ALPHA;
    return blend.src == GL_SRC_ALPHA && keepsForClear &&
           std::all_of(corners, corners + 4, [](const Vertex* v) { return isTransparent(*v); });
}

Rect viewportOf(const RenderTarget& target) {
    return Rect(static_cast<float>(target.viewportX), static_cast<float>(target.viewportY),
                static_cast<float>(target.viewportWidth),
                static_cast<float>(target.viewportHeight));
}

// A convex polygon of at most a quad clipped by the four sides of a box.
struct Polygon {
    struct Point {
        double x, y;
    };
    // Each of the four sides adds at most one corner to a convex shape, so a quad never needs more
    // than 4 + 4 = 8 points.
    std::array<Point, 8> points;
    size_t count = 0;
};

// The part of `polygon` where coordinate `axis` (0: x, 1: y) lies on the kept side of `limit`:
// at or above it when `keepAbove`, else at or below it.
Polygon clipToSide(const Polygon& polygon, int axis, double limit, bool keepAbove) {
    // One step of Sutherland-Hodgman clipping: goes round the edges, keeps every inside corner and
    // adds a point where an edge crosses the limit. The points stay in order round the shape, so
    // the result can be clipped again.
    auto inside = [&](const Polygon::Point& p) {
        const double value = axis == 0 ? p.x : p.y;
        return keepAbove ? value >= limit : value <= limit;
    };
    Polygon kept;
    for (size_t i = 0; i < polygon.count; ++i) {
        const Polygon::Point& from = polygon.points[i];
        const Polygon::Point& to = polygon.points[(i + 1) % polygon.count];
        if (inside(from))
            kept.points[kept.count++] = from;
        if (inside(from) != inside(to)) {
            const double a = axis == 0 ? from.x : from.y;
            const double b = axis == 0 ? to.x : to.y;
            // The two ends lie on different sides of the limit here, so a and b differ and the
            // division is defined. From x = 2 to x = 10 with a limit of 4, t is 2 / 8 = 0.25.
            const double t = (limit - a) / (b - a);
            kept.points[kept.count++] = {from.x + (to.x - from.x) * t,
                                         from.y + (to.y - from.y) * t};
        }
    }
    return kept;
}

// The corners of `quad` in `target`'s framebuffer pixels, in order round the quad; false when
// a corner lies behind the eye.
bool projectCorners(const Quad& quad, const RenderTarget& target, Polygon::Point corners[4]) {
    int i = 0;
    // Goes round the outline. The order bl, br, tl, tr used elsewhere would cross over itself and
    // spoil the area computed from these points.
    for (const Vertex* v : {&quad.bl, &quad.br, &quad.tr, &quad.tl}) {
        const Vec4 clip = target.projection.transform(v->x, v->y, v->z, v->w);
        // Dividing by a w near or below zero would throw the corner to a meaningless place, so
        // callers get false and assume the quad may reach everything.
        if (clip.w <= 1e-6f)
            return false;
        // The divided coordinate runs from -1 to 1 across the viewport: with a viewport 200 wide
        // starting at 0, 0.5 lands on 1.5 * 200 / 2 = 150.
        corners[i++] = {target.viewportX + (clip.x / clip.w + 1.0) * target.viewportWidth / 2,
                        target.viewportY + (clip.y / clip.w + 1.0) * target.viewportHeight / 2};
    }
    return true;
}

// Framebuffer pixels `quad` covers inside `bounds` once `projection` and the viewport place
// it. A quad with a corner behind the eye counts as covering all of `bounds`.
double coveredPixels(const Quad& quad, const RenderTarget& target, const Rect& bounds) {
    Polygon polygon;
    if (!projectCorners(quad, target, polygon.points.data()))
        return static_cast<double>(bounds.size.width) * bounds.size.height;
    polygon.count = 4;
    const Polygon::Point* c = polygon.points.data();  // bl, br, tr, tl
    if (c[0].x == c[3].x && c[1].x == c[2].x && c[0].y == c[1].y && c[2].y == c[3].y) {
        // Upright: the overlap of two boxes.
        const double width = std::min(std::max(c[0].x, c[1].x), double(bounds.maxX())) -
                             std::max(std::min(c[0].x, c[1].x), double(bounds.minX()));
        const double height = std::min(std::max(c[0].y, c[3].y), double(bounds.maxY())) -
                              std::max(std::min(c[0].y, c[3].y), double(bounds.minY()));
        return std::max(0.0, width) * std::max(0.0, height);
    }
    polygon = clipToSide(polygon, 0, bounds.minX(), true);
    polygon = clipToSide(polygon, 0, bounds.maxX(), false);
    polygon = clipToSide(polygon, 1, bounds.minY(), true);
    polygon = clipToSide(polygon, 1, bounds.maxY(), false);
    double twiceArea = 0;
    for (size_t i = 0; i < polygon.count; ++i) {
        const Polygon::Point& a = polygon.points[i];
        const Polygon::Point& b = polygon.points[(i + 1) % polygon.count];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    return std::abs(twiceArea) / 2;
}

// The whole pixels of `bounds` that `quad` may reach, and the pixels whose centres it covers
// for certain: empty unless its sides run along the pixel grid.
void quadPixels(const Quad& quad, const RenderTarget& target, const Rect& bounds, Rect& reached,
                Rect& covered) {
    Polygon::Point corners[4];
    // Stays empty unless the quad proves upright, so callers never take an uncertain pixel for
    // covered.
    covered = Rect();
    if (!projectCorners(quad, target, corners)) {
        reached = bounds;
        return;
    }
    double left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
    for (const Polygon::Point& corner : corners) {
        left = std::min(left, corner.x), right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y), top = std::max(top, corner.y);
    }
    // Sizes stop at zero because rounding inwards can turn a thin quad inside out: from 3.2 to
    // 3.8, ceil gives 4 and floor gives 3.
    const auto box = [](double x0, double y0, double x1, double y1) {
        return Rect(static_cast<float>(x0), static_cast<float>(y0),
                    static_cast<float>(std::max(0.0, x1 - x0)),
                    static_cast<float>(std::max(0.0, y1 - y0)));
    };
    // Rounds outwards here and inwards for covered, so both err on the cautious side: a quad from
    // x = 2.3 to 7.6 may reach pixels 2 to 8 but surely covers 3 to 7.
    reached = box(std::floor(left), std::floor(bottom), std::ceil(right), std::ceil(top))
                  .intersection(bounds);
    // Corners bl, br, tr, tl: an upright quad has equal x down each side and equal y along
    // the top and the bottom.
    const bool upright = corners[0].x == corners[3].x && corners[1].x == corners[2].x &&
                         corners[0].y == corners[1].y && corners[2].y == corners[3].y;
    // The corners were compared exactly, so the slightest tilt leaves covered empty; that only
    // gives up a saving.
    if (upright)
        covered = box(std::ceil(left), std::ceil(bottom), std::floor(right), std::floor(top))
                      .intersection(bounds);
}

bool isAffine(const Mat4& m) {
    return m.m[3] == 0.f && m.m[7] == 0.f && m.m[11] == 0.f && m.m[15] == 1.f;
}

// `from` and `to` mixed by `t`, exactly `from` at 0 and exactly `to` at 1 (and everywhere when
// they are equal).
float mix(float from, float to, double t) {
    return from == to ? from : static_cast<float>(from * (1.0 - t) + to * t);
}

uint8_t mix(uint8_t from, uint8_t to, double t) {
    constexpr double kRoundHalfUp = 0.5;
    return from == to ? from : static_cast<uint8_t>(from * (1.0 - t) + to * t + kRoundHalfUp);
}

Vertex mix(const Vertex& from, const Vertex& to, double t) {
    Vertex v;
    v.x = mix(from.x, to.x, t), v.y = mix(from.y, to.y, t);
    v.z = mix(from.z, to.z, t), v.w = mix(from.w, to.w, t);
    v.u = mix(from.u, to.u, t), v.v = mix(from.v, to.v, t);
    v.r = mix(from.r, to.r, t), v.g = mix(from.g, to.g, t);
    v.b = mix(from.b, to.b, t), v.a = mix(from.a, to.a, t);
    return v;
}

// Where along an edge from `from` to `to` (pixels) the kept span from `low` to `high` starts
// and ends, as fractions of the edge; false when it keeps nothing.
bool keptFractions(double from, double to, double low, double high, double& first,
                   double& last) {
    const double start = std::max(std::min(from, to), low);
    const double end = std::min(std::max(from, to), high);
    if (end <= start)
        return false;
    // An end of the edge itself is kept as 0 or 1 exactly, so that edge stays where it was.
    const auto fraction = [&](double x) {
        return x == from ? 0.0 : x == to ? 1.0 : (x - from) / (to - from);
    };
    first = std::min(fraction(start), fraction(end));
    last = std::max(fraction(start), fraction(end));
    return true;
}

}  // namespace

QuadClipper::QuadClipper(const Quad& quad, const RenderTarget& target) : m_quad(quad) {
    const Vertex* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    Polygon::Point corners[4];  // bl, br, tr, tl
    if (!isAffine(target.projection) ||
        std::any_of(vertices, vertices + 4, [](const Vertex* v) { return v->w != 1.f; }) ||
        !projectCorners(quad, target, corners))
        return;
    m_upright = corners[0].x == corners[3].x && corners[1].x == corners[2].x &&
                corners[0].y == corners[1].y && corners[2].y == corners[3].y;
    m_blX = corners[0].x, m_brX = corners[1].x, m_blY = corners[0].y, m_tlY = corners[3].y;
}

bool QuadClipper::clip(const Rect& pixels, Quad& part) const {
    double left = 0, right = 0, bottom = 0, top = 0;
    if (!m_upright || !keptFractions(m_blX, m_brX, pixels.minX(), pixels.maxX(), left, right) ||
        !keptFractions(m_blY, m_tlY, pixels.minY(), pixels.maxY(), bottom, top))
        return false;
    // Across the bottom and the top edge first, then up the part's two sides.
    const Vertex bottomLeft = mix(m_quad.bl, m_quad.br, left);
    const Vertex bottomRight = mix(m_quad.bl, m_quad.br, right);
    const Vertex topLeft = mix(m_quad.tl, m_quad.tr, left);
    const Vertex topRight = mix(m_quad.tl, m_quad.tr, right);
    part.bl = mix(bottomLeft, topLeft, bottom), part.tl = mix(bottomLeft, topLeft, top);
    part.br = mix(bottomRight, topRight, bottom), part.tr = mix(bottomRight, topRight, top);
    return true;
}

// With a source of zero in all four channels each of these factors is 1, so the destination stays
// whole. The source factor does not matter, since it multiplies zero.
bool clearSourceKeepsTarget(const BlendFunc& blend) {
    return blend.dst == GL_ONE || blend.dst == GL_ONE_MINUS_SRC_ALPHA ||
           blend.dst == GL_ONE_MINUS_SRC_COLOR;
}

// At source alpha 1 either source factor is 1 and the destination factor is 0, so the result is
// the source alone.
bool opaqueSourceReplacesTarget(const BlendFunc& blend) {
    return (blend.src == GL_ONE || blend.src == GL_SRC_ALPHA) &&
           blend.dst == GL_ONE_MINUS_SRC_ALPHA;
}

// Gives the upright box round the four transformed corners, so a rotated region yields a box
// larger than itself. The edges are neither rounded nor cut to the viewport.
Rect pixelBoundsOf(const Rect& region, const Mat4& transform, const RenderTarget& target) {
    const Mat4 toClipSpace = target.projection * transform;
    const Vec2 corners[4] = {{region.minX(), region.minY()},
                             {region.maxX(), region.minY()},
                             {region.minX(), region.maxY()},
                             {region.maxX(), region.maxY()}};
    float left = 0.f, right = 0.f, bottom = 0.f, top = 0.f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 ndc = toClipSpace.transformPoint(corners[i]);
        const float x = target.viewportX + (ndc.x + 1.f) * 0.5f * target.viewportWidth;
        const float y = target.viewportY + (ndc.y + 1.f) * 0.5f * target.viewportHeight;
        // The first corner sets all four limits; starting from the zeros above would stretch the
        // box to the framebuffer's origin.
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x : std::max(right, x);
        bottom = i == 0 ? y : std::min(bottom, y);
        top = i == 0 ? y : std::max(top, y);
    }
    return Rect(left, bottom, right - left, top - bottom);
}

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // Commands that were queued but never rendered still hold references to their textures and
    // states.
    releaseCommands(m_commands);
    if (m_vertexBuffer)
        glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer)
        glDeleteBuffers(1, &m_indexBuffer);
    if (m_whiteTexture)
        glDeleteTextures(1, &m_whiteTexture);
}

// Places the corners on the CPU, so quads with different transforms can share one draw. The colour
// is multiplied by the opacity and rounded down: red 200 at opacity 128 becomes 25600 / 255 = 100.
Quad makeQuad(const Mat4& transform, const Rect& rect, const Color3B& color, uint8_t opacity,
              float u0, float v0, float u1, float v1) {
    Vertex corner;
    corner.r = static_cast<uint8_t>(color.r * opacity / 255);
    corner.g = static_cast<uint8_t>(color.g * opacity / 255);
    corner.b = static_cast<uint8_t>(color.b * opacity / 255);
    corner.a = opacity;
    // The four arrays and the vertex pointers below share one order: bl, br, tl, tr.
    const float xs[4] = {rect.minX(), rect.maxX(), rect.minX(), rect.maxX()};
    const float ys[4] = {rect.minY(), rect.minY(), rect.maxY(), rect.maxY()};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    Quad quad;
    Vertex* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (int i = 0; i < 4; ++i) {
        *vertices[i] = corner;
        // w is stored too, so a perspective in the transform reaches the shader instead of being
        // lost here.
        const Vec4 p = transform.transform(xs[i], ys[i]);
        vertices[i]->x = p.x, vertices[i]->y = p.y, vertices[i]->z = p.z, vertices[i]->w = p.w;
        vertices[i]->u = us[i], vertices[i]->v = vs[i];
    }
    return quad;
}

// ---------------------------------------------------------------------------------------------
// Queuing

void Renderer::addQuads(Texture2D* texture, ProgramState* state, const BlendFunc& blend,
                        const Quad* quads, size_t count) {
    if (count == 0)
        return;
    if (!quads) {
        logWarn("Renderer::addQuads: null quad array for %zu quads ignored", count);
        return;
    }
    const size_t first = m_quads.size();
    if (state || !m_visibilityWork) {
        m_quads.insert(m_quads.end(), quads, quads + count);
    } else {
        // The default program's colour is texture times vertex colour; quads that cannot
        // change the target are not worth their fill.
        std::copy_if(quads, quads + count, std::back_inserter(m_quads),
                     [&](const Quad& quad) { return !leavesTargetUnchanged(quad, blend); });
        count = m_quads.size() - first;
        if (count == 0)
            return;
    }
    // Only canvases ask what was drawn into them; the screen's quads need not be measured.
    if (m_visibilityWork && !m_queuedTargetStack.empty()) {
        const Rect bounds = queuedDrawableBounds();
        for (size_t q = first; q < first + count; ++q) {
            Rect reached, covered;
            quadPixels(m_quads[q], m_queuedTargetStack.back(), bounds, reached, covered);
            noteQueuedDrawing(reached);
        }
    }
    if (!m_commands.empty()) {
        Command& last = m_commands.back();
        if (last.kind == Command::Kind::Quads && last.texture == texture && last.state == state &&
            last.blend == blend) {
            last.count += count;
            return;
        }
    }
    if (texture)
        texture->retain();
    if (state)
        state->retain();
    m_commands.push_back({Command::Kind::Quads, texture, state, blend, first, count});
}

void Renderer::addReplacingQuad(Texture2D* texture, const BlendFunc& blend, const Quad& quad,
                                const std::vector<Rect>& replaced) {
    const size_t index = m_quads.size();
    addQuads(texture, nullptr, blend, &quad, 1);
    if (m_quads.size() == index)
        return;  // left out: it cannot change the target
    for (const Rect& pixels : replaced)
        m_replaced.push_back({index, pixels});
}

void Renderer::addCommand(std::function<void()> command) {
    if (!command) {
        logWarn("Renderer::addCommand: empty command ignored");
        return;
    }
    Command queued;
    queued.kind = Command::Kind::Custom;
    queued.first = m_customs.size();
    m_customs.push_back(std::move(command));
    m_commands.push_back(queued);
    noteQueuedDrawing(queuedDrawableBounds());
}

// Files the box under the innermost open target; empty boxes, such as those of quads outside the
// viewport, are dropped.
void Renderer::noteQueuedDrawing(const Rect& pixels) {
    if (pixels.area() > 0.f)
        m_queuedDrawing.back().push_back(pixels);
}

// Appends to `pixels` and empties the target's own list, so each box is handed over once. Call it
// while the target is still open, as popTarget removes the list.
void Renderer::takeQueuedDrawing(std::vector<Rect>& pixels) {
    std::vector<Rect>& drawn = m_queuedDrawing.back();
    pixels.insert(pixels.end(), drawn.begin(), drawn.end());
    drawn.clear();
}

// All targets share one clip stack, and m_queuedClipDepths tells how many of its entries belong to
// each. A depth of 0 means the last clip, if there is one, belongs to an outer target and must not
// limit this one.
Rect Renderer::queuedDrawableBounds() const {
    const Rect viewport = viewportOf(getQueuedTarget());
    return m_queuedClipDepths.back() == 0
               ? viewport
               : viewport.intersection(scissorPixels(m_queuedClipStack.back()));
}

void Renderer::pushTarget(const RenderTarget& target) {
    Command queued;
    queued.kind = Command::Kind::PushTarget;
    queued.first = m_queuedTargets.size();
    // The target is kept twice: this copy waits for execution and is found through the command,
    // while the stack entry serves queuing and goes away in popTarget.
    m_queuedTargets.push_back(target);
    m_queuedTargetStack.push_back(target);
    m_queuedClipDepths.push_back(0);
    m_queuedDrawing.emplace_back();
    m_commands.push_back(queued);
}

void Renderer::popTarget() {
    // Refusing an unmatched pop here keeps the executing stack from ever underflowing.
    if (m_queuedTargetStack.empty()) {
        logWarn("Renderer::popTarget: no pushed target to return from; ignored");
        return;
    }
    m_queuedTargetStack.pop_back();
    if (m_queuedClipDepths.back() > 0)
        logWarn("Renderer::popTarget: %u clip(s) left open in the target end with it",
                m_queuedClipDepths.back());
    m_queuedClipStack.resize(m_queuedClipStack.size() - m_queuedClipDepths.back());
    m_queuedClipDepths.pop_back();
    m_queuedDrawing.pop_back();
    Command queued;
    queued.kind = Command::Kind::PopTarget;
    m_commands.push_back(queued);
}

void Renderer::pushClipRect(const Rect& pixels) {
    Command queued;
    queued.kind = Command::Kind::PushClip;
    queued.first = m_queuedClips.size();
    // The rectangle is queued as given; followStacks intersects it with the enclosing clip again
    // at execution.
    m_queuedClips.push_back(pixels);
    // Nested clips can only shrink. The depth is read before it is raised, so the first clip in a
    // target ignores those of outer targets.
    m_queuedClipStack.push_back(
        m_queuedClipDepths.back() == 0 ? pixels : m_queuedClipStack.back().intersection(pixels));
    ++m_queuedClipDepths.back();
    m_commands.push_back(queued);
}

void Renderer::popClipRect() {
    // Only clips of the current target can be ended; anything else would unbalance execution.
    if (m_queuedClipDepths.back() == 0) {
        logWarn("Renderer::popClipRect: no clip pushed in this target; ignored");
        return;
    }
    --m_queuedClipDepths.back();
    m_queuedClipStack.pop_back();
    Command queued;
    queued.kind = Command::Kind::PopClip;
    m_commands.push_back(queued);
}

// The reference points into the stack when a target is open, so it may not outlive the next
// pushTarget() or popTarget().
const RenderTarget& Renderer::getQueuedTarget() const {
    return m_queuedTargetStack.empty() ? m_baseTarget : m_queuedTargetStack.back();
}

void Renderer::releaseCommands(std::vector<Command>& commands) {
    for (Command& command : commands) {
        safeRelease(command.texture);
        safeRelease(command.state);
    }
    commands.clear();
}

// ---------------------------------------------------------------------------------------------
// Executing

void Renderer::render() {
    if (m_rendering) {
        logWarn("Renderer::render: called while the queue executes; ignored");
        return;
    }
    m_stats = {};
    if (m_commands.empty())
        return;
    m_rendering = true;
    // Commands queued while this runs (by custom commands) wait for the next render.
    std::swap(m_commands, m_executingCommands);
    std::swap(m_quads, m_executingQuads);
    std::swap(m_customs, m_executingCustoms);
    std::swap(m_queuedTargets, m_executingTargets);
    std::swap(m_queuedClips, m_executingClips);
    std::swap(m_replaced, m_executingReplaced);

    setupBuffers();
    m_defaultProgram =
        ProgramCache::getInstance()->getProgram(ProgramCache::POSITION_TEXTURE_COLOR);
    findVisibleParts();
    cutIntoPieces();
    uploadQuads(m_executingQuads);
    applyCurrentTarget();
    for (size_t i = 0; i < m_executingCommands.size(); ++i)
        execute(m_executingCommands[i], m_visibleParts[i]);

    releaseCommands(m_executingCommands);
    m_executingQuads.clear();
    m_executingCustoms.clear();
    m_executingTargets.clear();
    m_executingClips.clear();
    m_executingReplaced.clear();
    m_totalStats.drawCalls += m_stats.drawCalls;
    m_totalStats.quads += m_stats.quads;
    m_totalStats.pixels += m_stats.pixels;
    // Code drawing outside the queue (clears, read-backs) must not be clipped.
    glDisable(GL_SCISSOR_TEST);
    m_defaultProgram = nullptr;
    m_rendering = false;
}

void Renderer::setupBuffers() {
    // The vertex buffer's name doubles as the mark that this work is done, so it happens once, on
    // the first render with commands.
    if (m_vertexBuffer)
        return;
    glGenBuffers(1, &m_vertexBuffer);

    // The pattern is the same for all quads, so the indices never change. Quad 2 owns vertices 8
    // to 11 and gives the triangles 8, 9, 10 and 10, 9, 11. The highest index is 16383 * 4 - 1 =
    // 65531, which a GLushort holds.
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (size_t quad = 0; quad < kMaxQuadsPerDraw; ++quad) {
        const auto bl = static_cast<GLushort>(quad * 4);
        const GLushort corners[6] = {bl,
                                     GLushort(bl + 1),
                                     GLushort(bl + 2),
                                     GLushort(bl + 2),
                                     GLushort(bl + 1),
                                     GLushort(bl + 3)};
        std::copy(corners, corners + 6, indices.begin() + static_cast<ptrdiff_t>(quad * 6));
    }
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    // Quads without a texture sample this, so one program serves both.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Renderer::uploadQuads(const std::vector<Quad>& quads) {
    if (quads.empty())
        return;
    if (quads.size() > m_bufferQuadCapacity) {
        // At least doubles, so a slowly rising count rarely changes the size: from a capacity of
        // 100, 101 quads lead to 200 and 350 lead to 350.
        m_bufferQuadCapacity = std::max(quads.size(), m_bufferQuadCapacity * 2);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Fresh storage each frame, so the driver never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_bufferQuadCapacity * sizeof(Quad)),
                 nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads.size() * sizeof(Quad)),
                    quads.data());
}

void Renderer::execute(const Command& command, const VisibleParts& parts) {
    // Comes first, so the cases below apply the new top of the stacks: for a pop, that is the
    // enclosing target or clip.
    followStacks(command);
    switch (command.kind) {
        case Command::Kind::Quads:
            drawQuads(command, parts);
            break;
        case Command::Kind::Custom:
            m_executingCustoms[command.first]();
            applyCurrentTarget();  // in case the command drew elsewhere
            break;
        case Command::Kind::PushTarget:
        case Command::Kind::PopTarget:
            applyCurrentTarget();
            break;
        case Command::Kind::PushClip:
        case Command::Kind::PopClip:
            applyCurrentClip();
            break;
    }
}

// Moves only the bookkeeping and makes no GL calls, so measureFootprints can replay the queue
// before execute() goes through it.
void Renderer::followStacks(const Command& command) {
    switch (command.kind) {
        case Command::Kind::Quads:
        case Command::Kind::Custom:
            break;
        case Command::Kind::PushTarget:
            m_targetStack.push_back(m_executingTargets[command.first]);
            // Each target starts without clips; those of the outer target wait underneath until
            // the matching pop.
            m_clipStacks.emplace_back();
            break;
        case Command::Kind::PopTarget:
            m_targetStack.pop_back();
            m_clipStacks.pop_back();
            break;
        case Command::Kind::PushClip: {
            std::vector<Rect>& clips = m_clipStacks.back();
            const Rect& pixels = m_executingClips[command.first];
            clips.push_back(clips.empty() ? pixels : clips.back().intersection(pixels));
            break;
        }
        case Command::Kind::PopClip:
            m_clipStacks.back().pop_back();
            break;
    }
}

// Walks the queue once without drawing. A stretch is a run of commands in one target without
// custom commands or target switches among them.
void Renderer::measureFootprints(std::vector<Footprint>& footprints, std::vector<Rect>& written) {
    const std::vector<RenderTarget> targets = m_targetStack;
    const std::vector<std::vector<Rect>> clips = m_clipStacks;
    footprints.assign(m_executingCommands.size(), Footprint());
    unsigned stretch = 0;
    size_t replaced = 0;  // the first entry of the replaced pixels not yet reached
    for (size_t i = 0; i < m_executingCommands.size(); ++i) {
        const Command& command = m_executingCommands[i];
        followStacks(command);
        if (command.kind == Command::Kind::Custom || command.kind == Command::Kind::PushTarget ||
            command.kind == Command::Kind::PopTarget)
            ++stretch;
        if (command.kind != Command::Kind::Quads)
            continue;
        Footprint& footprint = footprints[i];
        footprint.stretch = stretch;
        footprint.firstWritten = written.size();
        const Rect bounds = drawableBounds();
        const bool overwrites = command.blend == BlendFunc::DISABLE && !command.state;
        float left = bounds.maxX(), right = bounds.minX();
        float bottom = bounds.maxY(), top = bounds.minY();
        for (size_t q = command.first; q < command.first + command.count; ++q) {
            Rect reached, covered;
            quadPixels(m_executingQuads[q], currentTarget(), bounds, reached, covered);
            if (reached.area() > 0.f) {
                left = std::min(left, reached.minX()), right = std::max(right, reached.maxX());
                bottom = std::min(bottom, reached.minY()), top = std::max(top, reached.maxY());
            }
            if (overwrites && covered.area() > 0.f)
                written.push_back(covered);
            for (; replaced < m_executingReplaced.size() && m_executingReplaced[replaced].quad == q;
                 ++replaced) {
                const Rect pixels = m_executingReplaced[replaced].pixels.intersection(covered);
                if (!overwrites && pixels.area() > 0.f)
                    written.push_back(pixels);
            }
        }
        footprint.drawn =
            Rect(left, bottom, std::max(0.f, right - left), std::max(0.f, top - bottom));
        footprint.writtenCount = written.size() - footprint.firstWritten;
    }
    m_targetStack = targets;
    m_clipStacks = clips;
}

// Back from the end of the queue, each quad command loses what later commands of its stretch
// overwrite.
void Renderer::findVisibleParts() {
    m_visibleParts.assign(m_executingCommands.size(), VisibleParts());
    m_visiblePieces.clear();
    if (!m_visibilityWork)
        return;
    std::vector<Footprint> footprints;
    std::vector<Rect> written;
    measureFootprints(footprints, written);
    std::vector<Rect> overwritten;
    unsigned overwrittenStretch = 0;
    for (size_t i = m_executingCommands.size(); i-- > 0;) {
        if (m_executingCommands[i].kind != Command::Kind::Quads)
            continue;
        const Footprint& footprint = footprints[i];
        if (footprint.stretch != overwrittenStretch) {
            overwritten.clear();
            overwrittenStretch = footprint.stretch;
        }
        VisibleParts& parts = m_visibleParts[i];
        parts.first = m_visiblePieces.size();
        // Quads that reach no pixel inside their viewport and clip are not drawn at all.
        parts.whole = footprint.drawn.area() > 0.f &&
                      !visiblePieces(footprint.drawn, overwritten, m_visiblePieces);
        parts.count = m_visiblePieces.size() - parts.first;
        const auto firstWritten = written.begin() + static_cast<ptrdiff_t>(footprint.firstWritten);
        overwritten.insert(overwritten.end(), firstWritten,
                           firstWritten + static_cast<ptrdiff_t>(footprint.writtenCount));
    }
}

// A command drawn in pieces as quads of their own keeps its one batch. One with a quad that is
// not upright is drawn whole: its pieces would take a draw call each.
void Renderer::cutIntoPieces() {
    const std::vector<RenderTarget> targets = m_targetStack;
    const std::vector<std::vector<Rect>> clips = m_clipStacks;
    for (size_t i = 0; i < m_executingCommands.size(); ++i) {
        Command& command = m_executingCommands[i];
        followStacks(command);
        VisibleParts& parts = m_visibleParts[i];
        if (command.kind != Command::Kind::Quads || parts.whole || parts.count == 0)
            continue;
        const size_t first = m_executingQuads.size();
        if (!appendPieceQuads(command, parts)) {
            parts.whole = true;
            continue;
        }
        command.first = first;
        command.count = m_executingQuads.size() - first;
        parts.whole = command.count > 0;
    }
    m_targetStack = targets;
    m_clipStacks = clips;
}

bool Renderer::appendPieceQuads(const Command& command, const VisibleParts& parts) {
    const size_t first = m_executingQuads.size();
    // Quad by quad, so that where a command's own quads overlap they keep their order.
    for (size_t q = command.first; q < command.first + command.count; ++q) {
        const QuadClipper clipper(m_executingQuads[q], currentTarget());  // copies the quad
        if (!clipper.isUpright()) {
            m_executingQuads.resize(first);
            return false;
        }
        for (size_t p = parts.first; p < parts.first + parts.count; ++p) {
            Quad part;
            if (clipper.clip(m_visiblePieces[p], part))
                m_executingQuads.push_back(part);
        }
    }
    return true;
}

void Renderer::drawQuads(const Command& command, const VisibleParts& parts) {
    // Without a program the cache has logged why; a command not whole is hidden.
    if ((!m_defaultProgram && !command.state) || !parts.whole)
        return;
    m_stats.quads += static_cast<unsigned>(command.count);
    const Rect bounds = drawableBounds();
    for (size_t done = 0; done < command.count; done += kMaxQuadsPerDraw) {
        drawBatch(command, command.first + done, std::min(kMaxQuadsPerDraw, command.count - done),
                  bounds);
    }
}

void Renderer::drawBatch(const Command& command, size_t firstQuad, size_t quadCount,
                         const Rect& bounds) {
    // Every piece of state the draw depends on is set here, since custom commands in between
    // may have changed any of it.
    const ShaderProgram* program = m_defaultProgram;
    if (command.state) {
        command.state->apply();
        program = command.state->getProgram();
    } else {
        program->use();
    }
    // The uniform belongs to the program in use, so it is set after the program is made current,
    // and for each batch, as the target may have changed since.
    glUniformMatrix4fv(program->getUniformLocation("u_projection"), 1, GL_FALSE,
                       currentTarget().projection.m);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, command.texture ? command.texture->getName() : m_whiteTexture);
    if (command.blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(command.blend.src, command.blend.dst);
    }

    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // The indices start at vertex 0, so a batch is selected by shifting the attribute pointers to
    // its first quad; OpenGL ES 2 has no draw call that takes a base vertex.
    const size_t base = firstQuad * sizeof(Quad);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(ShaderProgram::ATTRIB_POSITION);
    glEnableVertexAttribArray(ShaderProgram::ATTRIB_TEX_COORD);
    glEnableVertexAttribArray(ShaderProgram::ATTRIB_COLOR);
    glVertexAttribPointer(ShaderProgram::ATTRIB_POSITION, 4, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(base + offsetof(Vertex, x)));
    glVertexAttribPointer(ShaderProgram::ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(base + offsetof(Vertex, u)));
    // GL_TRUE scales the bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(ShaderProgram::ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          bufferOffset(base + offsetof(Vertex, r)));

    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
    ++m_stats.drawCalls;
    // The area is computed from the geometry inside bounds, not counted by the GPU. It measures
    // fill, so a pixel under two quads counts twice.
    for (size_t i = firstQuad; i < firstQuad + quadCount; ++i)
        m_stats.pixels += coveredPixels(m_executingQuads[i], currentTarget(), bounds);
}

// The counterpart of queuedDrawableBounds for execution. Here each target has a clip list of its
// own, so no depth is needed.
Rect Renderer::drawableBounds() const {
    const Rect viewport = viewportOf(currentTarget());
    const std::vector<Rect>& clips = m_clipStacks.back();
    return clips.empty() ? viewport : viewport.intersection(scissorPixels(clips.back()));
}

const RenderTarget& Renderer::currentTarget() const {
    return m_targetStack.empty() ? m_baseTarget : m_targetStack.back();
}

// Sets the clip as well, because each target has its own and the scissor of the one before must
// not carry over.
void Renderer::applyCurrentTarget() {
    const RenderTarget& target = currentTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.viewportX, target.viewportY, target.viewportWidth, target.viewportHeight);
    applyCurrentClip();
}

void Renderer::applyCurrentClip() {
    const std::vector<Rect>& clips = m_clipStacks.back();
    // No clips and an empty clip differ: the first turns the scissor test off, while the second
    // leaves it on with a size of zero, so nothing is drawn.
    if (clips.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect scissor = scissorPixels(clips.back());
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(scissor.minX()), static_cast<GLint>(scissor.minY()),
              static_cast<GLsizei>(scissor.size.width), static_cast<GLsizei>(scissor.size.height));
}

}  // namespace eng
