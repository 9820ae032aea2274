/*
 * Stamps a brush sprite into an off-screen canvas, with a fragment shader that swaps the brush's
 * colours for those of the target picture at the same place. The setters write uniforms into the
 * program state attached to the brush sprite, so setBrushShader has to attach one before they can
 * steer the painting. A stroke is first cut into points; each point is mapped from world space to
 * the canvas picture, turned into a target offset, and drawn and rendered before the next one
 * starts. Blending is held by the brush sprite, apart from the uniforms, and follows the brush
 * type.
 */
#include "codebase/component/scribble/Scribble.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GL.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

using namespace eng;

namespace {

// Texture units of the shader's own samplers; unit 0 holds the quad's (brush) texture.
constexpr int kBrushUnit = 1;
constexpr int kTargetUnit = 2;

// Brush texel t (0 to 1 across the brush, v growing downwards) picks the target texel at the
// same canvas place; the brush only decides where and how strongly.
const char* const kFragmentSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#endif
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform vec2 v_texSize_brush;
uniform vec2 v_texSize_target;
uniform vec2 v_texCoord_target;
uniform float f_alpha_value_brush;
uniform float f_alpha_value_target;
uniform int v_solid_brush;
uniform float v_solid_rate;
uniform int anti_aliasing_brush;
void main() {
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush)
        discard;
    vec2 targetCoord = (v_texCoord_target + v_texCoord * v_texSize_brush) / v_texSize_target;
    vec4 target = texture2D(s_texture_target, targetCoord);
    if (target.a < f_alpha_value_target)
        discard;
    vec4 colour = v_color * target;
    if (anti_aliasing_brush != 0)
        colour *= brush.a;
    if (v_solid_brush != 0)
        gl_FragColor = colour;
    else
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0 - v_solid_rate);
}
)";

constexpr uint32_t kZero = GL_ZERO;
constexpr uint32_t kOne = GL_ONE;
constexpr uint32_t kSrcAlpha = GL_SRC_ALPHA;
constexpr uint32_t kOneMinusSrcAlpha = GL_ONE_MINUS_SRC_ALPHA;

// The factors work on what the shader outputs. With soft edges, a brush alpha of 0.5 over an
// opaque target outputs half-strength colour, and paint mode keeps 1 - 0.5 = half of the canvas
// beneath it. Without soft edges paint mode replaces the canvas pixel outright. Erasing adds no
// colour and only scales what is there.
BlendFunc blendFor(BrushType type, bool antiAliasing) {
    switch (type) {
        case kBrushPaint:
            return antiAliasing ? BlendFunc{kOne, kOneMinusSrcAlpha} : BlendFunc{kOne, kZero};
        case kBrushBlend:
            return {kOne, kOneMinusSrcAlpha};
        case kBrushAlphaBlend:
            return {kSrcAlpha, kOneMinusSrcAlpha};
        case kBrushErase:
            return {kZero, kSrcAlpha};
    }
    // Reached by a number outside the enum, which then overwrites like hard-edged paint mode.
    return {kOne, kZero};
}

// Built once and kept for the process: painters differ only in their program states' values.
ShaderProgram* painterProgram() {
    static ShaderProgram* s_program = nullptr;
    // A failed build leaves the pointer null, so the next call tries again.
    if (!s_program) {
        s_program = Scribble::loadShader(kFragmentSource, Scribble::kShaderName);
        if (s_program)
            s_program->retain();
    }
    return s_program;
}

// The whole tree shares one state, so a uniform set through the brush also holds for its children.
void giveStateToTree(Node* node, ProgramState* state) {
    node->setProgramState(state);
    for (Node* child : node->getChildren())
        giveStateToTree(child, state);
}

// The canvas picture's transform into world space; the picture is drawn by the canvas, not
// as its child.
Mat4 canvasPictureToWorld(RenderTexture* canvas) {
    // The picture's own placement applies first, then that of the canvas; paint inverts the
    // product to get from world to picture.
    return canvas->getNodeToWorldTransform() * canvas->getSprite()->getNodeToParentTransform();
}

}  // namespace

const char* const Scribble::kShaderName = "kScribbleShaderName";

Scribble::Scribble(Sprite* brush) {
    assignRetained(m_Brush, brush);
}

Scribble::~Scribble() {
    safeRelease(m_Brush);
    safeRelease(m_Target);
}

ShaderProgram* Scribble::loadShader(const std::string& fragmentSource, const std::string& key) {
    ShaderProgram* program =
        ShaderProgram::create(ShaderProgram::defaultVertexSource(), fragmentSource);
    ENG_CHECK_GL();
    if (program)
        ProgramCache::getInstance()->addProgram(key, program);
    return program;
}

