// The simulated NVIDIA driver as a library: the one export a driver library
// has, plus what tests and tools need around it.
//
// In-process use (native tests): register the address of
// nvapi_QueryInterface with the fake platform as the export of a module, and
// the client's real loader and entry points bind it like the driver's DLL.
// Configuration comes from the environment (see README.md) and is read on
// first use; resetForTests() forgets it together with all sessions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#ifdef _WIN32
#define NVSIM_EXPORT __declspec(dllexport)
#else
#define NVSIM_EXPORT
#endif

// The driver's export: the address of the function with that interface ID,
// or null for an ID it does not know (or one NVSIM_MISSING names).
extern "C" NVSIM_EXPORT void* nvapi_QueryInterface(uint32_t interfaceId);

namespace nvsim {

// Drops sessions, call counts, initialisation and configuration; the next
// call reads the environment again.
void resetForTests();

// How often a function was called since the last reset (by interface ID).
uint32_t callCount(uint32_t interfaceId);

// Writes the bundled sample as a database file; false with a message on failure.
bool writeSampleDatabase(const std::string& utf8Path, std::string& error);

// Writes a database of profiles x (apps applications, settings own settings).
bool writeUniformDatabase(const std::string& utf8Path, size_t profiles, size_t apps,
                          size_t settings, std::string& error);

} // namespace nvsim
