// The plain-write baseline under Wine: copies a file to standard output in
// binary mode with the same C runtime tovrin.exe uses, with the same stdout
// buffer and in the same 64 KB blocks as tovrin.exe's stdout sink.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-bytes.exe FILE\n");
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY);
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror("write-bytes");
        return 1;
    }
    std::vector<char> buffer(1 << 16);
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
        std::fwrite(buffer.data(), 1, got, stdout);
    }
    std::fclose(in);
    return 0;
}
