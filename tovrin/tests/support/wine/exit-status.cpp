// Runs a program and reports its full 32-bit exit status, which a Linux shell
// running Wine cannot see (it gets the low 8 bits only).
//
//   exit-status.exe PROGRAM [ARGS...]
//
// The program inherits standard input, output and error. When it has ended,
// one line "exit-status: 0xXXXXXXXX" goes to standard error; the runner's own
// exit code is 0, or 2 when the program could not be started.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Quotes one argument the way CommandLineToArgvW splits it again.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

struct Handle {
    HANDLE value = nullptr;
    ~Handle() {
        if (value) {
            CloseHandle(value);
        }
    }
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: exit-status.exe PROGRAM [ARGS...]\n");
        return 2;
    }
    std::wstring commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine.push_back(L' ');
        }
        commandLine += quoted(argv[i]);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "exit-status: cannot start the program (Windows error %lu)\n",
                     GetLastError());
        return 2;
    }
    Handle processHandle{process.hProcess};
    Handle threadHandle{process.hThread};
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (!GetExitCodeProcess(process.hProcess, &status)) {
        std::fprintf(stderr, "exit-status: no exit status (Windows error %lu)\n", GetLastError());
        return 2;
    }
    std::fflush(stdout);
    std::fprintf(stderr, "exit-status: 0x%08lX\n", static_cast<unsigned long>(status));
    return 0;
}
