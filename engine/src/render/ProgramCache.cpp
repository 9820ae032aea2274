/*
 * Hands out shader programs by string key and builds the two built-in ones when they are first
 * asked for. getProgram looks in the map first, then falls back to createBuiltin, which picks a
 * fragment source by key and joins it to the default vertex source. A program that builds goes
 * into the map, so later requests skip the build. addProgram puts a caller's program into the same
 * map, and reset empties it, after which built-ins are built again on demand.
 */
#include "engine/render/ProgramCache.h"

#include "engine/core/Log.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

const char* const ProgramCache::POSITION_TEXTURE_COLOR = "PositionTextureColor";
const char* const ProgramCache::POSITION_COLOR = "PositionColor";

namespace {

const char* const kTextureColorFragment =
    "uniform sampler2D u_texture;\n"
    "varying vec2 v_texCoord;\n"
    "varying vec4 v_color;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;\n"
    "}\n";

const char* const kColorFragment =
    "varying vec2 v_texCoord;\n"
    "varying vec4 v_color;\n"
    "void main() {\n"
    "    gl_FragColor = v_color;\n"
    "}\n";

}  // namespace

ProgramCache* ProgramCache::getInstance() {
    static ProgramCache instance;
    return &instance;
}

ShaderProgram* ProgramCache::getProgram(const std::string& key) {
    if (ShaderProgram* program = m_programs.at(key))
        return program;
    // A null result is not stored, so each later request for the same key tries again and logs
    // again.
    ShaderProgram* program = createBuiltin(key);
    if (program)
        m_programs.insert(key, program);
    return program;
}

void ProgramCache::addProgram(const std::string& key, ShaderProgram* program) {
    if (!program) {
        logWarn("ProgramCache: null program for key '%s' ignored", key.c_str());
        return;
    }
    m_programs.insert(key, program);
}

void ProgramCache::reset() {
    m_programs.clear();
}

ShaderProgram* ProgramCache::createBuiltin(const std::string& key) {
    const char* fragment = nullptr;
    if (key == POSITION_TEXTURE_COLOR)
        fragment = kTextureColorFragment;
    if (key == POSITION_COLOR)
        fragment = kColorFragment;
    if (!fragment) {
        logWarn("ProgramCache: no program under key '%s'", key.c_str());
        return nullptr;
    }
    ShaderProgram* program = ShaderProgram::create(ShaderProgram::defaultVertexSource(), fragment);
    if (!program)
        logError("ProgramCache: built-in program '%s' failed to build", key.c_str());
    return program;
}

}  // namespace eng
