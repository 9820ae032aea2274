#pragma once
// The command queue every node draws into; quads with the same material batch into one call.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Types.h"

namespace eng {

class ProgramState;
class ShaderProgram;
class Texture2D;

/// One vertex as the textured-quad program reads it: a homogeneous position (already through
/// the node-to-world transform), texture coordinates and a premultiplied colour.
struct Vertex {
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;
    float u = 0.f, v = 0.f;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// Four vertices: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

/// A quad over `rect` (node space) placed by `transform`, in `color` at `opacity` premultiplied,
/// with texture coordinates (u0, v0) at the bottom-left corner and (u1, v1) at the top-right.
Quad makeQuad(const Mat4& transform, const Rect& rect, const Color3B& color, uint8_t opacity,
              float u0 = 0.f, float v0 = 0.f, float u1 = 1.f, float v1 = 1.f);

/// Where drawing goes: a framebuffer object, its viewport and the projection used in it.
struct RenderTarget {
    uint32_t framebuffer = 0;
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    Mat4 projection;
};

/// The framebuffer pixels around `region` (node space) of a node drawn with `transform` into
/// `target`: the box around its corners after the transform, the projection and the viewport
/// mapping, origin at the lower left.
Rect pixelBoundsOf(const Rect& region, const Mat4& transform, const RenderTarget& target);

/// Levels by which a colour channel drawn as a quad's parts may differ from the whole quad:
/// a part interpolates its texture coordinates from other corners, which can move a filtered
/// sample by a level, and a part may be cut into parts again.
constexpr int kPartEdgeLevels = 2;

/// Cuts a quad into parts of its own inside rectangles of whole framebuffer pixels of a
/// target: each part has its corners, texture coordinates and colours in proportion, so it
/// draws those pixels as the quad clipped to them does, and batches with other quads. Only a
/// quad upright on the pixel grid under an affine projection can be cut.
class QuadClipper {
public:
    QuadClipper(const Quad& quad, const RenderTarget& target);
    bool isUpright() const { return m_upright; }
    /// The part inside `pixels`; false, leaving `part` as it was, when the quad lies outside
    /// them or is not upright.
    bool clip(const Rect& pixels, Quad& part) const;

private:
    Quad m_quad;
    // The framebuffer x of the left and right corners and y of the bottom and top ones.
    double m_blX = 0, m_brX = 0, m_blY = 0, m_tlY = 0;
    bool m_upright = false;
};

/// Whether a source of (0, 0, 0, 0) blended with `blend` leaves the target as it was: true when
/// the destination factor is one for such a source.
bool clearSourceKeepsTarget(const BlendFunc& blend);

/// Whether a source of alpha one blended with `blend` gives the source itself, as drawing it
/// with blending disabled does: the normal blends, source factor one or the source alpha and
/// destination factor one minus the source alpha.
bool opaqueSourceReplacesTarget(const BlendFunc& blend);

/// Counters of executed queues.
struct RenderStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
    /// Framebuffer pixels the drawn quads cover, each quad clipped to its target's viewport and
    /// clip: the fill work of the queue, counted the same way on every machine.
    double pixels = 0;
};

/// Records drawing commands and executes them in order. Consecutive quads that share
/// texture, program state and blend function are drawn with one call; custom commands and
/// target changes end a batch. Executing happens at the end of a frame or on `render()`.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Queues `count` quads (copied) drawn with `texture` (null: untextured white), the program
    /// state (null: the default textured-quad program) and the blend function.
    void addQuads(Texture2D* texture, ProgramState* state, const BlendFunc& blend,
                  const Quad* quads, size_t count);
    /// Queues one quad as `addQuads` does, which replaces each pixel of `replaced` (framebuffer
    /// pixels of the queued target) that it covers with its source alone, whatever lay there:
    /// for a source known to be opaque there under a blend that keeps an opaque source as is.
    /// What was queued before it in the same target is then not drawn in those pixels.
    void addReplacingQuad(Texture2D* texture, const BlendFunc& blend, const Quad& quad,
                          const std::vector<Rect>& replaced);
    /// Queues a function that runs with the GL context current, between batches.
    void addCommand(std::function<void()> command);
    /// Queues a switch to `target`; `popTarget` returns to the previous one.
    void pushTarget(const RenderTarget& target);
    void popTarget();
    /// Queues a clip: later drawing in the current target only reaches `pixels` (the target's
    /// framebuffer pixels, origin at the lower left), intersected with the clips already pushed
    /// in that target. A pushed target starts unclipped. `popClipRect` ends the latest clip.
    void pushClipRect(const Rect& pixels);
    void popClipRect();
    /// Executes and empties the queue now.
    void render();

    /// The target drawing starts in each time the queue executes (the screen).
    void setBaseTarget(const RenderTarget& target) { m_baseTarget = target; }
    const RenderTarget& getBaseTarget() const { return m_baseTarget; }
    /// The target in effect where the next command is queued.
    const RenderTarget& getQueuedTarget() const;
    /// Appends to `pixels` the framebuffer pixels of the queued target that what was queued
    /// into it since it was pushed, or since the last call, may change: the box of each quad
    /// within the clip it was queued under, and the whole viewport for each custom command
    /// (which may draw anything). Starts afresh.
    void takeQueuedDrawing(std::vector<Rect>& pixels);

