// Export marker of the importer library's (libVelmorImport) symbols.
#ifndef VELMOR_IMPORT_MACROS_HXX
#define VELMOR_IMPORT_MACROS_HXX

#if defined(_WIN32)
#if defined(VELMOR_IMPORT_BUILDING)
#define VELMOR_IMPORT_EXPORT __declspec(dllexport)
#else
#define VELMOR_IMPORT_EXPORT __declspec(dllimport)
#endif
#else
#define VELMOR_IMPORT_EXPORT __attribute__((visibility("default")))
#endif

#endif
