// velmor-render as users start it: chooses OCCT's memory manager, then runs
// the program proper (../libexec/velmor-render-program) in its place.
//
// OCCT's pooling allocator (MMGT_OPT=2, on TBB's scalable allocator) takes
// about a tenth off the CPU time of large STEP files, whose translation
// makes and frees millions of small objects, and draws the same pictures.
// OCCT reads MMGT_OPT once, while its kernel library initialises, before any
// code of the program runs; so the variable is set here, in a program that
// loads no OCCT library, and the program proper inherits it. A value the
// user set is kept. The exec keeps the process, its id and its signals.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

/// Exit status when the program proper cannot be started (a broken
/// installation), as a shell reports a command it cannot run.
constexpr int CannotStart = 127;

/// The program proper: libexec/velmor-render-program beside this program's bin.
std::string ProgramPath() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0) {
        return std::string();
    }
    std::string path(self, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash == std::string::npos ? 0 : slash) +
           "/../libexec/velmor-render-program";
}

} // namespace

int main(int, char** argv) {
    if (std::getenv("MMGT_OPT") == nullptr) {
        ::setenv("MMGT_OPT", "2", 1);
    }
    const std::string program = ProgramPath();
    if (!program.empty()) {
        ::execv(program.c_str(), argv);
    }
    std::fprintf(stderr, "velmor-render: error: cannot start \"%s\": %s\n", program.c_str(),
                 program.empty() ? "the program's own path is unknown" : std::strerror(errno));
    return CannotStart;
}
