#include "ShaderPrograms.hxx"

#include "HeadlightShading.hxx"

#include <charconv>
#include <iterator>
#include <string>

namespace velmor::internal {

const char* const ShadedVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec3 vNormal;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vNormal = mat3(uView) * aNormal;
    vColor = aColor;
}
)";

namespace {
/// value in GLSL's spelling, whatever the process's locale.
std::string GlslNumber(double value) {
    char text[32];
    const std::to_chars_result end =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, 8);
    return std::string(text, end.ptr);
}

// The light of HeadlightShading, fixed to the camera and lit on both sides.
// Alpha passes through for translucent faces.
std::string MakeShadedFragmentSource() {
    using Light = HeadlightShading;
    return std::string("#version 330 core\n"
                       "in vec3 vNormal;\n"
                       "in vec4 vColor;\n"
                       "out vec4 fragColor;\n"
                       "void main() {\n"
                       "    const vec3 lightDir = vec3(") +
           GlslNumber(Light::Direction[0]) + ", " + GlslNumber(Light::Direction[1]) + ", " +
           GlslNumber(Light::Direction[2]) +
           ");\n"
           "    float facing = abs(dot(normalize(vNormal), lightDir));\n"
           "    float light = " +
           GlslNumber(Light::Ambient) + " + " + GlslNumber(Light::Diffuse) +
           " * facing;\n"
           "    fragColor = vec4(vColor.rgb * light, vColor.a);\n"
           "}\n";
}
} // namespace

const char* ShadedFragmentSource() {
    static const std::string theSource = MakeShadedFragmentSource();
    return theSource.c_str();
}

namespace {

const char* const LineVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vColor = aColor;
}
)";

// Drawn objects are opaque: the picture's alpha is the background's where
// nothing is drawn, 1 on objects, and coverage in between.
const char* const LineFragmentSource = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, 1.0); }
)";

GlShader Compile(GLenum kind, const char* source, std::string& error) {
    GlShader shader(Gl().CreateShader(kind));
    Gl().ShaderSource(shader.Get(), 1, &source, nullptr);
    Gl().CompileShader(shader.Get());
    GLint ok = GL_FALSE;
    Gl().GetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        Gl().GetShaderInfoLog(shader.Get(), sizeof log, nullptr, log);
        error = std::string("shader compilation failed: ") + log;
        return GlShader();
    }
    return shader;
}

GlProgram Link(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GlShader vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    GlShader fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!vertex || !fragment) {
        return GlProgram();
    }
    GlProgram program(Gl().CreateProgram());
    Gl().AttachShader(program.Get(), vertex.Get());
    Gl().AttachShader(program.Get(), fragment.Get());
    Gl().LinkProgram(program.Get());
    GLint ok = GL_FALSE;
    Gl().GetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        Gl().GetProgramInfoLog(program.Get(), sizeof log, nullptr, log);
        error = std::string("shader linking failed: ") + log;
        return GlProgram();
    }
    return program;
}

} // namespace

bool ShaderPrograms::Build(std::string& error) {
    shaded = Link(ShadedVertexSource, ShadedFragmentSource(), error);
    lines = Link(LineVertexSource, LineFragmentSource, error);
    if (!shaded || !lines) {
        return false;
    }
    shadedViewProjection = Gl().GetUniformLocation(shaded.Get(), "uViewProjection");
    shadedView = Gl().GetUniformLocation(shaded.Get(), "uView");
    linesViewProjection = Gl().GetUniformLocation(lines.Get(), "uViewProjection");
    return true;
}

} // namespace velmor::internal
