// The entry of the renderer module (libVelmorViewGL), looked up by the view
// library when it makes its first renderer (RendererModule).
#include "OffscreenRenderer.hxx"
#include "RendererModule.hxx"

#include <velmor/ModelPrs_Macros.hxx>

#include <exception>
#include <new>
#include <string>
#include <type_traits>

extern "C" VELMOR_VIEW_EXPORT velmor::internal::FrameRenderer*
VelmorViewGL_CreateRenderer(std::string& error) {
    // Nothing is thrown across the module's C entry.
    try {
        return velmor::internal::OffscreenRenderer::Create(error).release();
    } catch (const std::bad_alloc&) {
        error = "there is not enough memory for a renderer";
    } catch (const std::exception& failure) {
        error = std::string("the renderer failed: ") + failure.what();
    }
    return nullptr;
}

static_assert(std::is_same_v<decltype(&VelmorViewGL_CreateRenderer),
                             velmor::internal::RendererModule::CreateFunction>,
              "the entry has the type the view library calls it with");
