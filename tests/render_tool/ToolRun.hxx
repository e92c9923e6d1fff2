// Runs the built velmor-render as a separate process and keeps what it said.
#ifndef VELMOR_TESTS_RENDER_TOOL_TOOLRUN_HXX
#define VELMOR_TESTS_RENDER_TOOL_TOOLRUN_HXX

#include <filesystem>
#include <string>
#include <vector>

struct ToolResult {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

/// Runs the tool with args in folder; environment entries are "NAME=value".
ToolResult RunTool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {});

/// Environment for runs whose point is not leak-freedom: OCCT leaks what it
/// built of a damaged file, which a leak-checking build would report.
std::vector<std::string> WithoutLeakChecks();

/// True in a build with AddressSanitizer.
constexpr bool BuiltWithAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

/// A fresh folder for one test, removed when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return myPath; }
    /// Writes content to name inside the folder; returns the full path.
    std::string Write(const std::string& name, const std::string& content) const;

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

Picture LoadPicture(const std::string& path);

#endif
