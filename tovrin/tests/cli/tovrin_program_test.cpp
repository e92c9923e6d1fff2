// The run as tovrin.exe does it: output that does not arrive whole ends the
// run with one line on standard error and status 74, keeping what was
// written; an exception ends it with one line and a status of its own.
#include "ToolHarness.h"

#include "ExitStatus.h"
#include "Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using tooltest::ToolHarness;

// A scratch file to stand for standard error, read back afterwards.
class ErrorStream {
public:
    ErrorStream() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            c = c == '/' ? '_' : c;
        }
        path_ = std::filesystem::temp_directory_path() / ("tovrin-errors-" + name + ".txt");
        file_ = std::fopen(path_.string().c_str(), "wb");
    }
    ~ErrorStream() {
        if (file_) {
            std::fclose(file_);
        }
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    ErrorStream(const ErrorStream&) = delete;
    ErrorStream& operator=(const ErrorStream&) = delete;

    std::FILE* get() const { return file_; }
    std::string text() {
        std::fflush(file_);
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};

struct GuardRow {
    const char* name;
    void (*body)();
    int status;
    const char* line;
};

void PrintTo(const GuardRow& row, std::ostream* os) {
    *os << row.name;
}

class Guard : public ::testing::TestWithParam<GuardRow> {};

TEST_P(Guard, AnExceptionEndsTheRunWithOneLineAndItsStatus) {
    ErrorStream errors;
    ASSERT_NE(errors.get(), nullptr);
    const GuardRow& row = GetParam();
    const int status = tovrin::runGuarded(errors.get(), [&] {
        row.body();
        return 0;
    });
    EXPECT_EQ(status, row.status);
    EXPECT_EQ(errors.text(), row.line);
}

INSTANTIATE_TEST_SUITE_P(
    Tovrin, Guard,
    ::testing::Values(GuardRow{"AllocationFailure", [] { throw std::bad_alloc(); },
                               tovrin::kExitOutOfMemory, "tovrin: out of memory\n"},
                      GuardRow{"StandardException", [] { throw std::length_error("too long"); },
                               tovrin::kExitInternalError, "tovrin: internal error: too long\n"},
                      GuardRow{"AnythingElse", [] { throw 42; }, tovrin::kExitInternalError,
                               "tovrin: internal error\n"},
                      GuardRow{"NoException", [] {}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TovrinProgram, StatusesOfARunThatCannotFinishMeetNoneOfTheCommandTable) {
    for (int status :
         {tovrin::kExitInternalError, tovrin::kExitOutOfMemory, tovrin::kExitOutputFailed}) {
        for (int commandStatus : {tovrin::kExitOk, tovrin::kExitNoCommand,
                                  tovrin::kExitUnknownCommand, tovrin::kExitMissingProfileName}) {
            EXPECT_NE(status, commandStatus);
        }
    }
}

#ifndef _WIN32
// A stream that takes `room` bytes and then fails every write as a full disk
// does. Under Wine the same is shown with a real full file system
// (tovrin/tests/cli/e2e, step full-disk).
class FullDisk {
public:
    explicit FullDisk(size_t room) : room_(room) {
        cookie_io_functions_t io{};
        io.write = &FullDisk::write;
        file_ = fopencookie(this, "w", io);
    }
    ~FullDisk() {
        if (file_) {
            std::fclose(file_);
        }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    std::FILE* get() const { return file_; }
    const std::string& written() const { return written_; }

private:
    static ssize_t write(void* cookie, const char* bytes, size_t size) {
        auto* disk = static_cast<FullDisk*>(cookie);
        const size_t taken = std::min(size, disk->room_ - disk->written_.size());
        disk->written_.append(bytes, taken);
        if (taken < size) {
            // The C library takes a short write as the end; a disk would say why next time.
            errno = ENOSPC;
        }
        return taken == 0 && size != 0 ? -1 : static_cast<ssize_t>(taken);
    }

    size_t room_;
    std::string written_;
    std::FILE* file_ = nullptr;
};

struct FullDiskRow {
    const char* name;
    std::u16string command;
    size_t room; // bytes the disk takes
};

void PrintTo(const FullDiskRow& row, std::ostream* os) {
    *os << row.name;
}

class OutputFailure : public ::testing::TestWithParam<FullDiskRow> {};

TEST_P(OutputFailure, EndsWithOneLineAndStatus74AndKeepsWhatWasWritten) {
    const FullDiskRow& row = GetParam();
    ToolHarness tool(""); // the bundled sample: thousands of profiles
    const std::string whole = tool.run({row.command}).output;
    ASSERT_GT(whole.size(), row.room);

    FullDisk disk(row.room);
    ErrorStream errors;
    ASSERT_NE(disk.get(), nullptr);
    const int status = tool.runProgram({row.command}, disk.get(), errors.get());

    EXPECT_EQ(status, tovrin::kExitOutputFailed);
    EXPECT_EQ(errors.text(), "tovrin: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(disk.written(), whole.substr(0, row.room)) << "the output's beginning, no holes";
}

INSTANTIATE_TEST_SUITE_P(
    Tovrin, OutputFailure,
    ::testing::Values(
        // The listing hands on 64 KB blocks: the failure is met at the second one.
        FullDiskRow{"ListingFillsTheDisk", u"enumProfiles", 100000},
        // A short output stays in the sink until the run ends: met at the final flush.
        FullDiskRow{"ShortOutputFailsAtTheEnd", u"ver", 10}, FullDiskRow{"NothingFits", u"ver", 0},
        // The output's failure wins over the command's own status (-2 here).
        FullDiskRow{"UnknownCommandWordOnAFullDisk", u"bogus", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TovrinProgram, OutputThatArrivesWholeKeepsTheCommandsStatus) {
    ToolHarness tool("basic.json");
    for (const auto& [command, expected] : {std::pair{u"enumProfiles", tovrin::kExitOk},
                                            std::pair{u"bogus", tovrin::kExitUnknownCommand}}) {
        const std::string whole = tool.run({command}).output;
        FullDisk roomy(size_t{1} << 30);
        ErrorStream errors;
        EXPECT_EQ(tool.runProgram({command}, roomy.get(), errors.get()), expected);
        std::fflush(roomy.get());
        EXPECT_EQ(roomy.written(), whole);
        EXPECT_EQ(errors.text(), "");
    }
}
#endif

} // namespace
