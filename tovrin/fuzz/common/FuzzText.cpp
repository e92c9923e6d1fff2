/*
 * Reports a broken fuzz invariant with its two strings on stderr, then aborts so that the fuzzer
 * records the input as a crash.
 */
#include "FuzzText.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {
void printWide(const char* label, const std::u16string& text) {
    std::fprintf(stderr, "  %s: \"", label);
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F)
            std::fputc(static_cast<int>(c), stderr);
        else
            std::fprintf(stderr, "\\u%04X", static_cast<unsigned>(c));
    }
    std::fprintf(stderr, "\"\n");
}
} // namespace

void fail(const char* what, const std::u16string& a, const std::u16string& b) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    printWide("first", a);
    printWide("second", b);
    std::abort();
}

} // namespace fuzz
