#pragma once
// A linked GLSL ES 1.00 program with the engine's fixed attribute layout.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"

namespace eng {

/// A vertex and fragment stage linked into one GL program. Attributes are bound before
/// linking: `a_position` = 0 (vec4), `a_texCoord` = 1 (vec2), `a_color` = 2 (vec4 from
/// normalised unsigned bytes). Every program is expected to declare `u_projection` (mat4),
/// set by the renderer for the current target, and may declare `u_texture` (sampler2D on
/// unit 0), the quad's texture.
class ShaderProgram : public Ref {
public:
    static constexpr uint32_t ATTRIB_POSITION = 0;
    static constexpr uint32_t ATTRIB_TEX_COORD = 1;
    static constexpr uint32_t ATTRIB_COLOR = 2;

    /// Compiles and links the two stages; the sources are bodies without a version line
    /// ("#version 100" is prepended, and a default float precision to the fragment stage).
    /// Compile and link errors are logged with GL's info log; returns null then. Needs the GL
    /// context current.
    static ShaderProgram* create(const std::string& vertexSource,
                                 const std::string& fragmentSource);
    /// The standard textured-quad vertex stage: position through `u_projection`, texture
    /// coordinates to `v_texCoord` and the vertex colour to `v_color`.
    static const char* defaultVertexSource();

    /// Makes this the current GL program.
    void use() const;
    /// The location of a uniform, looked up once and cached; -1 when the program has none.
    int getUniformLocation(const std::string& name) const;

    ShaderProgram() = default;
    bool init(const std::string& vertexSource, const std::string& fragmentSource);

protected:
    ~ShaderProgram() override;

private:
    uint32_t m_program = 0;
    mutable std::unordered_map<std::string, int> m_uniformLocations;
};

}  // namespace eng
