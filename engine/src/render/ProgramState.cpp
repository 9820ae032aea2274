/*
 * Keeps a retained program together with named uniform values and sends them to GL when apply
 * runs. The setters go through uniformNamed, which finds or adds the entry for a name and stamps
 * its type, so the last value set under a name is the one apply sends. Textures stay retained
 * while an entry holds them.
 */
#include "engine/render/ProgramState.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace eng {

ProgramState* ProgramState::create(ShaderProgram* program) {
    return createWithInit<ProgramState>(program);
}

bool ProgramState::init(ShaderProgram* program) {
    if (!program) {
        logWarn("ProgramState: cannot create a state without a program");
        return false;
    }
    assignRetained(m_program, program);
    return true;
}

ProgramState::~ProgramState() {
    for (Uniform& uniform : m_uniforms)
        safeRelease(uniform.texture);
    safeRelease(m_program);
}

// Use the returned reference before the next call, since adding a name may move the entries.
ProgramState::Uniform& ProgramState::uniformNamed(const std::string& name, UniformType type) {
    auto it = std::find_if(m_uniforms.begin(), m_uniforms.end(),
                           [&](const Uniform& uniform) { return uniform.name == name; });
    if (it == m_uniforms.end()) {
        Uniform uniform;
        uniform.name = name;
        // Looked up once, when the name is first set. A name the program does not use gets a
        // negative location, and apply skips it.
        uniform.location = m_program->getUniformLocation(name);
        m_uniforms.push_back(uniform);
        it = m_uniforms.end() - 1;
    }
    // An entry that turns from a texture into a number gives its texture up here. When it stays a
    // texture, assignRetained in setUniformTexture does the exchange.
    if (type != UniformType::Texture)
        safeRelease(it->texture);
    it->type = type;
    return *it;
}

void ProgramState::setUniformInt(const std::string& name, int value) {
    uniformNamed(name, UniformType::Int).intValue = value;
}

void ProgramState::setUniformFloat(const std::string& name, float value) {
    uniformNamed(name, UniformType::Float).values[0] = value;
}

void ProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    Uniform& uniform = uniformNamed(name, UniformType::Vec2);
    uniform.values[0] = value.x;
    uniform.values[1] = value.y;
}

void ProgramState::setUniformTexture(const std::string& name, Texture2D* texture, int unit) {
    if (unit < 1) {
        logWarn("ProgramState: texture '%s' needs a unit >= 1 (unit 0 is the quad's), got %d",
                name.c_str(), unit);
        return;
    }
    if (!texture) {
        logWarn("ProgramState: null texture for '%s' ignored", name.c_str());
        return;
    }
    // The entry is touched only after both checks, so a refused call leaves the earlier value in
    // place and apply finds a texture in every Texture entry.
    Uniform& uniform = uniformNamed(name, UniformType::Texture);
    assignRetained(uniform.texture, texture);
    uniform.intValue = unit;
}

void ProgramState::apply() const {
    m_program->use();
    bool boundTexture = false;
    for (const Uniform& uniform : m_uniforms) {
        if (uniform.location < 0)
            continue;
        switch (uniform.type) {
            case UniformType::Int:
                glUniform1i(uniform.location, uniform.intValue);
                break;
            case UniformType::Float:
                glUniform1f(uniform.location, uniform.values[0]);
                break;
            case UniformType::Vec2:
                glUniform2fv(uniform.location, 1, uniform.values);
                break;
            case UniformType::Texture:
                // The sampler takes the plain unit number, not the enum: unit 2 binds at
                // GL_TEXTURE0 + 2 and sends 2.
                glActiveTexture(GL_TEXTURE0 + uniform.intValue);
                glBindTexture(GL_TEXTURE_2D, uniform.texture->getName());
                glUniform1i(uniform.location, uniform.intValue);
                boundTexture = true;
                break;
        }
    }
    // Later texture binds that do not choose a unit would otherwise replace the last texture bound
    // here.
    if (boundTexture)
        glActiveTexture(GL_TEXTURE0);
}

}  // namespace eng
