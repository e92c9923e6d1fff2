/*
 * Starts velmor-render with posix_spawn from inside a test's folder. Its standard output and error
 * go to two hidden files there, or its output goes to a pseudo-terminal. The test then reaps it
 * with waitpid and reads those files into a ToolResult before removing them. ToolProcess lets a
 * test act on the running tool before Wait. The other helpers poll marker files and /proc, give
 * each test its own folder, and decode pictures into 0..255 pixels.
 */
#include "ToolRun.hxx"

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {
// Reads the file whole, in binary; a missing or unreadable file gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

namespace {
/// The environment of a tool run: the test's, with given entries replacing
/// inherited ones of the same name.
std::vector<std::string> ToolEnvironment(const std::vector<std::string>& environment) {
    std::vector<std::string> given = environment;
#if defined(__SANITIZE_ADDRESS__)
    // The launcher picks OCCT's pool allocator, whose blocks LeakSanitizer
    // does not scan: what OCCT's objects hold would look leaked. The C
    // library's allocator keeps the leak check exact.
    const bool allocatorGiven =
        std::any_of(given.begin(), given.end(),
                    [](const std::string& entry) { return entry.rfind("MMGT_OPT=", 0) == 0; });
    // An MMGT_OPT the caller gives wins over this default.
    if (!allocatorGiven) {
        given.push_back("MMGT_OPT=0");
    }
#endif
    std::vector<std::string> envStrings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string inherited = *entry;
        // The name keeps its '=', so a given "PATH=/x" replaces "PATH=..." but not "PATHEXT=...",
        // whose prefix "PATHEXT=" differs.
        const std::string name = inherited.substr(0, inherited.find('=') + 1);
        bool replaced = false;
        for (const std::string& entry : given) {
            replaced = replaced || entry.compare(0, name.size(), name) == 0;
        }
        if (!replaced) {
            envStrings.push_back(inherited);
        }
    }
    envStrings.insert(envStrings.end(), given.begin(), given.end());
    return envStrings;
}

/// argv-style pointers into strings, ending in null.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    // The pointers aim into the strings' buffers, so strings must outlive them and must not be
    // resized or reassigned meanwhile.
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> ToolArguments(const std::vector<std::string>& args) {
    std::vector<std::string> all = {VELMOR_RENDER_TOOL};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}
} // namespace

ToolProcess::ToolProcess(const fs::path& folder, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, bool ownGroup,
                         const fs::path& input)
    : myOutPath(folder / ".tool-out"), myErrPath(folder / ".tool-err") {
    // argv and envp point into argStrings and envStrings, so all four must live until posix_spawn
    // returns.
    std::vector<std::string> argStrings = ToolArguments(args);
    std::vector<char*> argv = Pointers(argStrings);
    std::vector<std::string> envStrings = ToolEnvironment(environment);
    std::vector<char*> envp = Pointers(envStrings);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 goes to a file that is truncated on each run, so output from an earlier run in
    // the same folder never mixes in.
    posix_spawn_file_actions_addopen(&actions, 1, myOutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, myErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!input.empty()) {
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    }
    // The tool runs in folder so relative outputs land there.
    const fs::path before = fs::current_path();
    // The child inherits the working directory at spawn time, so the test process switches folders
    // for a moment, which affects all its threads.
    fs::current_path(folder);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    const int spawned =
        posix_spawn(&myPid, argv[0], &actions, &attributes, argv.data(), envp.data());
    fs::current_path(before);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // -1 makes Wait and the destructor skip a process that never started.
        myPid = -1;
        ADD_FAILURE() << "cannot start " << argv[0];
    }
}

// Reaping here leaves no zombie and removes the output files even when the test never calls Wait;
// the result is dropped.
ToolProcess::~ToolProcess() {
    if (myPid > 0) {
        Wait();
    }
}

ToolResult ToolProcess::Wait() {
    ToolResult result;
    // A second Wait, or one after a failed start, returns the default result with exitStatus -1.
    if (myPid <= 0) {
        return result;
    }
    int status = 0;
    while (::waitpid(myPid, &status, 0) < 0 && errno == EINTR) {
    }
    myPid = -1;
    // For example, an abort (SIGABRT, 6) gives 134 and a SIGKILL (9) gives 137.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(myOutPath);
    result.err = ReadAll(myErrPath);
    fs::remove(myOutPath);
    fs::remove(myErrPath);
    return result;
}

ToolResult RunTool(const fs::path& folder, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment) {
    return ToolProcess(folder, args, environment).Wait();
}

ToolResult RunToolWithInput(const fs::path& folder, const std::vector<std::string>& args,
                            const fs::path& input) {
    return ToolProcess(folder, args, {}, false, input).Wait();
}

