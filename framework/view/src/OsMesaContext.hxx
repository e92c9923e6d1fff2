#pragma once

#include <GL/osmesa.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace velmor::internal {

/// A headless GL context (RGBA, 24-bit depth, compatibility profile). It
/// draws into framebuffer objects; the tiny default buffer only satisfies
/// OSMesaMakeCurrent. No display server is involved.
class OsMesaContext {
public:
    /// A new context, or null with the reason in `error`.
    static std::unique_ptr<OsMesaContext> Create(std::string& error);

    OsMesaContext(const OsMesaContext&) = delete;
    OsMesaContext& operator=(const OsMesaContext&) = delete;
    ~OsMesaContext();

    /// Binds the context to the calling thread.
    bool MakeCurrent();

    /// Unbinds the context from the calling thread, so another thread may
    /// bind it. False when it is bound on another thread.
    bool Release();

    /// True while the context is bound on a thread other than the caller's.
    bool IsBoundElsewhere() const;

private:
    explicit OsMesaContext(OSMesaContext context) : myContext(context) {}

    OSMesaContext myContext;
    std::array<std::uint8_t, 4> myDefaultBuffer{};
    /// Where the context was last bound; empty once released.
    std::thread::id myBoundThread;
};

} // namespace velmor::internal
