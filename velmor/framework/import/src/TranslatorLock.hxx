// One translator at a time for OCCT's STEP and IGES readers.
#ifndef VELMOR_IMPORT_TRANSLATORLOCK_HXX
#define VELMOR_IMPORT_TRANSLATORLOCK_HXX

#include <mutex>

namespace velmor::internal {

/// OCCT's STEP and IGES translators share process-wide state (the static
/// parameter table, the controllers, the parsers' tables) and are not
/// re-entrant: several threads translating at once crash or fail valid
/// files. Whoever creates, runs or destroys one of them holds this lock.
std::unique_lock<std::mutex> LockSharedTranslators();

} // namespace velmor::internal

#endif
