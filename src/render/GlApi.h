#pragma once

// The OpenGL 3.3 core entry points the renderer uses, fetched from the driver once a context exists.
// Only the renderer's own .cpp files include this; its public headers stay free of GL.
#include <GL/glcorearb.h>

#include <string>

namespace arena::gl {

#define ARENA_GL_FUNCTIONS(X)                                                                           \
    X(PFNGLGETSTRINGPROC, GetString)                                                                    \
    X(PFNGLGETERRORPROC, GetError)                                                                      \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                \
    X(PFNGLCLEARPROC, Clear)                                                                            \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                  \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                                                  \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                      \
    X(PFNGLENABLEPROC, Enable)                                                                          \
    X(PFNGLDISABLEPROC, Disable)                                                                        \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                                    \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                    \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                    \
    X(PFNGLCULLFACEPROC, CullFace)                                                                      \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                    \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                            \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                    \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                  \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                                                  \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                                                  \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                \
    X(PFNGLFINISHPROC, Finish)                                                                          \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                        \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                        \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                  \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                  \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                  \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                  \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                            \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                            \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                        \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                              \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                  \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                              \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                              \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                            \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                      \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                              \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                            \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                              \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                  \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                              \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                    \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                            \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                  \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                  \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                    \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                    \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                    \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                    \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                    \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                                      \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                      \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                  \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                            \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                            \
    X(PFNGLTEXPARAMETERFVPROC, TexParameterfv)                                                          \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                            \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                          \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                          \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                        \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                        \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                              \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                          \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                  \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

#define ARENA_GL_DECLARE(type, name) extern type name;
// Expanded inside the namespace, so code in arena writes gl::Clear(mask) and calls through the
// pointer with ordinary function syntax. All including files share the same variables, so one
// successful Load serves the whole renderer. On some platforms, Windows among them, the addresses
// may depend on the context that was current when they were fetched, so they should not be assumed
// to hold for a different one.
ARENA_GL_FUNCTIONS(ARENA_GL_DECLARE)
#undef ARENA_GL_DECLARE

/// Fetches every entry point through SDL; false with the names that are missing in `error`.
/// Needs a current context; later calls return the first result.
bool Load(std::string &error);

}  // namespace arena::gl
