/*
 * Draws an indexed triangle mesh offscreen through OSMesa with the renderer's shared lit shader
 * and reads the result back as RGB bytes. The constructor creates an OpenGL 3.3 compatibility
 * context, compiles and links the program, and builds two framebuffers of the requested size: a
 * multisampled one with colour and depth, and a single-sample one with colour only. Upload fills
 * the vertex and index buffers and fixes the attribute layout. DrawAndRead renders into the
 * multisampled framebuffer, resolves it into the single-sample one and reads that back. Every
 * method makes this context current first; DrawAndRead draws nothing until Upload has set a
 * non-zero index count.
 */
#include "BareOsMesaDraw.hxx"

// The renderer's own GL setup and lit shader, so both sides draw alike.
#include "ShaderPrograms.hxx"

#include <GL/osmesa.h>

#include <cstddef>
#include <stdexcept>

namespace {

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        throw std::runtime_error("shader compilation failed");
    }
    return shader;
}

} // namespace

// Holds every GL name this object creates, so the destructor can delete them all in one place.
struct BareOsMesaDraw::Gl {
    OSMesaContext context = nullptr;
    // Backs the 1 x 1 RGBA surface OSMesaMakeCurrent requires; real drawing goes to the
    // framebuffer objects, so one pixel is enough.
    unsigned char dummy[4] = {};
    // Kept for the viewport, the blit and the read-back in DrawAndRead.
    std::uint32_t width = 0, height = 0;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0, fbo = 0, color = 0;
    // Set by Upload; zero before it, so a draw before any upload draws no triangles.
    GLsizei indexCount = 0;
};

BareOsMesaDraw::BareOsMesaDraw(std::uint32_t width, std::uint32_t height, int samples)
    : myGl(std::make_unique<Gl>()) {
    const int attributes[] = {OSMESA_FORMAT,
                              OSMESA_RGBA,
                              OSMESA_DEPTH_BITS,
                              24,
                              OSMESA_PROFILE,
                              OSMESA_COMPAT_PROFILE,
                              OSMESA_CONTEXT_MAJOR_VERSION,
                              3,
                              OSMESA_CONTEXT_MINOR_VERSION,
                              3,
                              0};
    myGl->context = OSMesaCreateContextAttribs(attributes, nullptr);
    if (!myGl->context || !OSMesaMakeCurrent(myGl->context, myGl->dummy, GL_UNSIGNED_BYTE, 1, 1)) {
        throw std::runtime_error("no OSMesa context");
    }
    myGl->width = width;
    myGl->height = height;
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);

    myGl->program = glCreateProgram();
    glAttachShader(myGl->program, Compile(GL_VERTEX_SHADER, velmor::internal::ShadedVertexSource));
    glAttachShader(myGl->program,
                   Compile(GL_FRAGMENT_SHADER, velmor::internal::ShadedFragmentSource()));
    glLinkProgram(myGl->program);

    // Colour and depth share the same sample count, as a framebuffer's attachments must. Depth
    // lives only here because the resolve copies colour alone.
    glGenFramebuffers(1, &myGl->msFbo);
    glGenRenderbuffers(1, &myGl->msColor);
    glGenRenderbuffers(1, &myGl->msDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, myGl->msFbo);
    glBindRenderbuffer(GL_RENDERBUFFER, myGl->msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, myGl->msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, myGl->msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, myGl->msDepth);
    // The single-sample copy exists because glReadPixels cannot read a multisampled framebuffer.
    glGenFramebuffers(1, &myGl->fbo);
    glGenRenderbuffers(1, &myGl->color);
    glBindFramebuffer(GL_FRAMEBUFFER, myGl->fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, myGl->color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, myGl->color);

    glGenVertexArrays(1, &myGl->vao);
    glGenBuffers(1, &myGl->vbo);
    glGenBuffers(1, &myGl->ibo);
}

BareOsMesaDraw::~BareOsMesaDraw() {
    // Made current so the deletions below act on this context's objects; it is released before the
    // context is destroyed.
    OSMesaMakeCurrent(myGl->context, myGl->dummy, GL_UNSIGNED_BYTE, 1, 1);
    glDeleteBuffers(1, &myGl->vbo);
    glDeleteBuffers(1, &myGl->ibo);
    glDeleteVertexArrays(1, &myGl->vao);
    glDeleteFramebuffers(1, &myGl->msFbo);
    glDeleteFramebuffers(1, &myGl->fbo);
    glDeleteRenderbuffers(1, &myGl->msColor);
    glDeleteRenderbuffers(1, &myGl->msDepth);
    glDeleteRenderbuffers(1, &myGl->color);
    glDeleteProgram(myGl->program);
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    OSMesaDestroyContext(myGl->context);
}

void BareOsMesaDraw::Upload(const std::vector<Vertex>& vertices,
                            const std::vector<std::uint32_t>& indices) {
    // glBufferData reallocates both buffers on each call, so a later upload replaces the whole
    // mesh.
    OSMesaMakeCurrent(myGl->context, myGl->dummy, GL_UNSIGNED_BYTE, 1, 1);
    glBindVertexArray(myGl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, myGl->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, myGl->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Attribute 0 is the position and 1 the normal, as three floats each; 2 is the colour, four
    // bytes normalised to 0..1.
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    // The shared shader places vertices by per-instance rows and colour:
    // here the identity and white, for vertices in world coordinates.
    glVertexAttrib4f(4, 1, 0, 0, 0);
    // No array is enabled for attributes 4 to 7, so these current values hold for every vertex
    // drawn.
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 1, 1, 1, 1);
    myGl->indexCount = static_cast<GLsizei>(indices.size());
}

void BareOsMesaDraw::DrawAndRead(const float viewProjection[16], const float view[16],
                                 std::vector<std::uint8_t>& pixels) {
    // Both matrices are 16 floats, taken column-major because transpose is GL_FALSE.
    OSMesaMakeCurrent(myGl->context, myGl->dummy, GL_UNSIGNED_BYTE, 1, 1);
    const auto w = static_cast<GLsizei>(myGl->width);
    const auto h = static_cast<GLsizei>(myGl->height);
    glBindFramebuffer(GL_FRAMEBUFFER, myGl->msFbo);
    glViewport(0, 0, w, h);
    // Colour and depth are cleared on each call, so each picture starts from a white background.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(myGl->program);
    glUniformMatrix4fv(glGetUniformLocation(myGl->program, "uViewProjection"), 1, GL_FALSE,
                       viewProjection);
    glUniformMatrix4fv(glGetUniformLocation(myGl->program, "uView"), 1, GL_FALSE, view);
    glBindVertexArray(myGl->vao);
    glDrawElements(GL_TRIANGLES, myGl->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, myGl->msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, myGl->fbo);
    // Source and destination rectangles are the same size, so the blit only resolves the samples
    // and does not scale.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, myGl->fbo);
    // Each row is padded to a multiple of 4 bytes to match GL_PACK_ALIGNMENT 4. For example, width
    // 1001 gives 3003 bytes, rounded to 3004 per row. Rows come bottom row first, as glReadPixels
    // starts at the lower left.
    pixels.resize(static_cast<std::size_t>((w * 3 + 3) & ~3) * static_cast<std::size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
}
