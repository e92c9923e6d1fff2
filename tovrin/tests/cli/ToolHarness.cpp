/*
 * Gives each test an isolated run of the tool: the constructor makes a per-test temporary folder,
 * copies a database fixture into it and points the simulator at it through the NVSIM_* environment
 * variables, and the destructor deletes the folder. run and runProgram each create a fresh fake
 * platform, register the driver library when asked, reset the simulator and then call the front
 * end, so they read whatever environment the latest harness set. expectedText turns a literal
 * expectation or an "@golden:" reference into the text to compare, with the build date filled in.
 */
#include "ToolHarness.h"

#include "BuildDate.h"
#include "FrontEnd.h"
#include "OutputSink.h"
#include "Program.h"

#include <FakePlatformScope.h>
#include <nvsim/Simulator.h>

#include <gtest/gtest.h>

#include "TextEncoding.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tooltest {

namespace {

// The simulator reads the process environment (on Windows as UTF-16).
void setOrUnset(const char* name, const char* value) {
#ifdef _WIN32
    // The name is widened unit by unit, while the value is converted from UTF-8 so non-ASCII paths
    // keep their characters. A null value removes the variable on both platforms.
    const std::wstring wideName(name, name + std::strlen(name));
    if (!value) {
        SetEnvironmentVariableW(wideName.c_str(), nullptr);
        return;
    }
    const auto text = tovrin::fromUtf8(value);
    const std::wstring wideValue(text.begin(), text.end());
    SetEnvironmentVariableW(wideName.c_str(), wideValue.c_str());
#else
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}

int processId() {
#ifdef _WIN32
    return static_cast<int>(GetCurrentProcessId());
#else
    return static_cast<int>(getpid());
#endif
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searching resumes after the inserted text, so a replacement that contains from, such as
// "x@DATE@" for "@DATE@", is not rewritten again and the loop ends.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

ToolHarness::ToolHarness(const std::string& fixture, Environment environment) {
    // The counter separates harnesses made within one test. Together with the test name and
    // process id, it keeps folder paths distinct across tests and parallel processes.
    static std::atomic<int> serial{0};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A row's name holds a '/', which would leave a parent folder behind.
    std::string name = test ? test->name() : "test";
    for (char& c : name) {
        c = c == '/' ? '_' : c;
    }
    folder_ =
        std::filesystem::temp_directory_path() /
        ("tovrin-" + name + "-" + std::to_string(processId()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(folder_);
    // An empty fixture name runs without a database by removing NVSIM_DB. Otherwise the fixture is
    // copied, so a test that saves changes only its own copy.
    if (fixture.empty()) {
        setOrUnset("NVSIM_DB", nullptr);
    } else {
        database_ = folder_ / fixture;
        std::filesystem::copy_file(std::filesystem::path(TOVRIN_TEST_DATA) / fixture, database_);
        setOrUnset("NVSIM_DB", database_.u8string().c_str());
    }
    // Empty fail and missing strings unset their variables. gpus is passed as it is, so a null
    // pointer unsets NVSIM_GPUS.
    setOrUnset("NVSIM_FAIL", environment.fail.empty() ? nullptr : environment.fail.c_str());
    setOrUnset("NVSIM_MISSING",
               environment.missing.empty() ? nullptr : environment.missing.c_str());
    setOrUnset("NVSIM_GPUS", environment.gpus);
}

ToolHarness::~ToolHarness() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

namespace {

std::vector<std::u16string> commandLineOf(const std::vector<std::u16string>& args) {
    std::vector<std::u16string> commandLine{u"tovrin.exe"};
    commandLine.insert(commandLine.end(), args.begin(), args.end());
    return commandLine;
}

void installDriver(fake::FakePlatformScope& platform, bool driverPresent) {
    if (driverPresent) {
        platform->addSystemModule(
            u"nvapi64.dll", {{"nvapi_QueryInterface", fake::exportOf(&nvapi_QueryInterface)}});
    }
    nvsim::resetForTests();
}

} // namespace

// Each call gets its own fake platform, so modules and allocations from one run are not seen by
// the next. The output is collected in a StringSink and returned with the status.
RunResult ToolHarness::run(const std::vector<std::u16string>& args, bool driverPresent) {
    fake::FakePlatformScope platform;
    installDriver(platform, driverPresent);
    tovrin::StringSink sink;
    RunResult result;
    result.status = tovrin::runTovrin(commandLineOf(args), sink);
    result.output = sink.text();
    return result;
}

// Drives the program's argc/argv entry with UTF-16 arguments and the given FILE streams, always
// with the driver present. argv points into commandLine, which outlives the call.
int ToolHarness::runProgram(const std::vector<std::u16string>& args, std::FILE* out,
                            std::FILE* errors) {
    fake::FakePlatformScope platform;
    installDriver(platform, true);
    const auto commandLine = commandLineOf(args);
    std::vector<const char16_t*> argv;
    for (const auto& arg : commandLine) {
        argv.push_back(arg.c_str());
    }
    return tovrin::runProgram(static_cast<int>(argv.size()), argv.data(), out, errors);
}

std::string expectedText(const std::string& expected, const std::string& actual) {
    const std::string date = tovrin::buildDateText();
    if (expected.rfind("@golden:", 0) != 0) {
        std::string text = expected;
        replaceAll(text, "@DATE@", date);
        return text;
    }
    const auto path = std::filesystem::path(TOVRIN_GOLDEN_DIR) / (expected.substr(8) + ".txt");
    const char* update = std::getenv("TOVRIN_UPDATE_GOLDEN");
    // With TOVRIN_UPDATE_GOLDEN set to "1", the actual output is first stored with its date turned
    // back into "@DATE@", so the read that follows returns it and the comparison passes.
    if (update && std::string(update) == "1") {
        std::string stored = actual;
        replaceAll(stored, "Tovrin: " + date, "Tovrin: @DATE@");
        std::ofstream(path, std::ios::binary) << stored;
    }
    std::string text = readFile(path);
    replaceAll(text, "@DATE@", date);
    return text;
}

} // namespace tooltest
