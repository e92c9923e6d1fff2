// The simulated driver's database parser on arbitrary text: it either
// accepts the file or says why not, never crashes, and what it accepts
// writes back to a text that reads as the same database.
#include "DatabaseJson.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "invariant broken: %s\n--- first\n%s\n--- second\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = nvsim::parseDatabase(text);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        if (error->empty())
            fail("a refused file has a reason", std::string(text), "");
        return 0;
    }
    std::string written = nvsim::serializeDatabase(std::get<nvsim::Database>(parsed));
    auto reread = nvsim::parseDatabase(written);
    if (auto* error = std::get_if<std::string>(&reread))
        fail("what was written reads again", written, *error);
    std::string rewritten = nvsim::serializeDatabase(std::get<nvsim::Database>(reread));
    if (rewritten != written)
        fail("writing what was read gives the same text", written, rewritten);
    return 0;
}
