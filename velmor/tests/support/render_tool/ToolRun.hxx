// Runs the built velmor-render as a separate process and keeps what it said.
#ifndef VELMOR_TESTS_RENDER_TOOL_TOOLRUN_HXX
#define VELMOR_TESTS_RENDER_TOOL_TOOLRUN_HXX

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

struct ToolResult {
    /// The exit status, or 128 + the signal that ended the tool.
    int exitStatus = -1;
    std::string out;
    std::string err;
};

/// The tool running in the background; waited for when the object goes.
class ToolProcess {
public:
    /// Starts the tool with args in folder; environment entries are
    /// "NAME=value" and replace inherited ones of the same name.
    /// With ownGroup the tool leads a process group of its own, so a signal
    /// can reach it and its children the way a terminal sends one.
    /// With input, the tool's standard input is that file.
    ToolProcess(const std::filesystem::path& folder, const std::vector<std::string>& args,
                const std::vector<std::string>& environment = {}, bool ownGroup = false,
                const std::filesystem::path& input = {});
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    pid_t Pid() const { return myPid; }
    /// Waits for the end of the tool.
    ToolResult Wait();

private:
    std::filesystem::path myOutPath;
    std::filesystem::path myErrPath;
    pid_t myPid = -1;
};

/// Runs the tool with args in folder and waits for it.
ToolResult RunTool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {});

/// Runs the tool with its standard input read from the file input.
ToolResult RunToolWithInput(const std::filesystem::path& folder,
                            const std::vector<std::string>& args,
                            const std::filesystem::path& input);

/// Runs the tool with its standard output on a terminal (a pseudo-terminal
/// of the test's); out holds what the terminal received, bytes as sent
/// (the terminal turns each line break into "\r\n").
ToolResult RunToolOnTerminal(const std::filesystem::path& folder,
                             const std::vector<std::string>& args);

/// Waits until path exists (a marker a process writes); false after timeout.
bool WaitForFile(const std::filesystem::path& path,
                 std::chrono::milliseconds timeout = std::chrono::seconds(30));

/// The process id a marker file holds (0 when it holds none).
pid_t PidInFile(const std::filesystem::path& path);

/// True while a process with this id exists (and is not a zombie).
bool ProcessIsAlive(pid_t pid);

/// Environment for runs whose point is not leak-freedom: OCCT leaks what it
/// built of a damaged file, which a leak-checking build would report.
std::vector<std::string> WithoutLeakChecks();

/// A fresh folder for one test, removed when the object goes unless the test
/// has failed: then it stays (and its path is printed) for a person to see.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return myPath; }
    /// Writes content to name inside the folder; returns the full path.
    std::string Write(const std::string& name, const std::string& content) const;
    /// Names of the entries of the folder (not of subfolders), sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path myPath;
};

/// A decoded picture file: size and the colour of one pixel as 0..255.
struct Picture {
    bool loaded = false;
    std::size_t width = 0;
    std::size_t height = 0;
    struct Rgb {
        int r, g, b;
        int a = 255;
    };
    std::vector<Rgb> pixels; // row 0 is the top row

    Rgb At(std::size_t x, std::size_t y) const { return pixels[y * width + x]; }
};

/// Decodes the picture at path (any bytes in its name).
Picture LoadPicture(const std::string& path);

/// Saves a 4 x 4 red PNG at path: a picture made earlier, which a run must
/// replace whole or not at all.
bool WriteOldPicture(const std::filesystem::path& path);

/// The bytes of a file ("" when it cannot be read).
std::string ReadBytes(const std::filesystem::path& path);

#endif