// Asked from the sprite on each use instead of being kept in a field, so the setters write to
// whichever state the brush holds now.
ProgramState* Scribble::brushState() const {
    return m_Brush ? m_Brush->getProgramState() : nullptr;
}

void Scribble::setBrushShader() {
    if (!m_Brush)
        return;
    ShaderProgram* program = painterProgram();
    ProgramState* current = brushState();
    // A brush already on the painters' program keeps its state, and with it the thresholds and
    // solid setting made since; the resets below run only for a new state.
    if (!program || (current && current->getProgram() == program))
        return;
    ProgramState* state = ProgramState::create(program);
    if (!state)
        return;
    // Has to come before the setters below, since they find the state through the brush.
    giveStateToTree(m_Brush, state);
    // The program keeps the last uploaded value of any uniform a state leaves unset, that is
    // another painter's: the new state gets every value this painter draws with.
    setAntiAliasingBrush(m_AntiAliasing);
    // At 0 the brush test still drops fully transparent brush pixels, because it discards on
    // equality; the target test is strict and drops nothing at 0.
    setBrushAlphaTestValue(0.f);
    setTargetAlphaTestValue(0.f);
    setTargetSolid(true, 1.f);
    setBrushTexture();
    // Before the first setTarget there is no target and this does nothing; setTarget uploads the
    // values later.
    setTargetTexture(m_Target);
}

void Scribble::setBrush(Texture2D* texture) {
    if (!m_Brush || !texture)
        return;
    m_Brush->setTexture(texture);
    // The rectangle spans the new texture, so the size uploaded by setBrushTexture below is that
    // of the new brush.
    m_Brush->setTextureRect(Rect(Vec2(), texture->getContentSize()));
    // Taking a texture resets a sprite's blending; the brush keeps its mode's.
    m_Brush->setBlendFunc(blendFor(m_BrushType, m_AntiAliasing));
    setBrushTexture();
}

void Scribble::setBrushTexture() {
    ProgramState* state = brushState();
    if (!state)
        return;
    // The shader adds this size to the target offset and divides by the target size, so all three
    // must be in the same units.
    const Size size = m_Brush->getContentSize();
    state->setUniformVec2("v_texSize_brush", Vec2(size.width, size.height));
    if (Texture2D* texture = m_Brush->getTexture())
        state->setUniformTexture("s_texture_brush", texture, kBrushUnit);
}

// The flag is read at this moment only; turning soft edges on or off later does not redo the
// blending.
void Scribble::setBrushType(BrushType type) {
    m_BrushType = type;
    if (m_Brush)
        m_Brush->setBlendFunc(blendFor(type, m_AntiAliasing));
}

// Updates the uniform but not the blend function. Paint mode blends differently with soft edges,
// so call this before setBrushType or setBrush, which pick the factors from the flag.
void Scribble::setAntiAliasingBrush(bool on) {
    m_AntiAliasing = on;
    if (ProgramState* state = brushState())
        state->setUniformInt("anti_aliasing_brush", on ? 1 : 0);
}

void Scribble::setBrushAlphaTestValue(float value) {
    ENG_ASSERT(value >= 0.f && value <= 1.f, "Apha value must in [0.0,1.0]");
    if (ProgramState* state = brushState())
        state->setUniformFloat("f_alpha_value_brush", value);
}

// Unlike the brush threshold this one is strict: at 0.5 a target pixel of alpha 0.5 still paints.
void Scribble::setTargetAlphaTestValue(float value) {
    ENG_ASSERT(value >= 0.f && value <= 1.f, "Apha value must in [0.0,1.0]");
    if (ProgramState* state = brushState())
        state->setUniformFloat("f_alpha_value_target", value);
}

void Scribble::setTarget(Sprite* target) {
    // Targets are compared by texture, not by sprite. Another sprite on the same texture is
    // ignored along with its position, and the current sprite goes on deciding the alignment.
    const Texture2D* currentTexture = m_Target ? m_Target->getTexture() : nullptr;
    if (target && target->getTexture() == currentTexture)
        return;
    assignRetained(m_Target, target);
    setTargetTexture(target);
}

void Scribble::setTargetTexture(Sprite* target) {
    ProgramState* state = brushState();
    if (!target || !state)
        return;
    const Size size = target->getContentSize();
    state->setUniformVec2("v_texSize_target", Vec2(size.width, size.height));
    if (Texture2D* texture = target->getTexture())
        state->setUniformTexture("s_texture_target", texture, kTargetUnit);
}

