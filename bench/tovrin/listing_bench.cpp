// enumProfiles on a loaded session, natively with the in-process simulated
// driver. Writes the listing to standard output (redirect it to a file), then
// the same bytes again with one write (best of three runs each), and reports
// on standard error:
//   profiles, listing seconds, plain-write seconds, the peak memory the
//   listing added on top of the loaded process, and the process's peak.
//
//   tovrin_listing_bench DATABASE.json
#include "CommandContext.h"
#include "OutputSink.h"
#include "ProfileListing.h"
#include "TextEncoding.h"

#include <FakePlatformScope.h>
#include <NvApi.h>
#include <nvsim/Simulator.h>

#include <algorithm>
#include <chrono>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h.
#include <psapi.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Same conversion and the same stdio calls as the real program on a pipe.
class FileSink : public tovrin::OutputSink {
public:
    void writeNarrow(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
    void writeWide(std::u16string_view text) override {
        utf8_.clear();
        tovrin::appendUtf8(utf8_, text);
        std::fwrite(utf8_.data(), 1, utf8_.size(), stdout);
    }

private:
    std::string utf8_;
};

#ifdef _WIN32
// Peak working set so far; Windows can't reset it, so the listing's share is
// the growth of the peak over the loaded process's.
long peakKb() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}
long currentKb() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long>(counters.WorkingSetSize / 1024);
}
void resetPeak() {}
void useDatabase(const char* path) {
    SetEnvironmentVariableA("NVSIM_DB", path);
}
#else
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::strtol(line.c_str() + std::string(field).size(), nullptr, 10);
        }
    }
    return -1;
}
long peakKb() {
    return statusKb("VmHWM:");
}
long currentKb() {
    return statusKb("VmRSS:");
}
// From here on the peak is what comes after.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
void useDatabase(const char* path) {
    setenv("NVSIM_DB", path, 1);
}
#endif

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATABASE.json\n", argv[0]);
        return 2;
    }
    useDatabase(argv[1]);
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    fake::FakePlatformScope platform;
    platform->addSystemModule(u"nvapi64.dll",
                              {{"nvapi_QueryInterface", fake::exportOf(&nvapi_QueryInterface)}});
    NvDRSSessionHandle session = nullptr;
    const auto loadStart = std::chrono::steady_clock::now();
    if (NvAPI_Initialize() != NVAPI_OK || NvAPI_DRS_CreateSession(&session) != NVAPI_OK ||
        NvAPI_DRS_LoadSettings(session) != NVAPI_OK) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    NvDRSProfileHandle last = nullptr;
    unsigned profiles = 0;
    while (NvAPI_DRS_EnumProfiles(session, profiles, &last) == NVAPI_OK) {
        ++profiles;
    }

    const double load = seconds(loadStart);
    const long loadedPeak = peakKb();
    resetPeak();
    const long before = std::max(currentKb(), peakKb()); // the peak where it can't be reset

    FileSink fileSink;
    tovrin::ToolOutput out(fileSink);
    tovrin::CommandContext ctx{out, &session, std::nullopt};
    const auto listOnce = [&] {
        const auto start = std::chrono::steady_clock::now();
        tovrin::enumerateProfiles(ctx);
        std::fflush(stdout);
        return seconds(start);
    };
    double listing = listOnce();
    const long peakDuring = peakKb();

    tovrin::StringSink captured;
    tovrin::ToolOutput capture(captured);
    tovrin::CommandContext captureCtx{capture, &session, std::nullopt};
    tovrin::enumerateProfiles(captureCtx);
    const auto writeOnce = [&] {
        const auto start = std::chrono::steady_clock::now();
        std::fwrite(captured.text().data(), 1, captured.text().size(), stdout);
        std::fflush(stdout);
        return seconds(start);
    };
    // Best of three each: the machine is shared and the file cache flushes now and then.
    double plainWrite = writeOnce();
    for (int i = 0; i < 2; ++i) {
        listing = std::min(listing, listOnce());
        plainWrite = std::min(plainWrite, writeOnce());
    }

    NvAPI_DRS_DestroySession(session);
    std::fprintf(stderr,
                 "profiles=%u bytes=%zu load_s=%.4f listing_s=%.4f write_s=%.4f "
                 "listing_added_peak_kb=%ld process_peak_kb=%ld\n",
                 profiles, captured.text().size(), load, listing, plainWrite, peakDuring - before,
                 std::max(loadedPeak, peakKb()));
    return 0;
}
