#pragma once

#include <string>

namespace arena {

/// A linked GLSL program; the attribute slots are fixed (0 position, 1 normal, 2 uv, 3 colour) so every
/// program reads the same vertex layout.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram &) = delete;
    ShaderProgram &operator=(const ShaderProgram &) = delete;

    /// Compiles and links; false with the compiler's message (and `name`) in `error`.
    bool Build(const char *name, const char *vertexSource, const char *fragmentSource, std::string &error);
    void Use() const;
    /// -1 when the program has no such uniform (or the compiler dropped it).
    int Uniform(const char *name) const;
    unsigned id() const { return m_program; }

private:
    unsigned m_program = 0;
};

}  // namespace arena
