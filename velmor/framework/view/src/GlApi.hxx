/*
 * Declares the table through which the renderer reaches its GL functions, built from one X-macro
 * list. Because one list drives everything, each pointer's declaration, its lookup in GlApi.cxx
 * and the check for it cannot drift apart. GlFunctions holds one pointer per listed name, typed
 * exactly as GL's own prototype. Gl() fills the table once, and MissingGlFunction names the first
 * entry left null. A GL function called as Gl().Name must have its name in VELMOR_GL_FUNCTIONS, or
 * the call does not compile.
 */
#pragma once

// The GL functions the renderer calls, taken from OSMesa itself
// (OSMesaGetProcAddress) rather than bound by name when the renderer is
// loaded: a process may have another GL library loaded before it (a host
// program's libGL), whose functions of the same names would be called
// instead and draw nothing.
#if defined(GL_GLEXT_VERSION) && !defined(GL_GLEXT_PROTOTYPES)
#error "GlApi.hxx takes the functions' types from GL's prototypes: include it before GL's headers"
#endif
#ifndef GL_GLEXT_PROTOTYPES
// The prototypes are needed only so that decltype(&::glName) in GlFunctions finds a declared
// function. With this macro set, glext.h also declares the extension functions beyond gl.h's own.
#define GL_GLEXT_PROTOTYPES 1 // for the functions' types only
#endif
#include <GL/gl.h>
#include <GL/glext.h>

namespace velmor::internal {

// Each entry is a GL function name without its gl prefix, and X is applied to each entry in order.
// Here X declares a field; in GlApi.cxx it looks the function up and checks it. The order matters
// only to MissingGlFunction, which reports the first null entry. Every name must match a function
// that gl.h or glext.h declares, or the decltype below fails to compile.
#define VELMOR_GL_FUNCTIONS(X)                                                                     \
    X(ActiveTexture)                                                                               \
    X(AttachShader)                                                                                \
    X(BindBuffer)                                                                                  \
    X(BindFramebuffer)                                                                             \
    X(BindRenderbuffer)                                                                            \
    X(BindTexture)                                                                                 \
    X(BindVertexArray)                                                                             \
    X(BlendFuncSeparate)                                                                           \
    X(BlitFramebuffer)                                                                             \
    X(BufferData)                                                                                  \
    X(CheckFramebufferStatus)                                                                      \
    X(Clear)                                                                                       \
    X(ClearColor)                                                                                  \
    X(ClearDepth)                                                                                  \
    X(CompileShader)                                                                               \
    X(CreateProgram)                                                                               \
    X(CreateShader)                                                                                \
    X(DeleteBuffers)                                                                               \
    X(DeleteFramebuffers)                                                                          \
    X(DeleteProgram)                                                                               \
    X(DeleteRenderbuffers)                                                                         \
    X(DeleteShader)                                                                                \
    X(DeleteTextures)                                                                              \
    X(DeleteVertexArrays)                                                                          \
    X(DepthFunc)                                                                                   \
    X(DepthMask)                                                                                   \
    X(Disable)                                                                                     \
    X(DisableVertexAttribArray)                                                                    \
    X(DrawArrays)                                                                                  \
    X(DrawArraysInstanced)                                                                         \
    X(DrawElements)                                                                                \
    X(DrawElementsInstanced)                                                                       \
    X(Enable)                                                                                      \
    X(EnableVertexAttribArray)                                                                     \
    X(FramebufferRenderbuffer)                                                                     \
    X(GenBuffers)                                                                                  \
    X(GenFramebuffers)                                                                             \
    X(GenRenderbuffers)                                                                            \
    X(GenTextures)                                                                                 \
    X(GenVertexArrays)                                                                             \
    X(GetError)                                                                                    \
    X(GetIntegerv)                                                                                 \
    X(GetProgramInfoLog)                                                                           \
    X(GetProgramiv)                                                                                \
    X(GetShaderInfoLog)                                                                            \
    X(GetShaderiv)                                                                                 \
    X(GetUniformLocation)                                                                          \
    X(LinkProgram)                                                                                 \
    X(PixelStorei)                                                                                 \
    X(PointSize)                                                                                   \
    X(PolygonOffset)                                                                               \
    X(ReadPixels)                                                                                  \
    X(RenderbufferStorage)                                                                         \
    X(RenderbufferStorageMultisample)                                                              \
    X(ShaderSource)                                                                                \
    X(TexImage2D)                                                                                  \
    X(TexParameteri)                                                                               \
    X(Uniform1f)                                                                                   \
    X(Uniform1i)                                                                                   \
    X(UniformMatrix3fv)                                                                            \
    X(UniformMatrix4fv)                                                                            \
    X(UseProgram)                                                                                  \
    X(VertexAttrib4f)                                                                              \
    X(VertexAttribDivisor)                                                                         \
    X(VertexAttribPointer)                                                                         \
    X(Viewport)

/// One pointer per GL function the renderer calls: Gl().Clear(...) for
/// glClear(...).
struct GlFunctions {
// Token pasting turns X(Clear) into a field `decltype(&::glClear) Clear = nullptr;`. Each field
// thus has its GL function's exact signature and stays null until Gl() fills it. The leading ::
// picks the global declaration.
#define VELMOR_GL_DECLARE(name) decltype(&::gl##name) name = nullptr;
    // Expands to one pointer field per listed name, in list order.
    VELMOR_GL_FUNCTIONS(VELMOR_GL_DECLARE)
#undef VELMOR_GL_DECLARE
};

/// OSMesa's GL functions, looked up by the first call (any thread).
const GlFunctions& Gl();

/// The name of a GL function OSMesa does not offer ("glBlitFramebuffer"),
/// or null when it offers them all.
const char* MissingGlFunction();

} // namespace velmor::internal