ToolResult RunToolOnTerminal(const fs::path& folder, const std::vector<std::string>& args) {
    ToolResult result;
    int master = -1;
    int terminal = -1;
    if (::openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "cannot open a pseudo-terminal";
        return result;
    }
    std::vector<std::string> argStrings = ToolArguments(args);
    std::vector<char*> argv = Pointers(argStrings);
    std::vector<std::string> envStrings = ToolEnvironment({});
    std::vector<char*> envp = Pointers(envStrings);
    const fs::path errPath = folder / ".tool-err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the terminal becomes standard output and both original descriptors close, so
    // the child never holds master.
    posix_spawn_file_actions_adddup2(&actions, terminal, 1);
    posix_spawn_file_actions_addclose(&actions, terminal);
    posix_spawn_file_actions_addclose(&actions, master);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    fs::current_path(before);
    posix_spawn_file_actions_destroy(&actions);
    ::close(terminal);
    if (spawned != 0) {
        ::close(master);
        ADD_FAILURE() << "cannot start " << argv[0];
        return result;
    }
    // Until the last holder of the terminal closes it (reads then fail).
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // On Linux a read from master fails once no process holds the terminal end; that, like end
        // of file, ends the loop.
        if (got <= 0) {
            break;
        }
        result.out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(master);
    int status = 0;
    // Reaped only after the output is drained: a tool writing more than the terminal buffers would
    // block until the test reads.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.err = ReadAll(errPath);
    fs::remove(errPath);
    return result;
}

bool WaitForFile(const fs::path& path, std::chrono::milliseconds timeout) {
    // The timeout bounds only the wait for the file to appear, which is polled every 5 ms.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The writer may not have finished the line yet.
    for (int i = 0; i < 200 && ReadAll(path).find('\n') == std::string::npos; ++i) {
        // At most 200 rounds of 5 ms, about a second; true is returned even if no line break ever
        // arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

pid_t PidInFile(const fs::path& path) {
    // std::atol stops at the line break; an empty or non-numeric file gives 0.
    return static_cast<pid_t>(std::atol(ReadAll(path).c_str()));
}

bool ProcessIsAlive(pid_t pid) {
    // Signal 0 only tests whether the pid exists; kill also fails for another user's process,
    // which then counts as not alive.
    if (pid <= 0 || ::kill(pid, 0) != 0) {
        return false;
    }
    // A zombie still answers kill(); its state in /proc says Z.
    const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    // The command name may hold ')', so the last one is used; the state follows after a space, as
    // in "42 (tool) Z". An unreadable stat file counts as alive.
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

ScratchFolder::ScratchFolder() {
    // Must be built while a test runs, since current_test_info is null otherwise.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // The pid keeps concurrent test binaries apart; the suite and test names keep the tests of one
    // binary apart.
    std::string name = "velmor-render-" + std::to_string(::getpid()) + "-" +
                       test->test_suite_name() + "-" + test->name();
    for (char& c : name) {
        c = c == '/' ? '_' : c; // parameterised names hold slashes
    }
    myPath = fs::temp_directory_path() / name;
    // Clears anything left under the same name, such as a kept folder from a run whose pid was
    // reused.
    fs::remove_all(myPath);
    fs::create_directories(myPath);
}

ScratchFolder::~ScratchFolder() {
    if (testing::Test::HasFailure()) {
        // The pictures and what the tool said stay for a person to look at.
        std::fprintf(stderr, "kept the files of the failed test in %s\n", myPath.c_str());
        return;
    }
    std::error_code ignored;
    fs::remove_all(myPath, ignored);
}

std::vector<std::string> WithoutLeakChecks() {
    const char* options = std::getenv("ASAN_OPTIONS");
    // Keeps any ASAN_OPTIONS the test has; when it is unset this gives
    // "ASAN_OPTIONS=:detect_leaks=0". As an environment entry it replaces the inherited one.
    return {std::string("ASAN_OPTIONS=") + (options ? options : "") + ":detect_leaks=0"};
}

std::vector<std::string> ScratchFolder::Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(myPath)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ScratchFolder::Write(const std::string& name, const std::string& content) const {
    const fs::path path = myPath / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

Picture LoadPicture(const std::string& path) {
    Picture picture;
    // OCCT decodes names as UTF-8: any other bytes are read through a
    // descriptor's name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return picture;
    }
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
    Image_AlienPixMap image;
    const bool loaded = image.Load(TCollection_AsciiString(byDescriptor.c_str()));
    ::close(fd);
    if (!loaded) {
        return picture;
    }
    picture.loaded = true;
    picture.width = image.SizeX();
    picture.height = image.SizeY();
    picture.pixels.reserve(picture.width * picture.height);
    for (std::size_t y = 0; y < picture.height; ++y) {
        for (std::size_t x = 0; x < picture.width; ++x) {
            // Without linearisation the components are the stored bytes / 255.
            const Quantity_ColorRGBA rgba =
                image.PixelColor(static_cast<int>(x), static_cast<int>(y));
            const Quantity_Color& c = rgba.GetRGB();
            // Scaling by 255 and rounding returns the stored byte: for example 128/255 ≈ 0.502,
            // times 255, rounds back to 128.
            picture.pixels.push_back({static_cast<int>(std::lround(c.Red() * 255.0)),
                                      static_cast<int>(std::lround(c.Green() * 255.0)),
                                      static_cast<int>(std::lround(c.Blue() * 255.0)),
                                      static_cast<int>(std::lround(rgba.Alpha() * 255.0))});
        }
    }
    return picture;
}

bool WriteOldPicture(const fs::path& path) {
    Image_AlienPixMap picture;
    // RGB, so the picture has no alpha channel; Save picks the file format from the extension of
    // path.
    if (!picture.InitZero(Image_Format_RGB, 4, 4)) {
        return false;
    }
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            picture.SetPixelColor(x, y, Quantity_ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
        }
    }
    return picture.Save(TCollection_AsciiString(path.c_str()));
}

std::string ReadBytes(const fs::path& path) {
    return ReadAll(path);
}
