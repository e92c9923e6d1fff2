// Export marker of VelmorCore symbols.
#ifndef VELMOR_BASE_MACROS_HXX
#define VELMOR_BASE_MACROS_HXX

#if defined(_WIN32)
#if defined(VELMOR_CORE_BUILDING)
// Building VelmorCore on Windows exports the marked classes and functions from its DLL.
#define VELMOR_CORE_EXPORT __declspec(dllexport)
#else
// Any other Windows code that includes these headers imports them from that DLL.
#define VELMOR_CORE_EXPORT __declspec(dllimport)
#endif
#else
// On other platforms default visibility keeps these symbols exported, even under
// -fvisibility=hidden.
#define VELMOR_CORE_EXPORT __attribute__((visibility("default")))
#endif

#endif
