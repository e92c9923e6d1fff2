#pragma once

#include "GlObjects.hxx"

#include <string>

namespace velmor::internal {

/// The two programs of a frame: lit triangles (position, normal, colour) and
/// unlit lines (position, colour). Both take `uViewProjection`; the lit one
/// also takes `uView` to bring normals into eye space for the headlight.
struct ShaderPrograms {
    GlProgram shaded;
    GLint shadedViewProjection = -1;
    GLint shadedView = -1;
    GlProgram lines;
    GLint linesViewProjection = -1;

    /// Compiles and links both into the current context; false with the
    /// compiler's log in `error`.
    bool Build(std::string& error);
    /// Forgets both programs without deleting them (GlName::Abandon).
    void Abandon() noexcept {
        shaded.Abandon();
        lines.Abandon();
    }
};

/// Sources of the lit program, also drawn by the bare-GL benchmark so that
/// both measure the same shader.
extern const char* const ShadedVertexSource;
/// The lit fragment shader, its light made of HeadlightShading's numbers.
const char* ShadedFragmentSource();

/// Attribute locations shared by both programs.
enum ShaderAttribute : GLuint {
    AttributePosition = 0,
    AttributeNormal = 1,
    AttributeColor = 2,
};

} // namespace velmor::internal