    /// Whether the queue leaves out drawing that cannot show: quads that change nothing, and
    /// parts of quad commands that later drawing overwrites; sprites and canvases follow it
    /// (`doesVisibilityWork`). On by default; off, every quad is drawn whole as queued, which
    /// gives the same pixels and serves as the reference to compare against.
    void setVisibilityWork(bool on) { m_visibilityWork = on; }
    bool doesVisibilityWork() const { return m_visibilityWork; }

    /// The counters of the last executed queue.
    const RenderStats& getStats() const { return m_stats; }
    /// The counters summed over every queue executed since the renderer was made.
    const RenderStats& getTotalStats() const { return m_totalStats; }
    /// Number of commands waiting.
    size_t pendingCommands() const { return m_commands.size(); }

private:
    // One queued step. Quad runs hold a range of the quad array and their material (texture
    // and program state retained until executed); the others index their own arrays.
    struct Command {
        enum class Kind : uint8_t { Quads, Custom, PushTarget, PopTarget, PushClip, PopClip };
        Kind kind = Kind::Quads;
        Texture2D* texture = nullptr;
        ProgramState* state = nullptr;
        BlendFunc blend;
        size_t first = 0;
        size_t count = 0;
    };

    // What later drawing leaves of a quad command's pixels: all of them, or the pieces
    // `first` to `first + count` of the visible pieces (none: hidden). Once the pieces are
    // cut into quads of the command's own, it is drawn whole or hidden.
    struct VisibleParts {
        bool whole = true;
        size_t first = 0, count = 0;
    };

    // Pixels that the quad at index `quad` of the quad array replaces where it covers them.
    struct ReplacedPixels {
        size_t quad;
        Rect pixels;
    };

    // A quad command's pixels: the box it may reach, the pixels in `firstWritten` onwards of
    // the written list that it certainly overwrites, and its stretch of the queue.
    struct Footprint {
        Rect drawn;
        size_t firstWritten = 0, writtenCount = 0;
        unsigned stretch = 0;
    };

    // The GL objects the queue draws with, created on first use.
    void setupBuffers();
    void uploadQuads(const std::vector<Quad>& quads);
    // Fills the visible parts of every executing command: quads drawn unblended, and replacing
    // quads where they replace, overwrite whatever earlier commands drew under them in the
    // same target.
    void findVisibleParts();
    void measureFootprints(std::vector<Footprint>& footprints, std::vector<Rect>& written);
    // Turns the visible pieces of commands into quads of their own (`QuadClipper`).
    void cutIntoPieces();
    // Appends the parts of the command's quads in its pieces to the executing quads; false,
    // appending nothing, when a quad is not upright.
    bool appendPieceQuads(const Command& command, const VisibleParts& parts);
    void execute(const Command& command, const VisibleParts& parts);
    // Updates the executing target and clip stacks for a command, without GL calls.
    void followStacks(const Command& command);
    void drawQuads(const Command& command, const VisibleParts& parts);
    // Draws quads of the command with the pixel counts clipped to `bounds`.
    void drawBatch(const Command& command, size_t firstQuad, size_t quadCount, const Rect& bounds);
    // Binds the framebuffer, viewport and clip of the target on top of the executing stack.
    void applyCurrentTarget();
    void applyCurrentClip();
    // The current target's viewport within its clip, in framebuffer pixels.
    Rect drawableBounds() const;
    const RenderTarget& currentTarget() const;
    void releaseCommands(std::vector<Command>& commands);
    // Records drawing that may change `pixels` of the queued target.
    void noteQueuedDrawing(const Rect& pixels);
    // The queued target's viewport within its open clip, in framebuffer pixels.
    Rect queuedDrawableBounds() const;

    // The queue being recorded; `render` swaps it with the executing set so the vectors keep
    // their capacity from frame to frame.
    std::vector<Command> m_commands;
    std::vector<Quad> m_quads;
    std::vector<std::function<void()>> m_customs;
    std::vector<RenderTarget> m_queuedTargets;
    std::vector<Rect> m_queuedClips;
    std::vector<ReplacedPixels> m_replaced;  // in the order of their quads
    std::vector<Command> m_executingCommands;
    std::vector<Quad> m_executingQuads;
    std::vector<std::function<void()>> m_executingCustoms;
    std::vector<RenderTarget> m_executingTargets;
    std::vector<Rect> m_executingClips;
    std::vector<ReplacedPixels> m_executingReplaced;
    std::vector<VisibleParts> m_visibleParts;  // one per executing command
    std::vector<Rect> m_visiblePieces;
    // Targets pushed and not yet popped: while queuing, and in GL while executing.
    std::vector<RenderTarget> m_queuedTargetStack;
    std::vector<RenderTarget> m_targetStack;
    // Open clips per target level (the base target first), while queuing and while executing;
    // the executing entries are already intersected with the ones below them.
    std::vector<unsigned> m_queuedClipDepths{0};
    // The clips open while queuing, each already intersected with those below it in its target.
    std::vector<Rect> m_queuedClipStack;
    // Per queued target level, the pixels what was queued there may change (takeQueuedDrawing).
    std::vector<std::vector<Rect>> m_queuedDrawing{1};
    std::vector<std::vector<Rect>> m_clipStacks{1};
    RenderTarget m_baseTarget;
    RenderStats m_stats;
    RenderStats m_totalStats;
    bool m_rendering = false;
    bool m_visibilityWork = true;
    ShaderProgram* m_defaultProgram = nullptr;
    uint32_t m_vertexBuffer = 0;
    uint32_t m_indexBuffer = 0;
    uint32_t m_whiteTexture = 0;
    size_t m_bufferQuadCapacity = 0;
};

}  // namespace eng
