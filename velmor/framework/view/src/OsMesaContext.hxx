#pragma once

#include <velmor/Base_UniqueOwner.hxx>

#include <GL/osmesa.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>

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
    struct ContextTraits {
        static OSMesaContext Empty() noexcept { return nullptr; }
        static void Close(OSMesaContext context) noexcept { OSMesaDestroyContext(context); }
    };
    /// Owns an OSMesa context from its creation, so no path can lose one.
    using ContextOwner = Base_UniqueOwner<OSMesaContext, ContextTraits>;

    explicit OsMesaContext(ContextOwner context) : myContext(std::move(context)) {}

    ContextOwner myContext;
    std::array<std::uint8_t, 4> myDefaultBuffer{};
    /// Where the context was last bound; empty once released.
    std::thread::id myBoundThread;
};

} // namespace velmor::internal
