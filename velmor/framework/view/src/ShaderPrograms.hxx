#pragma once

#include "GlObjects.hxx"

#include <string>

namespace velmor::internal {

/// Uniform locations of one lit program.
struct ShadedProgram {
    GlProgram program;
    GLint viewProjection = -1;
    GLint view = -1;
    /// Textured programs only.
    GLint texTransform = -1;
    GLint texture = -1;
    GLint alphaMode = -1;
    GLint alphaCutoff = -1;
    GLint srgb = -1;
};

/// The programs of a frame: lit triangles (position, normal, colour), the
/// same with a texture (and texture coordinates), and unlit lines and points
/// (position, colour). All take `uViewProjection`; the lit ones also take
/// `uView` to bring normals into eye space for the headlight. Every program
/// places vertices with per-instance rows of a 3 x 4 matrix and multiplies
/// their colour by a per-instance colour; geometry drawn once in world
/// coordinates leaves those attributes at the identity and white
/// (SetWorldInstance).
struct ShaderPrograms {
    ShadedProgram shaded;
    ShadedProgram textured;
    GlProgram lines;
    GLint linesViewProjection = -1;

    /// Compiles and links the untextured programs into the current context;
    /// false with the compiler's log in `error`.
    bool Build(std::string& error);
    /// The same for the textured program, which only frames with textures
    /// need (unless it is built already).
    bool BuildTextured(std::string& error);
    /// Forgets the programs without deleting them (GlName::Abandon).
    void Abandon() noexcept {
        shaded.program.Abandon();
        textured.program.Abandon();
        lines.Abandon();
    }
};

/// Sources of the lit program, also drawn by the bare-GL benchmark so that
/// both measure the same shader.
extern const char* const ShadedVertexSource;
/// The lit fragment shader, its light made of HeadlightShading's numbers.
const char* ShadedFragmentSource();

/// Attribute locations shared by the programs.
enum ShaderAttribute : GLuint {
    AttributePosition = 0,
    AttributeNormal = 1,
    AttributeColor = 2,
    AttributeTexCoord = 3,
    /// Rows 0, 1 and 2 of the instance's matrix, then its colour.
    AttributeInstanceRow0 = 4,
    AttributeInstanceColor = 7,
};

/// Sets the instance attributes' current values to the identity and white,
/// for draws whose vertices are in world coordinates (their arrays disabled).
void SetWorldInstance();

} // namespace velmor::internal
