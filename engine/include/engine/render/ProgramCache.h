#pragma once
// Shader programs shared under a name, with the engine's built-in programs.

#include <string>

#include "engine/core/RefMap.h"

namespace eng {

class ShaderProgram;

/// Holds programs by key. The built-in programs are compiled on first request, which needs the
/// GL context current.
class ProgramCache {
public:
    /// Texture sampled at `v_texCoord` times the vertex colour: the default for quads.
    static const char* const POSITION_TEXTURE_COLOR;
    /// The vertex colour alone.
    static const char* const POSITION_COLOR;

    static ProgramCache* getInstance();

    /// The program under `key`, building a built-in one on demand; null (logged) when unknown
    /// or when a built-in program fails to build.
    ShaderProgram* getProgram(const std::string& key);
    /// Stores `program` (retained) under `key`, replacing any program held there.
    void addProgram(const std::string& key, ShaderProgram* program);
    /// Drops every program (for tests and after the GL context is lost).
    void reset();

private:
    ProgramCache() = default;
    ShaderProgram* createBuiltin(const std::string& key);

    RefMap<std::string, ShaderProgram> m_programs;
};

}  // namespace eng
