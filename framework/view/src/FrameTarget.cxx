/*
 * Owns the offscreen framebuffer a frame is drawn into. Prepare allocates a draw framebuffer with
 * colour and depth renderbuffers of the requested sample count and, when samples > 0, a
 * single-sample resolve framebuffer. BindForDrawing targets the draw buffer. BindForReading
 * resolves it if it is multisampled and binds the buffer that pixels are read from. Release frees
 * the GL objects and resets the size. Abandon forgets them without any GL call.
 */
#include "FrameTarget.hxx"

namespace velmor::internal {

namespace {

bool IsComplete(const char* what, std::uint32_t width, std::uint32_t height, int samples,
                std::string& error) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // glGetError is checked too because a failed storage allocation can show up as a GL error.
    // Errors queued earlier were drained in Prepare, so any error here belongs to this allocation.
    if (status != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        error = std::string("cannot allocate the ") + what + " framebuffer of " +
                std::to_string(width) + " x " + std::to_string(height) + " pixels" +
                (samples > 0 ? " with " + std::to_string(samples) + " samples" : std::string());
        return false;
    }
    return true;
}

} // namespace

bool FrameTarget::Prepare(std::uint32_t width, std::uint32_t height, int samples,
                          std::string& error) {
    // An identical request reuses the existing buffers. A null draw framebuffer forces a new
    // allocation.
    if (width == myWidth && height == myHeight && samples == mySamples && myDrawFramebuffer) {
        return true;
    }
    // Released before any check, so a Prepare that fails leaves nothing allocated, sizes 0 and
    // mySamples -1.
    Release();
    if (width == 0 || height == 0) {
        error =
            "the view size " + std::to_string(width) + " x " + std::to_string(height) + " is empty";
        return false;
    }
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);
    // Drains stale errors so that IsComplete sees only those raised by this allocation.
    while (glGetError() != GL_NO_ERROR) {
    }

    myDrawFramebuffer = MakeFramebuffer();
    myDrawColor = MakeRenderbuffer();
    myDrawDepth = MakeRenderbuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, myDrawFramebuffer.Get());
    glBindRenderbuffer(GL_RENDERBUFFER, myDrawColor.Get());
    // With samples 0 the multisample storage call gives ordinary single-sample storage, so one
    // path serves both cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              myDrawColor.Get());
    glBindRenderbuffer(GL_RENDERBUFFER, myDrawDepth.Get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              myDrawDepth.Get());
    if (!IsComplete("drawing", width, height, samples, error)) {
        Release();
        return false;
    }

    // Pixels cannot be read directly from a multisampled framebuffer, so a single-sample copy is
    // needed to read from.
    if (samples > 0) {
        myResolveFramebuffer = MakeFramebuffer();
        myResolveColor = MakeRenderbuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, myResolveFramebuffer.Get());
        glBindRenderbuffer(GL_RENDERBUFFER, myResolveColor.Get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  myResolveColor.Get());
        // Passing 0 keeps the sample count out of this message.
        if (!IsComplete("resolve", width, height, 0, error)) {
            Release();
            return false;
        }
    }
    // The size is recorded only after every buffer is complete, which is what the reuse test
    // relies on.
    myWidth = width;
    myHeight = height;
    mySamples = samples;
    return true;
}

// Binding GL_FRAMEBUFFER sets both the read and draw targets, undoing any split that
// BindForReading left.
void FrameTarget::BindForDrawing(GLint x, GLint y, GLsizei width, GLsizei height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, myDrawFramebuffer.Get());
    glViewport(x, y, width, height);
}

void FrameTarget::BindForReading(std::uint32_t width, std::uint32_t height) const {
    if (mySamples > 0) {
        const auto w = static_cast<GLint>(width);
        const auto h = static_cast<GLint>(height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, myDrawFramebuffer.Get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, myResolveFramebuffer.Get());
        // Copies only the width x height corner from the origin, which must fit within the
        // prepared size. Resolving a same-sized region with GL_NEAREST does the multisample
        // averaging.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, myResolveFramebuffer.Get());
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, myDrawFramebuffer.Get());
    }
}

// Makes no GL call and leaves the same empty state as Release.
void FrameTarget::Abandon() noexcept {
    myResolveColor.Abandon();
    myResolveFramebuffer.Abandon();
    myDrawDepth.Abandon();
    myDrawColor.Abandon();
    myDrawFramebuffer.Abandon();
    myWidth = myHeight = 0;
    mySamples = -1;
}

void FrameTarget::Release() {
    // Unbinds first so that the context does not keep a framebuffer that is about to be reset.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    myResolveColor.Reset();
    myResolveFramebuffer.Reset();
    myDrawDepth.Reset();
    myDrawColor.Reset();
    myDrawFramebuffer.Reset();
    myWidth = myHeight = 0;
    mySamples = -1;
}

} // namespace velmor::internal
