/*
 * Turns a vertex and a fragment source into one linked GL program and owns its id. Build compiles
 * both stages through Compile, fixes the attribute slots, links, and swaps the new program in only
 * after the link succeeds, so a failed rebuild leaves the earlier one in use. GL sets uniforms on
 * the program in use, so call Use before writing to a location that Uniform returned.
 */
#include "render/ShaderProgram.h"

#include "render/GlApi.h"

#include <vector>

namespace arena {

namespace {

// Returns 0 on failure. The log buffer holds at least one zeroed char, so it reads as an empty
// string when the driver reports no log.
GLuint Compile(GLenum kind, const char *source, std::string &error) {
    const GLuint shader = gl::CreateShader(kind);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
    gl::GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    gl::DeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    // The function pointer is tested too, since it is null if GL was never loaded.
    if (m_program && gl::DeleteProgram) gl::DeleteProgram(m_program);
}

bool ShaderProgram::Build(const char *name, const char *vertexSource, const char *fragmentSource, std::string &error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return error = std::string(name) + ": " + error, false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        gl::DeleteShader(vs);
        return error = std::string(name) + ": " + error, false;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    // Slot bindings take effect at link time, so they must come before LinkProgram. A name the
    // shader lacks, such as aNormal in a depth-only program, does no harm.
    gl::BindAttribLocation(program, 0, "aPosition");
    gl::BindAttribLocation(program, 1, "aNormal");
    gl::BindAttribLocation(program, 2, "aUv");
    gl::BindAttribLocation(program, 3, "aColor");
    gl::LinkProgram(program);
    // Attached shaders are only marked here; GL frees them together with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string(name) + ": link: " + log;
        gl::DeleteProgram(program);
        return false;
    }
    if (m_program) gl::DeleteProgram(m_program);
    m_program = program;
    return true;
}

void ShaderProgram::Use() const { gl::UseProgram(m_program); }

int ShaderProgram::Uniform(const char *name) const { return gl::GetUniformLocation(m_program, name); }

}  // namespace arena
