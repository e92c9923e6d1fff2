// Who frees a renderer's GL context and its GL objects when things go
// wrong. This program defines OSMesaMakeCurrent, OSMesaCreateContextAttribs
// and OSMesaDestroyContext itself (forwarding to OSMesa's) and the global
// operator new, so that a test can make them fail; it is its own executable
// for that reason.
#include "OffscreenRenderer.hxx"
#include "OsMesaContext.hxx"
#include "RenderListBuilder.hxx"
#include "RendererFixtures.hxx"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

std::atomic<bool> theMakeCurrentFails{false};
std::atomic<bool> theNextNewFails{false};
// Arms theNextNewFails once a context has been made (OSMesa's own C++ code
// allocates while it makes one).
std::atomic<bool> theNewAfterContextFails{false};
std::atomic<int> theLiveContexts{0};

template <class Function> Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

GLAPI GLboolean GLAPIENTRY OSMesaMakeCurrent(OSMesaContext context, void* buffer, GLenum type,
                                             GLsizei width, GLsizei height) {
    using Function = GLboolean (*)(OSMesaContext, void*, GLenum, GLsizei, GLsizei);
    static const Function real = Real<Function>("OSMesaMakeCurrent");
    if (theMakeCurrentFails && context != nullptr) {
        return GL_FALSE;
    }
    return real(context, buffer, type, width, height);
}

GLAPI OSMesaContext GLAPIENTRY OSMesaCreateContextAttribs(const int* attributes,
                                                          OSMesaContext sharing) {
    using Function = OSMesaContext (*)(const int*, OSMesaContext);
    static const Function real = Real<Function>("OSMesaCreateContextAttribs");
    OSMesaContext context = real(attributes, sharing);
    if (context) {
        ++theLiveContexts;
        theNextNewFails = theNewAfterContextFails.exchange(false);
    }
    return context;
}

GLAPI void GLAPIENTRY OSMesaDestroyContext(OSMesaContext context) {
    using Function = void (*)(OSMesaContext);
    static const Function real = Real<Function>("OSMesaDestroyContext");
    if (context) {
        --theLiveContexts;
    }
    real(context);
}

} // extern "C"

// AddressSanitizer keeps operator new to itself (replacing it mixes its
// allocations with ours), so under it the allocation failure is not made.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool theNewCanFail = false;
#else
constexpr bool theNewCanFail = true;

// The replacements below pair malloc with free, which the compiler cannot
// tell when it inlines a library's new next to our delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (theNextNewFails.exchange(false)) {
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
#endif

namespace velmor::internal {
namespace {

std::shared_ptr<const RenderList> BoxList() {
    NodeGeometry geometry;
    geometry.faces.push_back(testing::MakeBox(-1, -1, -1, 1, 1, 1));
    RenderListBuilder builder;
    builder.Add(geometry, gp_Trsf(), DrawStyle::Shaded);
    return std::make_shared<RenderList>(builder.Take());
}

PixelImage Draw(OffscreenRenderer& renderer, const std::shared_ptr<const RenderList>& list) {
    CameraModel camera;
    camera.FitAll(list->bounds, 1.0);
    FrameSettings settings;
    settings.width = 32;
    settings.height = 32;
    settings.antialiasingMode = 3;
    PixelImage image;
    std::string error;
    EXPECT_TRUE(renderer.Render(list, camera, settings, image, error)) << error;
    return image;
}

TEST(RendererOwnership, ARendererWhoseContextCannotBeBoundLeavesOtherContextsAlone) {
    const std::shared_ptr<const RenderList> list = BoxList();
    std::string error;
    std::unique_ptr<OffscreenRenderer> doomed = OffscreenRenderer::Create(error);
    ASSERT_TRUE(doomed) << error;
    Draw(*doomed, list);
    std::unique_ptr<OffscreenRenderer> survivor = OffscreenRenderer::Create(error);
    ASSERT_TRUE(survivor) << error;
    const PixelImage before = Draw(*survivor, list);

    // The survivor's context is current; its GL names have the same numbers
    // as the doomed renderer's.
    theMakeCurrentFails = true;
    doomed.reset();
    theMakeCurrentFails = false;

    const PixelImage after = Draw(*survivor, list);
    EXPECT_EQ(after.bytes, before.bytes);
    survivor.reset();
    EXPECT_EQ(theLiveContexts, 0);
}

TEST(RendererOwnership, AFailedWrapperAllocationDestroysTheNewContext) {
    if (!theNewCanFail) {
        GTEST_SKIP() << "operator new belongs to the address sanitizer in this build";
    }
    std::string error;
    theNewAfterContextFails = true;
    EXPECT_THROW(OsMesaContext::Create(error), std::bad_alloc);
    EXPECT_FALSE(theNextNewFails);
    EXPECT_EQ(theLiveContexts, 0);

    // And the ordinary way round.
    std::unique_ptr<OsMesaContext> context = OsMesaContext::Create(error);
    ASSERT_TRUE(context) << error;
    EXPECT_EQ(theLiveContexts, 1);
    context.reset();
    EXPECT_EQ(theLiveContexts, 0);
}

} // namespace
} // namespace velmor::internal
