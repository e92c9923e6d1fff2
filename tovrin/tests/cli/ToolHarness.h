// Runs Tovrin's front end as one process run would: a fresh fake platform
// with the simulated driver registered as the system's nvapi64.dll (or no
// driver at all), the simulator reset, a scratch copy of a test database.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tooltest {

struct RunResult {
    std::string output;
    int status = 0;
};

struct Environment {
    Environment(std::string failures = {}, std::string missingFunctions = {},
                const char* gpuNames = nullptr)
        : fail(std::move(failures)), missing(std::move(missingFunctions)), gpus(gpuNames) {}
    std::string fail;    // NVSIM_FAIL
    std::string missing; // NVSIM_MISSING
    const char* gpus;    // NVSIM_GPUS; null leaves it unset
};

class ToolHarness {
public:
    // fixture: a file of tovrin/tests/cli/data copied to a scratch folder; "" uses
    // the bundled sample (read-only).
    explicit ToolHarness(const std::string& fixture, Environment environment = {});
    ~ToolHarness();
    ToolHarness(const ToolHarness&) = delete;
    ToolHarness& operator=(const ToolHarness&) = delete;

    // Runs "tovrin <args...>" and gives its output and exit status. The
    // simulator's call counts stay readable until the next run.
    RunResult run(const std::vector<std::u16string>& args, bool driverPresent = true);

    // The same run as tovrin.exe does it (tovrin::runProgram): output to the
    // stream `out`, its own messages to `errors`. Gives the exit status.
    int runProgram(const std::vector<std::u16string>& args, std::FILE* out, std::FILE* errors);

    const std::filesystem::path& databasePath() const { return database_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path database_;
};

// Compares with a golden text: inline text, or "@golden:NAME" for
// tovrin/tests/cli/golden/NAME.txt. "@DATE@" stands for the build date. With
// TOVRIN_UPDATE_GOLDEN=1 in the environment golden files are rewritten.
std::string expectedText(const std::string& expected, const std::string& actual);

} // namespace tooltest
