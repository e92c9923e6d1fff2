// What wmain does: one run of Tovrin with `out` as its standard output. The
// run's status is the front end's, unless the output did not arrive whole
// (one line on `errors`, kExitOutputFailed) or an exception would have left
// the program unannounced (one line on `errors`, kExitOutOfMemory or
// kExitInternalError).
#pragma once

#include "../core/ExitStatus.h"

#include <cstdio>
#include <exception>
#include <new>

namespace tovrin {

// argv[0] is the program name; arguments as the system hands them over.
int runProgram(int argc, const char16_t* const* argv, std::FILE* out, std::FILE* errors) noexcept;

// body() inside the guard that keeps exceptions from crossing the program's
// entry: each ends the run with one line on `errors` and a status of its own.
template <typename Body> int runGuarded(std::FILE* errors, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        // Formats nothing: there may be no memory left to format with.
        std::fputs("tovrin: out of memory\n", errors);
        return kExitOutOfMemory;
    } catch (const std::exception& error) {
        std::fprintf(errors, "tovrin: internal error: %s\n", error.what());
        return kExitInternalError;
    } catch (...) {
        std::fputs("tovrin: internal error\n", errors);
        return kExitInternalError;
    }
}

} // namespace tovrin