// The rate counts only when not solid. In erase mode a rate of 0.25 outputs alpha 0.75, so each
// dab leaves three quarters of the canvas, while a rate of 1 wipes it.
void Scribble::setTargetSolid(bool solid, float rate) {
    if (ProgramState* state = brushState()) {
        state->setUniformInt("v_solid_brush", solid ? 1 : 0);
        state->setUniformFloat("v_solid_rate", rate);
    }
}

// Finds where the brush's top left corner falls inside the target, measured from the target's top
// left corner. The target's position is taken as its centre and read again for each dab, so moving
// the target sprite takes effect on the next one.
void Scribble::setPaintPosition(const Vec2& point) {
    ProgramState* state = brushState();
    if (!state || !m_Target)
        return;
    const Vec2 target = m_Target->getPosition();
    const Size targetSize = m_Target->getContentSize();
    const Size brushSize = m_Brush->getContentSize();
    // Example: a 200 x 100 target at (100, 50), a 20 x 20 brush and the point (60, 30) give x = 60
    // - 100 + 100 - 10 = 50 and y = 100 - (30 - 50 + 50 + 10) = 60. The subtraction from the
    // height turns the upward canvas axis into the downward texture axis.
    const float x = point.x - target.x + targetSize.width / 2 - brushSize.width / 2;
    const float y =
        targetSize.height - (point.y - target.y + targetSize.height / 2 + brushSize.height / 2);
    state->setUniformVec2("v_texCoord_target", Vec2(x, y));
}

std::vector<Vec2> Scribble::interpolate(const Vec2& from, const Vec2& to, int step) {
    std::vector<Vec2> points;
    const Vec2 delta = to - from;
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // An infinite or NaN length cannot be converted to int, so such a segment gives no points.
    if (!std::isfinite(distance))
        return points;
    const int count = static_cast<int>(distance);
    // Brushes narrower than 4 units give a step of 0; one unit keeps the loop finite.
    const int stride = step < 1 ? 1 : step;
    // From (0, 0) to (10, 0) with step 4 this yields x = 0, 4 and 8. A length below 1 truncates to
    // a count of 0, which also keeps the division away from a zero distance.
    for (int i = 0; i < count; i += stride)
        points.push_back(from + delta * (static_cast<float>(i) / distance));
    return points;
}

void Scribble::paint(RenderTexture* canvas, const Vec2& point) {
    paint(canvas, std::vector<Vec2>{point});
}

void Scribble::paint(RenderTexture* canvas, const Vec2& from, const Vec2& to) {
    if (!m_Brush)
        return;
    // A brush 40 wide at scale 0.5 gives 40 / 4 * 0.5 = 5 units between dabs, measured in the
    // coordinates of the two ends, before they are mapped to the picture.
    const int step = static_cast<int>(m_Brush->getContentSize().width / 4 * m_Brush->getScaleX());
    paint(canvas, interpolate(from, to, step));
}

void Scribble::paint(RenderTexture* canvas, const std::vector<Vec2>& points) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!canvas || !m_Brush || !renderer || points.empty())
        return;
    // Computed once for the whole stroke, as the canvas stays put while its dabs are drawn.
    const Mat4 worldToPicture = canvasPictureToWorld(canvas).inverse();
    const Size size = canvas->getSprite()->getContentSize();
    for (const Vec2& point : points) {
        const Vec2 local = worldToPicture.transformPoint(point);
        // Written as a negated "inside" test so that NaN coordinates, which fail every comparison,
        // are skipped too. Only the centre counts: a dab centred just outside is dropped even if
        // the brush would overlap the edge.
        if (!(local.x >= 0.f && local.x <= size.width && local.y >= 0.f && local.y <= size.height))
            continue;
        setPaintPosition(local);
        // The brush is visited with an identity parent transform, so its position is directly a
        // place on the canvas picture.
        m_Brush->setPosition(local);
        canvas->begin();
        m_Brush->visit(renderer, Mat4::IDENTITY);
        canvas->end();
        // The target position is a uniform that the next dab changes: draw this one now.
        renderer->render();
    }
    // Submit the dabs before the caller switches or releases textures: the software
    // rasteriser otherwise keeps memory of textures released under unsubmitted draws.
    glFlush();
}

// The filter decides how the canvas is sampled when it is shown, not how dabs are written into it.
void Scribble::antiAliasing(RenderTexture* canvas) {
    if (canvas)
        canvas->getTexture()->setAntiAliasTexParameters();
}

void Scribble::disAntiAliasing(RenderTexture* canvas) {
    if (canvas)
        canvas->getTexture()->setAliasTexParameters();
}
