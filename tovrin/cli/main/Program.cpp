#include "Program.h"

#include "../core/FrontEnd.h"
#include "StdoutSink.h"

#include <string>
#include <vector>

namespace tovrin {

int runProgram(int argc, const char16_t* const* argv, std::FILE* out, std::FILE* errors) noexcept {
    return runGuarded(errors, [&] {
        std::vector<std::u16string> args(argv, argv + argc);
        // Destroyed on the way out of an exception too: what was printed so far arrives.
        StdoutSink sink(out);
        const int status = runTovrin(args, sink);
        if (sink.finish()) {
            return status;
        }
        std::fprintf(errors, "tovrin: cannot write to standard output: %s\n",
                     sink.failure().c_str());
        return kExitOutputFailed;
    });
}

} // namespace tovrin
