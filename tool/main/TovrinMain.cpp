// Tovrin's program entry: arguments arrive as UTF-16 (wmain), output goes to
// standard output, and the exit status is the front end's.
#include "../core/FrontEnd.h"
#include "StdoutSink.h"

#include <string>
#include <vector>

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::u16string> args;
    for (int i = 0; i < argc; ++i) {
        const wchar_t* arg = argv[i];
        args.emplace_back(reinterpret_cast<const char16_t*>(arg));
    }
    tovrin::StdoutSink sink;
    return tovrin::runTovrin(args, sink);
}
#else
#include "../core/TextEncoding.h"

int main(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 0; i < argc; ++i) {
        args.push_back(tovrin::fromUtf8(argv[i]));
    }
    tovrin::StdoutSink sink;
    return tovrin::runTovrin(args, sink);
}
#endif
