#pragma once

#include "GlApi.hxx"

#include <utility>

namespace velmor::internal {

/// Owner of one GL object name; `Release` is the matching glDelete* call.
/// Must be destroyed while the context that made it is current, or abandoned.
template <void (*Release)(GLuint)> class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint name) : myName(name) {}
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    GlName(GlName&& other) noexcept : myName(std::exchange(other.myName, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        if (this != &other) {
            Reset();
            myName = std::exchange(other.myName, 0);
        }
        return *this;
    }
    ~GlName() { Reset(); }

    GLuint Get() const { return myName; }
    explicit operator bool() const { return myName != 0; }
    void Reset() {
        if (myName != 0) {
            Release(myName);
            myName = 0;
        }
    }
    /// Forgets the name without deleting it, for when its context cannot be
    /// made current: a delete would reach whatever context is current
    /// instead. Destroying the context frees the object.
    void Abandon() noexcept { myName = 0; }

private:
    GLuint myName = 0;
};

namespace gl_release {
inline void Buffer(GLuint n) {
    Gl().DeleteBuffers(1, &n);
}
inline void VertexArray(GLuint n) {
    Gl().DeleteVertexArrays(1, &n);
}
inline void Framebuffer(GLuint n) {
    Gl().DeleteFramebuffers(1, &n);
}
inline void Renderbuffer(GLuint n) {
    Gl().DeleteRenderbuffers(1, &n);
}
inline void Shader(GLuint n) {
    Gl().DeleteShader(n);
}
inline void Program(GLuint n) {
    Gl().DeleteProgram(n);
}
inline void Texture(GLuint n) {
    Gl().DeleteTextures(1, &n);
}
} // namespace gl_release

using GlBuffer = GlName<gl_release::Buffer>;
using GlVertexArray = GlName<gl_release::VertexArray>;
using GlFramebuffer = GlName<gl_release::Framebuffer>;
using GlRenderbuffer = GlName<gl_release::Renderbuffer>;
using GlShader = GlName<gl_release::Shader>;
using GlProgram = GlName<gl_release::Program>;
using GlTexture = GlName<gl_release::Texture>;

inline GlBuffer MakeBuffer() {
    GLuint n = 0;
    Gl().GenBuffers(1, &n);
    return GlBuffer(n);
}
inline GlVertexArray MakeVertexArray() {
    GLuint n = 0;
    Gl().GenVertexArrays(1, &n);
    return GlVertexArray(n);
}
inline GlTexture MakeTexture() {
    GLuint n = 0;
    Gl().GenTextures(1, &n);
    return GlTexture(n);
}
inline GlFramebuffer MakeFramebuffer() {
    GLuint n = 0;
    Gl().GenFramebuffers(1, &n);
    return GlFramebuffer(n);
}
inline GlRenderbuffer MakeRenderbuffer() {
    GLuint n = 0;
    Gl().GenRenderbuffers(1, &n);
    return GlRenderbuffer(n);
}

} // namespace velmor::internal
