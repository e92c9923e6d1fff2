/*
 * Wraps an OSMesa context. Create builds a GL 3.3 compatibility context with 24 depth bits and no
 * stencil or accumulation bits, then binds it at once to a 1 x 1 RGBA byte buffer. MakeCurrent,
 * Release and IsBoundElsewhere record in myBoundThread which thread last bound the context. This
 * lets a thread refuse to release a context that another thread holds.
 */
#include "OsMesaContext.hxx"

namespace velmor::internal {

std::unique_ptr<OsMesaContext> OsMesaContext::Create(std::string& error) {
    const int attributes[] = {OSMESA_FORMAT,
                              OSMESA_RGBA,
                              OSMESA_DEPTH_BITS,
                              24,
                              OSMESA_STENCIL_BITS,
                              0,
                              OSMESA_ACCUM_BITS,
                              0,
                              OSMESA_PROFILE,
                              OSMESA_COMPAT_PROFILE,
                              OSMESA_CONTEXT_MAJOR_VERSION,
                              3,
                              OSMESA_CONTEXT_MINOR_VERSION,
                              3,
                              0};
    ContextOwner context(OSMesaCreateContextAttribs(attributes, nullptr));
    if (!context) {
        error = "cannot create an offscreen GL 3.3 context";
        return nullptr;
    }
    // Should the wrapper's allocation throw, the owner destroys the context.
    std::unique_ptr<OsMesaContext> result(new OsMesaContext(std::move(context)));
    // A context that cannot be bound is torn down through result when this returns.
    if (!result->MakeCurrent()) {
        error = "cannot make the offscreen GL context current";
        return nullptr;
    }
    return result;
}

OsMesaContext::~OsMesaContext() {
    // A context being destroyed must not stay current on this thread; the
    // owner destroys it afterwards.
    if (OSMesaGetCurrentContext() == myContext.Get()) {
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    }
}

bool OsMesaContext::MakeCurrent() {
    // Already current on this thread, so there is nothing to rebind, and myBoundThread is left
    // unchanged.
    if (OSMesaGetCurrentContext() == myContext.Get()) {
        return true;
    }
    // GL_UNSIGNED_BYTE at 1 x 1 RGBA needs exactly the 4 bytes of myDefaultBuffer.
    if (OSMesaMakeCurrent(myContext.Get(), myDefaultBuffer.data(), GL_UNSIGNED_BYTE, 1, 1) !=
        GL_TRUE) {
        return false;
    }
    myBoundThread = std::this_thread::get_id();
    return true;
}

bool OsMesaContext::Release() {
    if (IsBoundElsewhere()) {
        return false;
    }
    if (OSMesaGetCurrentContext() == myContext.Get()) {
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    }
    // Cleared even when the context was not current here, so afterwards IsBoundElsewhere is false
    // on every thread.
    myBoundThread = std::thread::id();
    return true;
}

bool OsMesaContext::IsBoundElsewhere() const {
    // An empty id means released, and then no thread counts as elsewhere.
    return myBoundThread != std::thread::id() && myBoundThread != std::this_thread::get_id();
}

} // namespace velmor::internal
