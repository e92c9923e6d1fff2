// enumProfiles on a loaded session, natively with the in-process simulated
// driver. Writes the listing to standard output (redirect it to a file), then
// the same bytes again with one write, and reports on standard error:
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

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATABASE.json\n", argv[0]);
        return 2;
    }
    setenv("NVSIM_DB", argv[1], 1);
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    fake::FakePlatformScope platform;
    platform->addSystemModule(u"nvapi64.dll",
                              {{"nvapi_QueryInterface", fake::exportOf(&nvapi_QueryInterface)}});
    NvDRSSessionHandle session = nullptr;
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

    const long loadedPeak = statusKb("VmHWM:");
    // Peak memory from here on is what the listing adds.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long rssBefore = statusKb("VmRSS:");

    FileSink fileSink;
    tovrin::ToolOutput out(fileSink);
    tovrin::CommandContext ctx{out, &session, std::nullopt};
    const auto listingStart = std::chrono::steady_clock::now();
    tovrin::enumerateProfiles(ctx);
    std::fflush(stdout);
    const double listing = seconds(listingStart);
    const long peakDuring = statusKb("VmHWM:");

    tovrin::StringSink captured;
    tovrin::ToolOutput capture(captured);
    tovrin::CommandContext captureCtx{capture, &session, std::nullopt};
    tovrin::enumerateProfiles(captureCtx);
    const auto writeStart = std::chrono::steady_clock::now();
    std::fwrite(captured.text().data(), 1, captured.text().size(), stdout);
    std::fflush(stdout);
    const double plainWrite = seconds(writeStart);

    NvAPI_DRS_DestroySession(session);
    std::fprintf(stderr,
                 "profiles=%u bytes=%zu listing_s=%.4f write_s=%.4f listing_added_peak_kb=%ld "
                 "process_peak_kb=%ld\n",
                 profiles, captured.text().size(), listing, plainWrite, peakDuring - rssBefore,
                 std::max(loadedPeak, statusKb("VmHWM:")));
    return 0;
}
