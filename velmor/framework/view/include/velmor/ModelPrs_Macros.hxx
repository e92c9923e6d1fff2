// Export marker of VelmorView symbols.
#ifndef VELMOR_MODELPRS_MACROS_HXX
#define VELMOR_MODELPRS_MACROS_HXX

#if defined(_WIN32)
#if defined(VELMOR_VIEW_BUILDING)
// Defining VELMOR_VIEW_BUILDING exports the marked symbols; without it, they are imported from the
// DLL.
#define VELMOR_VIEW_EXPORT __declspec(dllexport)
#else
#define VELMOR_VIEW_EXPORT __declspec(dllimport)
#endif
#else
// Default visibility keeps marked symbols exported even when the rest of the library is built
// hidden.
#define VELMOR_VIEW_EXPORT __attribute__((visibility("default")))
#endif

#endif
