// Warming up offscreen rendering ahead of the first picture.
#ifndef VELMOR_MODELPRS_OFFSCREENWARMUP_HXX
#define VELMOR_MODELPRS_OFFSCREENWARMUP_HXX

#include <velmor/ModelPrs_Macros.hxx>

#include <stdint.h>

/// Makes the GL context of offscreen viewports and compiles its drawing code
/// on the calling thread, so the next viewport's first picture does not wait
/// for that. Meant for a spare thread while the model is still being read;
/// blocks until done, never throws, and a failure only leaves the work to
/// the first picture. A plain C symbol, so a program that loads the view
/// library at run time can find it with dlsym.
extern "C" VELMOR_VIEW_EXPORT void ModelPrs_WarmUpOffscreenRenderer();

/// The same, and then allocates the buffers of antialiased pictures of
/// width x height pixels (the size the program is about to render), which
/// the first such picture would otherwise wait for. 0 for either side
/// allocates nothing more.
extern "C" VELMOR_VIEW_EXPORT void ModelPrs_WarmUpOffscreenRendererForSize(uint32_t width,
                                                                           uint32_t height);

#endif
