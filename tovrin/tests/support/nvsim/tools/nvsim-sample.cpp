// Writes a database file for the simulated driver:
//   nvsim-sample PATH                          the bundled sample
//   nvsim-sample PATH PROFILES APPS SETTINGS   a uniform database of that shape
#include <nvsim/Simulator.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: %s PATH [PROFILES APPS SETTINGS]\n", argv[0]);
        return 2;
    }
    std::string error;
    bool ok = false;
    if (argc == 2) {
        ok = nvsim::writeSampleDatabase(argv[1], error);
    } else {
        const auto number = [](const char* text) { return std::strtoul(text, nullptr, 10); };
        ok = nvsim::writeUniformDatabase(argv[1], number(argv[2]), number(argv[3]), number(argv[4]),
                                         error);
    }
    if (!ok) {
        std::fprintf(stderr, "nvsim-sample: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
