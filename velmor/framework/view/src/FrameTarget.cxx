/*
 * Allocates and reuses the offscreen framebuffers that a frame is drawn into and read back from.
 * Prepare must succeed before either Bind call. It keeps the buffers while the size and sample
 * count stay the same; otherwise it rebuilds a colour-and-depth draw buffer and, for samples above
 * 0, a single-sample resolve buffer. Release deletes the names through the current context, while
 * Abandon only forgets them.
 */
#include "FrameTarget.hxx"

namespace velmor::internal {

namespace {

// Checks whatever is bound to GL_FRAMEBUFFER, which Prepare binds just before the call. Any error
// raised since Prepare drained the error queue also counts as a failure. The sample count appears
// in the message only when it is above 0.
bool IsComplete(const char* what, std::uint32_t width, std::uint32_t height, int samples,
                std::string& error) {
    const GLenum status = Gl().CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE || Gl().GetError() != GL_NO_ERROR) {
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
    // mySamples starts at -1 and the draw buffer's name at 0. So the first call, and any call
    // after a failure or Abandon, always rebuilds.
    if (width == myWidth && height == myHeight && samples == mySamples && myDrawFramebuffer) {
        return true;
    }
    // The old buffers are deleted before the size check, so an empty size also leaves no buffers
    // behind.
    Release();
    if (width == 0 || height == 0) {
        error =
            "the view size " + std::to_string(width) + " x " + std::to_string(height) + " is empty";
        return false;
    }
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);
    // GetError returns one flag per call, so this loop clears every pending flag. IsComplete then
    // sees only the errors of the allocation below.
    while (Gl().GetError() != GL_NO_ERROR) {
    }

    myDrawFramebuffer = MakeFramebuffer();
    myDrawColor = MakeRenderbuffer();
    myDrawDepth = MakeRenderbuffer();
    Gl().BindFramebuffer(GL_FRAMEBUFFER, myDrawFramebuffer.Get());
    Gl().BindRenderbuffer(GL_RENDERBUFFER, myDrawColor.Get());
    // A sample count of 0 gives ordinary single-sample storage, so the same calls serve frames
    // with and without antialiasing.
    Gl().RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 myDrawColor.Get());
    Gl().BindRenderbuffer(GL_RENDERBUFFER, myDrawDepth.Get());
    Gl().RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                 myDrawDepth.Get());
    if (!IsComplete("drawing", width, height, samples, error)) {
        Release();
        return false;
    }

    // ReadPixels cannot read a multisampled buffer, so its samples are blitted into this
    // single-sample colour buffer first.
    if (samples > 0) {
        myResolveFramebuffer = MakeFramebuffer();
        myResolveColor = MakeRenderbuffer();
        Gl().BindFramebuffer(GL_FRAMEBUFFER, myResolveFramebuffer.Get());
        Gl().BindRenderbuffer(GL_RENDERBUFFER, myResolveColor.Get());
        Gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                     myResolveColor.Get());
        if (!IsComplete("resolve", width, height, 0, error)) {
            Release();
            return false;
        }
    }
    // The size is recorded only once every step has succeeded; each failed path has already reset
    // it through Release.
    myWidth = width;
    myHeight = height;
    mySamples = samples;
    return true;
}

void FrameTarget::BindForDrawing(GLint x, GLint y, GLsizei width, GLsizei height) const {
    Gl().BindFramebuffer(GL_FRAMEBUFFER, myDrawFramebuffer.Get());
    Gl().Viewport(x, y, width, height);
}

void FrameTarget::BindForReading(std::uint32_t width, std::uint32_t height) const {
    if (mySamples > 0) {
        const auto w = static_cast<GLint>(width);
        const auto h = static_cast<GLint>(height);
        Gl().BindFramebuffer(GL_READ_FRAMEBUFFER, myDrawFramebuffer.Get());
        Gl().BindFramebuffer(GL_DRAW_FRAMEBUFFER, myResolveFramebuffer.Get());
        // With equal source and destination rectangles, this blit is a plain multisample resolve.
        // GL_NEAREST is the filter it allows.
        Gl().BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        Gl().BindFramebuffer(GL_READ_FRAMEBUFFER, myResolveFramebuffer.Get());
    } else {
        Gl().BindFramebuffer(GL_READ_FRAMEBUFFER, myDrawFramebuffer.Get());
    }
}

// Zeroes the names and resets the size as Release does, so the next Prepare allocates afresh in
// whatever context is current.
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
    // Leaves the context bound to the default framebuffer rather than to a name that is about to
    // be deleted.
    Gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    myResolveColor.Reset();
    myResolveFramebuffer.Reset();
    myDrawDepth.Reset();
    myDrawColor.Reset();
    myDrawFramebuffer.Reset();
    myWidth = myHeight = 0;
    mySamples = -1;
}

} // namespace velmor::internal
