#include "ShaderPrograms.hxx"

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

// A light fixed to the camera, a little above and right of the view axis so
// that faces of different orientation shade apart; lit on both sides so open
// shells and mirrored placements look the same from behind. Alpha passes
// through for translucent faces.
const char* const ShadedFragmentSource = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    const vec3 lightDir = vec3(0.18549556, 0.32461723, 0.92747779);
    float facing = abs(dot(normalize(vNormal), lightDir));
    float light = 0.3 + 0.7 * facing;
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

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
    shaded = Link(ShadedVertexSource, ShadedFragmentSource, error);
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
