// Tovrin's program entry: arguments arrive as UTF-16 (wmain); the run,
// with its output checks and its guard against exceptions, is runProgram's.
#include "Program.h"

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");
    return tovrin::runProgram(argc, reinterpret_cast<const char16_t* const*>(argv), stdout, stderr);
}
