/*
 * Builds the GL programs a frame draws with and holds the GLSL sources they are compiled from. The
 * lit fragment shader is assembled at run time so that HeadlightShading's numbers are written into
 * the source. Link compiles a vertex and fragment source and links them, and BuildShaded then
 * reads the lit program's uniform locations. Build makes the untextured lit program and the line
 * program. BuildTextured makes the same lit sources with TEXTURED defined, and only once.
 * SetWorldInstance gives the instance attributes the values that leave world coordinates and
 * colours unchanged.
 */
#include "ShaderPrograms.hxx"

#include "HeadlightShading.hxx"

#include <charconv>
#include <iterator>
#include <string>

namespace velmor::internal {

// The instance's three rows are dotted with the homogeneous position, so each row yields one world
// coordinate. Normals are dotted with only the rows' xyz, which drops the translation, and are
// then turned into eye space by uView's rotation part.
const char* const ShadedVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 aRow0;
layout(location = 5) in vec4 aRow1;
layout(location = 6) in vec4 aRow2;
layout(location = 7) in vec4 aInstanceColor;
#ifdef TEXTURED
layout(location = 3) in vec2 aTexCoord;
uniform mat3 uTexTransform;
out vec2 vTexCoord;
#endif
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uViewProjection * vec4(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p), 1.0);
    vec3 n = vec3(dot(aRow0.xyz, aNormal), dot(aRow1.xyz, aNormal), dot(aRow2.xyz, aNormal));
    vNormal = mat3(uView) * n;
    vColor = aColor * aInstanceColor;
#ifdef TEXTURED
    vTexCoord = (uTexTransform * vec3(aTexCoord, 1.0)).xy;
#endif
}
)";

namespace {
/// value in GLSL's spelling, whatever the process's locale.
std::string GlslNumber(double value) {
    // Fixed notation with eight decimals writes 0.5 as "0.50000000". It always has a decimal
    // point, so GLSL reads the value as a float and not an int. The result is the same under any C
    // locale.
    char text[32];
    const std::to_chars_result end =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, 8);
    return std::string(text, end.ptr);
}

// The light of HeadlightShading, fixed to the camera and lit on both sides so
// open shells and mirrored placements look the same from behind. Alpha passes
// through for translucent faces.
//
// Textures: the GL decodes sRGB texels to light before filtering (so a far
// checkerboard averages to the grey of half the light); the filtered value
// is encoded back, because colours are display values everywhere else here.
std::string MakeShadedFragmentSource() {
    using Light = HeadlightShading;
    // abs() of the dot product lights a face the same from either side. uAlphaMode 1 discards
    // texels whose combined alpha is below the cutoff, and 2 multiplies the texel's alpha in.
    // Encode is sRGB's light-to-code curve.
    return std::string(R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform int uAlphaMode;
uniform float uAlphaCutoff;
uniform bool uSrgb;
vec3 Encode(vec3 light) {
    return mix(light * 12.92, 1.055 * pow(light, vec3(1.0 / 2.4)) - 0.055,
               step(vec3(0.0031308), light));
}
#endif
out vec4 fragColor;
void main() {
    vec4 color = vColor;
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vTexCoord);
    color.rgb *= uSrgb ? Encode(texel.rgb) : texel.rgb;
    if (uAlphaMode == 1 && color.a * texel.a < uAlphaCutoff) {
        discard;
    }
    if (uAlphaMode == 2) {
        color.a *= texel.a;
    }
#endif
    const vec3 lightDir = vec3()") +
           GlslNumber(Light::Direction[0]) + ", " + GlslNumber(Light::Direction[1]) + ", " +
           GlslNumber(Light::Direction[2]) +
           ");\n"
           "    float facing = abs(dot(normalize(vNormal), lightDir));\n"
           "    float light = " +
           GlslNumber(Light::Ambient) + " + " + GlslNumber(Light::Diffuse) +
           " * facing;\n"
           "    fragColor = vec4(color.rgb * light, color.a);\n"
           "}\n";
}
} // namespace

// The source is built on the first call, and C++ makes that static initialisation run once even
// across threads. The returned pointer stays valid for the life of the process.
const char* ShadedFragmentSource() {
    static const std::string theSource = MakeShadedFragmentSource();
    return theSource.c_str();
}

namespace {

// The lines program uses the same attribute locations as the lit one but has no normal or texture
// coordinate.
const char* const LineVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 aRow0;
layout(location = 5) in vec4 aRow1;
layout(location = 6) in vec4 aRow2;
layout(location = 7) in vec4 aInstanceColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uViewProjection * vec4(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p), 1.0);
    vColor = aColor * aInstanceColor;
}
)";

