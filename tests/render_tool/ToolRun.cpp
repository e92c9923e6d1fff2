/*
 * Starts the render tool with posix_spawn, writing its stdout and stderr to files in the given
 * folder and running it with that folder as its working directory. Its environment is the
 * inherited one with the caller's entries replacing those of the same name. Once it exits, both
 * files are read into a ToolResult and removed. ScratchFolder gives each test its own folder,
 * named by process id, suite and test, emptied when built and deleted when destroyed. LoadPicture
 * decodes an image file into 0..255 RGBA values.
 */
#include "ToolRun.hxx"

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

ToolResult RunTool(const fs::path& folder, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment) {
    const fs::path outPath = folder / ".tool-out";
    const fs::path errPath = folder / ".tool-err";
    // The tool's path is both argv[0] and the path posix_spawn starts.
    std::vector<std::string> argStrings = {VELMOR_RENDER_TOOL};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStrings) {
        // These pointers point into argStrings, which must stay unchanged until the spawn.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // The given entries replace inherited ones of the same name.
    std::vector<std::string> envStrings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string inherited = *entry;
        // The name keeps its '=', so "PATH=/bin" gives "PATH=" and a given "PATHX=1" does not
        // replace it. An inherited entry with no '=' gives npos + 1, which is 0, so its name is
        // empty and any given entry drops it.
        const std::string name = inherited.substr(0, inherited.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : environment) {
            replaced = replaced || given.compare(0, name.size(), name) == 0;
        }
        if (!replaced) {
            envStrings.push_back(inherited);
        }
    }
    // Given entries come after the inherited ones that survive.
    envStrings.insert(envStrings.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& entry : envStrings) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens these as descriptors 1 and 2, truncating what an earlier run left.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The tool runs in folder so relative outputs land there.
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process. It is changed only around the spawn,
    // which the child inherits it from, and restored at once.
    fs::current_path(folder);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    fs::current_path(before);
    posix_spawn_file_actions_destroy(&actions);

    ToolResult result;
    // posix_spawn returns an error number rather than setting errno. On failure exitStatus stays
    // -1 and both output strings stay empty.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return result;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A killed tool is reported as 128 plus the signal, as shells do: a segmentation fault, signal
    // 11, gives 139.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    // The same two file names are reused by every run in this folder.
    fs::remove(outPath);
    fs::remove(errPath);
    return result;
}

ScratchFolder::ScratchFolder() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "velmor-render-" + std::to_string(::getpid()) + "-" +
                       test->test_suite_name() + "-" + test->name();
    for (char& c : name) {
        // Every slash becomes '_', so the folder is a single directory under the temporary
        // directory.
        c = c == '/' ? '_' : c; // parameterised names hold slashes
    }
    myPath = fs::temp_directory_path() / name;
    // This clears anything left by an earlier test with the same process id and name.
    fs::remove_all(myPath);
    fs::create_directories(myPath);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(myPath, ignored);
}

std::vector<std::string> WithoutLeakChecks() {
    const char* options = std::getenv("ASAN_OPTIONS");
    // detect_leaks=0 is appended after any options already set. When none are set, the entry is
    // "ASAN_OPTIONS=:detect_leaks=0".
    return {std::string("ASAN_OPTIONS=") + (options ? options : "") + ":detect_leaks=0"};
}

std::string ScratchFolder::Write(const std::string& name, const std::string& content) const {
    const fs::path path = myPath / name;
    // A name such as "sub/a.step" gets its subfolder created first.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

Picture LoadPicture(const std::string& path) {
    Picture picture;
    Image_AlienPixMap image;
    // A file that cannot be loaded gives loaded false, size 0 and no pixels.
    if (!image.Load(TCollection_AsciiString(path.c_str()))) {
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
            // Each component is rounded to the nearest byte value: 0.5 gives 127.5, which rounds
            // to 128.
            picture.pixels.push_back({static_cast<int>(std::lround(c.Red() * 255.0)),
                                      static_cast<int>(std::lround(c.Green() * 255.0)),
                                      static_cast<int>(std::lround(c.Blue() * 255.0)),
                                      static_cast<int>(std::lround(rgba.Alpha() * 255.0))});
        }
    }
    return picture;
}
