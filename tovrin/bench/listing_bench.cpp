// enumProfiles on a loaded session, with the simulated driver in process.
// The database is loaded first and is not timed. Then, best of five each:
//   listing: enumerateProfiles through tovrin.exe's own standard output
//            (StdoutSink: binary mode, setvbuf, blocks of kBlockBytes), and
//            the final flush;
//   write:   the same bytes, captured once beforehand, written to the same
//            standard output with the same buffering in the same block size
//            (fwrite per block, then fflush);
//   write_one: the same bytes in one fwrite (for comparison only).
// Each is timed by the wall clock and by the process's CPU time (user and
// system: the copy into the file cache counts), which other load on a shared
// machine leaves mostly alone.
// Redirect standard output to a file. Reports on standard error: profiles,
// bytes, load, listing and write seconds, the peak memory the listing added
// on top of the loaded process, and the process's peak.
//
//   tovrin_listing_bench DATABASE.json
#include "CommandContext.h"
#include "OutputSink.h"
#include "ProfileListing.h"
#include "StdoutSink.h"

#include <FakePlatformScope.h>
#include <NvApi.h>
#include <nvsim/Simulator.h>

#include <algorithm>
#include <chrono>
#ifdef _WIN32
#include <windows.h>
// After windows.h.
#include <psapi.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>

namespace {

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

#ifdef _WIN32
double cpuSeconds() { // counted in scheduler ticks there: coarse, shown for reference
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;
}
#else
double
cpuSeconds() { // user and system time of this process: what other load on the machine leaves alone
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
#endif

// Wall and CPU seconds of one run; the best of several is kept per kind.
struct Timing {
    double wall = 1e30;
    double cpu = 1e30;
    void keepBest(const Timing& other) {
        wall = std::min(wall, other.wall);
        cpu = std::min(cpu, other.cpu);
    }
};

template <typename Run> Timing timed(Run&& run) {
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    run();
    return {seconds(start), cpuSeconds() - cpuStart};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATABASE.json\n", argv[0]);
        return 2;
    }
    useDatabase(argv[1]);
    tovrin::StdoutSink stdoutSink; // before any output: it sets the stream's mode and buffer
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

    tovrin::ToolOutput out(stdoutSink);
    tovrin::CommandContext ctx{out, &session, std::nullopt};
    const auto listOnce = [&] {
        return timed([&] {
            tovrin::enumerateProfiles(ctx);
            stdoutSink.flush();
        });
    };
    Timing listing = listOnce();
    const long peakDuring = peakKb();

    tovrin::StringSink captured;
    tovrin::ToolOutput capture(captured);
    tovrin::CommandContext captureCtx{capture, &session, std::nullopt};
    tovrin::enumerateProfiles(captureCtx);
    const std::string_view bytes = captured.text();
    const auto writeBlocks = [&] {
        return timed([&] {
            for (size_t at = 0; at < bytes.size(); at += tovrin::StdoutSink::kBlockBytes) {
                const size_t block = std::min(tovrin::StdoutSink::kBlockBytes, bytes.size() - at);
                std::fwrite(bytes.data() + at, 1, block, stdout);
            }
            std::fflush(stdout);
        });
    };
    const auto writeOne = [&] {
        return timed([&] {
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
            std::fflush(stdout);
        });
    };
    // Best of five each, taken in turns: the machine is shared and the file
    // cache flushes now and then.
    Timing plainWrite = writeBlocks();
    Timing oneWrite = writeOne();
    for (int i = 0; i < 4; ++i) {
        listing.keepBest(listOnce());
        plainWrite.keepBest(writeBlocks());
        oneWrite.keepBest(writeOne());
    }

    NvAPI_DRS_DestroySession(session);
    std::fprintf(stderr,
                 "profiles=%u bytes=%zu load_s=%.4f listing_s=%.4f write_s=%.4f "
                 "write_one_s=%.4f listing_cpu_s=%.4f write_cpu_s=%.4f "
                 "listing_added_peak_kb=%ld process_peak_kb=%ld\n",
                 profiles, bytes.size(), load, listing.wall, plainWrite.wall, oneWrite.wall,
                 listing.cpu, plainWrite.cpu, peakDuring - before, std::max(loadedPeak, peakKb()));
    return 0;
}
