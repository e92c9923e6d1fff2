/*
 * Points the bound vertex array's attributes at interleaved records, with each record type's size
 * as the stride and offsetof for each field. The triangle and line layouts read whatever array
 * buffer is bound when they are called. DescribeInstances binds the instance buffer itself and
 * leaves it bound.
 */
#include "GlVertexLayouts.hxx"

#include "ShaderPrograms.hxx"

#include <cstddef>

namespace velmor::internal {

void DescribeTriangleLayout() {
    constexpr auto stride = static_cast<GLsizei>(sizeof(ShadedVertex));
    Gl().EnableVertexAttribArray(AttributePosition);
    Gl().VertexAttribPointer(AttributePosition, 3, GL_FLOAT, GL_FALSE, stride,
                             BufferOffset(offsetof(ShadedVertex, position)));
    Gl().EnableVertexAttribArray(AttributeNormal);
    Gl().VertexAttribPointer(AttributeNormal, 3, GL_FLOAT, GL_FALSE, stride,
                             BufferOffset(offsetof(ShadedVertex, normal)));
    Gl().EnableVertexAttribArray(AttributeColor);
    // The colour is four unsigned bytes normalised to 0..1, so 255 reaches the shader as 1.0.
    Gl().VertexAttribPointer(AttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             BufferOffset(offsetof(ShadedVertex, color)));
}

void DescribeLineLayout() {
    constexpr auto stride = static_cast<GLsizei>(sizeof(LineVertex));
    Gl().EnableVertexAttribArray(AttributePosition);
    Gl().VertexAttribPointer(AttributePosition, 3, GL_FLOAT, GL_FALSE, stride,
                             BufferOffset(offsetof(LineVertex, position)));
    Gl().EnableVertexAttribArray(AttributeColor);
    Gl().VertexAttribPointer(AttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             BufferOffset(offsetof(LineVertex, color)));
}

void DescribeInstances(const DrawRange& range, GLuint instanceBuffer) {
    if (range.instanceCount == 0) {
        // With no instances, four consecutive attributes from AttributeInstanceRow0 are disabled.
        // The shader then reads their current constant values instead of a buffer.
        for (GLuint k = 0; k < 4; ++k) {
            Gl().DisableVertexAttribArray(AttributeInstanceRow0 + k);
        }
        return;
    }
    constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // The range's first instance becomes a byte offset. For example, firstInstance 10 starts every
    // pointer 10 * sizeof(InstanceData) bytes in, so the draw can count instances from 0.
    const std::size_t base = std::size_t(range.firstInstance) * sizeof(InstanceData);
    Gl().BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint row = 0; row < 3; ++row) {
        Gl().EnableVertexAttribArray(AttributeInstanceRow0 + row);
        // Each of the three rows is read as a vec4 at its own offset within the record.
        Gl().VertexAttribPointer(AttributeInstanceRow0 + row, 4, GL_FLOAT, GL_FALSE, stride,
                                 BufferOffset(base + offsetof(InstanceData, rows) +
                                              row * sizeof(InstanceData::rows[0])));
        // A divisor of 1 advances the attribute once per instance rather than once per vertex.
        Gl().VertexAttribDivisor(AttributeInstanceRow0 + row, 1);
    }
    Gl().EnableVertexAttribArray(AttributeInstanceColor);
    Gl().VertexAttribPointer(AttributeInstanceColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             BufferOffset(base + offsetof(InstanceData, color)));
    Gl().VertexAttribDivisor(AttributeInstanceColor, 1);
}

} // namespace velmor::internal
