#pragma once
// A shader program together with the uniform values one node draws with.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

class ShaderProgram;
class Texture2D;

/// Uniform values for one use of a program. Several states can share a program and keep
/// their own values; `apply` uploads them each time the state draws. Setting a name the
/// program does not declare is harmless (the value is kept but uploads nowhere).
class ProgramState : public Ref {
public:
    /// A state for `program` (retained); null (logged) when `program` is null.
    static ProgramState* create(ShaderProgram* program);

    ShaderProgram* getProgram() const { return m_program; }

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    /// Binds `texture` (retained) to texture `unit` and sets the sampler uniform to it. Unit 0
    /// belongs to the quad's own texture, so `unit` must be at least 1 (logged otherwise).
    void setUniformTexture(const std::string& name, Texture2D* texture, int unit);

    /// Uses the program, uploads every value and binds the extra textures to their units
    /// (texture unit 0 is active again afterwards).
    void apply() const;

    ProgramState() = default;
    bool init(ShaderProgram* program);

protected:
    ~ProgramState() override;

private:
    enum class UniformType { Int, Float, Vec2, Texture };
    struct Uniform {
        std::string name;
        int location = -1;
        UniformType type = UniformType::Float;
        float values[2] = {};
        int intValue = 0;
        Texture2D* texture = nullptr;
    };
    Uniform& uniformNamed(const std::string& name, UniformType type);

    ShaderProgram* m_program = nullptr;
    std::vector<Uniform> m_uniforms;
};

}  // namespace eng
