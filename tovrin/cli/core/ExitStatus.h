// Tovrin's exit statuses. The first four belong to the command table; the
// others end a run that could not do its job at all, and borrow their
// numbers from sysexits.h so that they meet none of the four.
#pragma once

namespace tovrin {

constexpr int kExitOk = 0;
constexpr int kExitNoCommand = -1;
constexpr int kExitBaseProfileMissing = -1; // addLarkspin ends the program
constexpr int kExitUnknownCommand = -2;
constexpr int kExitMissingProfileName = 1;

constexpr int kExitInternalError = 70; // an unexpected exception (EX_SOFTWARE)
constexpr int kExitOutOfMemory = 71;   // an allocation failed (EX_OSERR)
constexpr int kExitOutputFailed = 74;  // standard output could not be written (EX_IOERR)

} // namespace tovrin
