#pragma once

#include <GL/osmesa.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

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

private:
    explicit OsMesaContext(OSMesaContext context) : myContext(context) {}

    OSMesaContext myContext;
    std::array<std::uint8_t, 4> myDefaultBuffer{};
};

} // namespace velmor::internal
