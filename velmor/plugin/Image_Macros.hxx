// Export marker of VelmorImage symbols.
#ifndef VELMOR_IMAGE_MACROS_HXX
#define VELMOR_IMAGE_MACROS_HXX

#if defined(_WIN32)
#if defined(VELMOR_IMAGE_BUILDING)
// Set while the library itself is built.
#define VELMOR_IMAGE_EXPORT __declspec(dllexport)
#else
// Consumers import the same symbols.
#define VELMOR_IMAGE_EXPORT __declspec(dllimport)
#endif
#else
// Kept visible even under hidden default visibility.
#define VELMOR_IMAGE_EXPORT __attribute__((visibility("default")))
#endif

#endif
