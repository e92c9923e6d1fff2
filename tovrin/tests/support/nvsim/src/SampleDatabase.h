// Deterministic databases: the bundled sample that resembles a driver's own
// store, and plain ones of a chosen shape for benchmarks.
#pragma once

#include "Database.h"

namespace nvsim {

// A few thousand predefined profiles with applications and settings, the
// workstation profiles (among them "Workstation App - Dynamic Streaming"),
// names outside ASCII, and "Base Profile" as the global profile.
Database makeSampleDatabase();

// profiles x (apps applications, settings own settings), no randomness in shape.
Database makeUniformDatabase(size_t profiles, size_t apps, size_t settings);

} // namespace nvsim