// Drawn objects are opaque: the picture's alpha is the background's where
// nothing is drawn, 1 on objects, and coverage in between.
const char* const LineFragmentSource = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, 1.0); }
)";

/// The source with `defines` put after its #version line.
std::string WithDefines(const char* source, const char* defines) {
    // The defines must follow the #version line, because GLSL requires #version to come first.
    std::string text(source);
    const std::size_t lineEnd = text.find('\n');
    return text.insert(lineEnd + 1, defines);
}

GlShader Compile(GLenum kind, const std::string& source, std::string& error) {
    GlShader shader(Gl().CreateShader(kind));
    const char* text = source.c_str();
    Gl().ShaderSource(shader.Get(), 1, &text, nullptr);
    Gl().CompileShader(shader.Get());
    GLint ok = GL_FALSE;
    Gl().GetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Logs longer than the buffer are cut to 1023 characters plus the terminator.
        char log[1024] = {};
        Gl().GetShaderInfoLog(shader.Get(), sizeof log, nullptr, log);
        error = std::string("shader compilation failed: ") + log;
        // An empty shader tests false, which is how Link sees the failure.
        return GlShader();
    }
    return shader;
}

GlProgram Link(const std::string& vertexSource, const std::string& fragmentSource,
               std::string& error) {
    // Both stages are compiled before either result is checked. When both fail, `error` keeps the
    // fragment stage's log, because the second call overwrites the first.
    GlShader vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    GlShader fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!vertex || !fragment) {
        return GlProgram();
    }
    GlProgram program(Gl().CreateProgram());
    Gl().AttachShader(program.Get(), vertex.Get());
    Gl().AttachShader(program.Get(), fragment.Get());
    // The program is linked only when both stages compiled.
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

bool BuildShaded(ShadedProgram& shaded, const char* defines, std::string& error) {
    shaded.program = Link(WithDefines(ShadedVertexSource, defines),
                          WithDefines(ShadedFragmentSource(), defines), error);
    if (!shaded.program) {
        return false;
    }
    const GLuint program = shaded.program.Get();
    // GL returns -1 for a uniform name the program does not use. So the untextured build leaves
    // texTransform, texture, alphaMode, alphaCutoff and srgb at -1.
    shaded.viewProjection = Gl().GetUniformLocation(program, "uViewProjection");
    shaded.view = Gl().GetUniformLocation(program, "uView");
    shaded.texTransform = Gl().GetUniformLocation(program, "uTexTransform");
    shaded.texture = Gl().GetUniformLocation(program, "uTexture");
    shaded.alphaMode = Gl().GetUniformLocation(program, "uAlphaMode");
    shaded.alphaCutoff = Gl().GetUniformLocation(program, "uAlphaCutoff");
    shaded.srgb = Gl().GetUniformLocation(program, "uSrgb");
    return true;
}

} // namespace

bool ShaderPrograms::Build(std::string& error) {
    // The lines program is only attempted once the lit program has built.
    if (!BuildShaded(shaded, "", error)) {
        return false;
    }
    lines = Link(LineVertexSource, LineFragmentSource, error);
    if (!lines) {
        return false;
    }
    linesViewProjection = Gl().GetUniformLocation(lines.Get(), "uViewProjection");
    return true;
}

bool ShaderPrograms::BuildTextured(std::string& error) {
    // A program that is already built short-circuits, so repeated calls neither rebuild nor touch
    // `error`.
    return textured.program || BuildShaded(textured, "#define TEXTURED 1\n", error);
}

void SetWorldInstance() {
    // With the instance arrays disabled, GL feeds these current values to every vertex. For the
    // rows (1,0,0,0), (0,1,0,0) and (0,0,1,0), the position (2,3,4,1) dots to (2,3,4), and a white
    // instance colour leaves the vertex colour as it is.
    Gl().VertexAttrib4f(AttributeInstanceRow0, 1.0f, 0.0f, 0.0f, 0.0f);
    Gl().VertexAttrib4f(AttributeInstanceRow0 + 1, 0.0f, 1.0f, 0.0f, 0.0f);
    Gl().VertexAttrib4f(AttributeInstanceRow0 + 2, 0.0f, 0.0f, 1.0f, 0.0f);
    Gl().VertexAttrib4f(AttributeInstanceColor, 1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace velmor::internal
