// WriteFile of a 2048 x 2048 picture against OCCT saving the same pixels
// from a buffer it already holds, per format. Prints each pair's ratio
// (target: at most 1.1).
#include <Image_Writer.hxx>
#include <Image_Writer_Private.hxx>

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace velmor;

namespace {

constexpr std::uint32_t theSize = 2048;

// Something like a rendering: a flat background with a shaded disc.
ModelData_PixMap MakePicture() {
    ModelData_PixMap picture(ModelData_PF_RGB, theSize, theSize);
    // With centre 1024, a pixel is inside when its squared distance is under 1024² × 0.5, so the
    // disc radius is about 724 pixels.
    const double centre = theSize / 2.0;
    for (std::uint32_t y = 0; y < theSize; ++y) {
        unsigned char* row = picture.ChangeRow(y);
        for (std::uint32_t x = 0; x < theSize; ++x) {
            const double dx = x - centre;
            const double dy = y - centre;
            const bool inside = dx * dx + dy * dy < centre * centre * 0.5;
            // Integer division keeps each channel within a byte: red peaks at 60 + 4094 / 32 =
            // 187, green at 70 + 2047 / 16 = 197, blue at 80 + 2047 / 16 = 207.
            row[3 * x + 0] = inside ? static_cast<unsigned char>(60 + (x + y) / 32) : 230;
            row[3 * x + 1] = inside ? static_cast<unsigned char>(70 + x / 16) : 230;
            row[3 * x + 2] = inside ? static_cast<unsigned char>(80 + y / 16) : 255;
        }
    }
    return picture;
}

std::string OutputPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("velmor-image-bench-" + name)).string();
}

void WriterSave(benchmark::State& state, const std::string& extension) {
    Image_Writer writer;
    // The pixels are planted straight into the writer's private state, so the timed loop measures
    // only WriteFile and not the picture's creation. Each iteration overwrites the same file.
    static_cast<internal::Image_Writer_Private*>(writer.Private())->pixMap = MakePicture();
    const Base_UTF16String path(OutputPath("writer" + extension));
    for (auto _ : state) {
        if (!writer.WriteFile(path)) {
            // An errored run is dropped by RatioReporter, so that format gets no ratio line.
            state.SkipWithError("WriteFile failed");
            break;
        }
    }
    std::filesystem::remove(path.ToUTF8());
}

void OcctSave(benchmark::State& state, const std::string& extension) {
    const ModelData_PixMap picture = MakePicture();
    Image_AlienPixMap buffer;
    // The buffer is filled once, outside the timed loop, so only Save is measured. Each row copy
    // takes the buffer's row size, 2048 × 3 = 6144 bytes for RGB.
    buffer.InitTrash(Image_Format_RGB, theSize, theSize);
    for (std::size_t row = 0; row < theSize; ++row) {
        std::memcpy(buffer.ChangeRow(row), picture.Row(static_cast<std::uint32_t>(row)),
                    buffer.SizeRowBytes());
    }
    // If the buffer came out in a format other than the requested RGB, red and blue are swapped so
    // the saved colours match.
    if (buffer.Format() != Image_Format_RGB) {
        Image_PixMap::SwapRgbaBgra(buffer);
    }
    const std::string path = OutputPath("occt" + extension);
    const TCollection_AsciiString occtPath(path.c_str());
    for (auto _ : state) {
        if (!buffer.Save(occtPath)) {
            state.SkipWithError("Save failed");
            break;
        }
    }
    std::filesystem::remove(path);
}

// What WriteFile does besides saving: a fresh buffer, the row copies and
// OCCT's red/blue swap. Shows where the difference to the peer goes.
void CopyAndSwap(benchmark::State& state) {
    const ModelData_PixMap picture = MakePicture();
    for (auto _ : state) {
        // Built inside the loop, so allocation counts toward the time. DoNotOptimize keeps the
        // copies from being discarded.
        Image_AlienPixMap buffer;
        buffer.InitTrash(Image_Format_RGB, theSize, theSize);
        for (std::size_t row = 0; row < theSize; ++row) {
            std::memcpy(buffer.ChangeRow(row), picture.Row(static_cast<std::uint32_t>(row)),
                        buffer.SizeRowBytes());
        }
        if (buffer.Format() != Image_Format_RGB) {
            Image_PixMap::SwapRgbaBgra(buffer);
        }
        benchmark::DoNotOptimize(buffer.Data());
    }
}

// Keeps each benchmark's median real and CPU times next to the console output.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Only the error-free median is kept. It is keyed by the bare registered name, such as
            // "WriteFile.png", which is what main looks up.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred) {
                times[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                                     run.GetAdjustedCPUTime()};
            }
        }
        // Forwarded so the console output is unchanged.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Times> times;
};

} // namespace

int main(int argc, char** argv) {
    const char* const extensions[] = {".png", ".bmp", ".jpg"};
    for (const char* extension : extensions) {
        const std::string ext(extension);
        // ReportAggregatesOnly passes only the aggregates of the five repetitions, each at least
        // 0.5 s, to the reporter, which is where the median comes from.
        benchmark::RegisterBenchmark(("WriteFile" + ext).c_str(), WriterSave, ext)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("OcctSave" + ext).c_str(), OcctSave, ext)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("CopyAndSwap", CopyAndSwap)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    // Called after registration; benchmarks excluded by a filter flag leave no entry, and their
    // format line is skipped.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nWriteFile / OCCT save of %u x %u pixels, medians (target <= 1.1):\n", theSize,
                theSize);
    std::printf("  format  real   cpu\n");
    for (const char* extension : extensions) {
        const std::string ext(extension);
        const auto ours = reporter.times.find("WriteFile" + ext);
        const auto peer = reporter.times.find("OcctSave" + ext);
        // Missing entries and zero peer times are skipped, so no division by zero reaches the
        // table.
        if (ours != reporter.times.end() && peer != reporter.times.end() && peer->second.real > 0 &&
            peer->second.cpu > 0) {
            // Above 1 means WriteFile is slower: for example, 33 ms against 30 ms prints 1.100.
            std::printf("  %-6s %.3f  %.3f\n", extension, ours->second.real / peer->second.real,
                        ours->second.cpu / peer->second.cpu);
        }
    }
    const auto copy = reporter.times.find("CopyAndSwap");
    if (copy != reporter.times.end()) {
        std::printf("Buffer, row copies and red/blue swap alone: %.1f ms real, %.1f ms cpu\n",
                    copy->second.real, copy->second.cpu);
    }
    return 0;
}
