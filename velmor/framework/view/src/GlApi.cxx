/*
 * Fills the GL function table once by asking OSMesa for each name in VELMOR_GL_FUNCTIONS.
 * MissingGlFunction reports the first name that OSMesa left unresolved.
 */
#include "GlApi.hxx"

#include <GL/osmesa.h>

namespace velmor::internal {

const GlFunctions& Gl() {
    // A function-local static is initialised exactly once, even when several threads make the
    // first call together, so the lookups run once per process.
    static const GlFunctions theFunctions = [] {
        GlFunctions functions;
#define VELMOR_GL_LOAD(name)                                                                       \
    functions.name = reinterpret_cast<decltype(functions.name)>(OSMesaGetProcAddress("gl" #name));
        VELMOR_GL_FUNCTIONS(VELMOR_GL_LOAD)
#undef VELMOR_GL_LOAD
        return functions;
    }();
    return theFunctions;
}

const char* MissingGlFunction() {
    const GlFunctions& functions = Gl();
#define VELMOR_GL_CHECK(name)                                                                      \
    if (functions.name == nullptr) {                                                               \
        return "gl" #name;                                                                         \
    }
    VELMOR_GL_FUNCTIONS(VELMOR_GL_CHECK)
#undef VELMOR_GL_CHECK
    return nullptr;
}

} // namespace velmor::internal
