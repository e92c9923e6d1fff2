// The pieces of the tool that need no process: colour and number texts,
// output names, the output folder check, the batch's dispatch order and
// the workers' reports.
#include "ColorText.hxx"
#include "DispatchOrder.hxx"
#include "NumberText.hxx"
#include "OutputPlan.hxx"
#include "RenderCommand.hxx"
#include "WorkerProtocol.hxx"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace velmor;
using namespace velmor::render;

namespace {

// Accepted forms are "#" with 6 or 8 hex digits in any case, or 3 or 4 comma-separated decimals
// from 0 to 1; a missing alpha is 1. "#ff000080" gives alpha 128/255. Spaces, signs, nan, values
// above 1, empty fields and names are refused.
TEST(ColorText, AcceptedAndRefusedTexts) {
    const struct {
        const char* text;
        std::optional<ModelData_Color> colour;
    } rows[] = {
        {"#000000", ModelData_Color(0, 0, 0, 1)},
        {"#FFffFF", ModelData_Color(1, 1, 1, 1)},
        {"#ff000080", ModelData_Color(1, 0, 0, 128.0f / 255.0f)},
        {"1,0.5,0", ModelData_Color(1, 0.5f, 0, 1)},
        {"0,0,0,0", ModelData_Color(0, 0, 0, 0)},
        {"0.25,0.5,0.75,1", ModelData_Color(0.25f, 0.5f, 0.75f, 1)},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#12345", std::nullopt},
        {"#1234567", std::nullopt},
        {"#12345g", std::nullopt},
        {"123456", std::nullopt},
        {"1,1", std::nullopt},
        {"1,1,1,1,1", std::nullopt},
        {"1,1,", std::nullopt},
        {"1,,1", std::nullopt},
        {"1.5,0,0", std::nullopt},
        {"-0.1,0,0", std::nullopt},
        {"nan,0,0", std::nullopt},
        {"1, 0,0", std::nullopt},
        {"red", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<ModelData_Color> parsed = ParseColor(row.text);
        ASSERT_EQ(parsed.has_value(), row.colour.has_value());
        if (parsed) {
            for (int i = 0; i < 4; ++i) {
                // Value(i) is compared with a float tolerance, since values such as 128/255 are
                // not exact.
                EXPECT_FLOAT_EQ(parsed->Value(i), row.colour->Value(i));
            }
        }
    }
}

TEST(OutputPlan, OutputsNamedAfterInputs) {
    OutputRequest request;
    request.inputs = {"models/gear.step", "tray.STL", "noext"};
    request.outputDirectory = "pics";
    // ".jpg", "png" and "jpg" reduce to two pictures per input, jpg first.
    request.formats = {".jpg", "png", "jpg"};
    const OutputPlan plan = PlanOutputs(request);
    ASSERT_FALSE(plan.error);
    ASSERT_EQ(plan.jobs.size(), 3u);
    using Outputs = std::vector<std::string>;
    EXPECT_EQ(plan.jobs[0].outputs, (Outputs{"pics/gear.jpg", "pics/gear.png"}));
    EXPECT_EQ(plan.jobs[1].outputs, (Outputs{"pics/tray.jpg", "pics/tray.png"}));
    EXPECT_EQ(plan.jobs[2].outputs, (Outputs{"pics/noext.jpg", "pics/noext.png"}));
    EXPECT_EQ(plan.jobs[1].input, "tray.STL");
}

TEST(OutputPlan, CollidingOutputsAreRefused) {
    OutputRequest request;
    // With no output folder, both stems "part" would map to "part.png". The whole plan is refused,
    // no jobs are kept, and the message names both inputs.
    request.inputs = {"a/part.step", "b/part.stl"};
    const OutputPlan plan = PlanOutputs(request);
    ASSERT_TRUE(plan.error);
    EXPECT_TRUE(plan.jobs.empty());
    EXPECT_EQ(*plan.error, "inputs \"a/part.step\" and \"b/part.stl\" would both be written to "
                           "\"part.png\"; render them in separate runs");
}

TEST(OutputPlan, OutputFileTakesExactlyOneInput) {
    OutputRequest request;
    request.output = "x.bmp";
    request.inputs = {"a.step"};
    const OutputPlan one = PlanOutputs(request);
    ASSERT_FALSE(one.error);
    ASSERT_EQ(one.jobs.size(), 1u);
    EXPECT_EQ(one.jobs[0].outputs, std::vector<std::string>{"x.bmp"});

    request.inputs = {"a.step", "b.step"};
    // The same request with two inputs and --output must fail.
    EXPECT_TRUE(PlanOutputs(request).error);
}

TEST(NumberText, WholeNumbers) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> value;
    } rows[] = {
        {"1", 1u},
        {"640", 640u},
        {"16384", 16384u},
        {"007", 7u},
        {"0", std::nullopt},
        {"16385", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"0x10", std::nullopt},
        {"+5", std::nullopt},
        {"-5", std::nullopt},
        {"6.4e2", std::nullopt},
        {" 64", std::nullopt},
        {"64 ", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The bounds 1 to 16384 are inclusive. Only plain decimal digits are accepted, and leading
        // zeros are allowed ("007" is 7). A value too large for any integer, such as twenty nines,
        // is refused rather than wrapped.
        EXPECT_EQ(ParseWholeNumber(row.text, 1, 16384), row.value);
    }
}

// Seconds take digits with an optional fraction that needs digits on both sides of the point. Zero
// is allowed. Signs, exponents, nan, inf and commas are refused.
TEST(NumberText, Seconds) {
    const struct {
        const char* text;
        std::optional<double> value;
    } rows[] = {
        {"0", 0.0},
        {"30", 30.0},
        {"0.5", 0.5},
        {"2.25", 2.25},
        {"", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"-1", std::nullopt},
        {"1e3", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<double> seconds = ParseSeconds(row.text);
        ASSERT_EQ(seconds.has_value(), row.value.has_value());
        if (seconds) {
            EXPECT_DOUBLE_EQ(*seconds, *row.value);
        }
    }
}

TEST(DispatchOrder, LargestInputsGoFirstAndTiesKeepInputOrder) {
    const struct {
        std::vector<std::uintmax_t> sizes;
        std::vector<std::size_t> order;
    } rows[] = {
        {{}, {}},
        {{5}, {0}},
        {{1, 9, 4}, {1, 2, 0}},
        {{3, 3, 7, 3}, {2, 0, 1, 3}},
        {{0, 2, 0, 2}, {1, 3, 0, 2}},
    };
    for (const auto& row : rows) {
        // Indices are ordered by size, largest first, and ties keep input order: {3,3,7,3} gives
        // 2, then 0, 1, 3.
        EXPECT_EQ(LargestFirst(row.sizes), row.order);
    }
}

TEST(DispatchOrder, FilesAreWeighedByTheirBytesAndMissingOnesGoLast) {
    namespace fs = std::filesystem;
    // The process id in the name keeps parallel test processes apart, and remove_all clears any
    // leftovers from an earlier run.
    const fs::path root =
        fs::temp_directory_path() / ("velmor-render-order-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "small.stl") << std::string(10, 'x');
    std::ofstream(root / "large.step") << std::string(1000, 'x');
    fs::create_symlink(root / "large.step", root / "link.step");
    const std::vector<RenderJob> jobs = {{(root / "missing.step").string(), {}},
                                         {(root / "small.stl").string(), {}},
                                         {(root / "link.step").string(), {}},
                                         {root.string(), {}}};
    // The link is weighed by its target's 1000 bytes and goes first, then small.stl. The missing
    // file and the folder both go last, in input order: 0, then 3.
    EXPECT_EQ(LargestFirst(jobs), (std::vector<std::size_t>{2, 1, 0, 3}));
    fs::remove_all(root);
}

// OutputFolderProblem returns an empty string when the folder could be made, or otherwise a
// message with the system's error text, without creating anything.
TEST(OutputFolder, ProblemsFoundWithoutMakingIt) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("velmor-render-folder-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "locked");
    std::ofstream(root / "file") << "x";
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // When run as root, permission bits do not block writing, so the locked row then expects no
    // problem.
    const bool enforced = ::access((root / "locked").c_str(), W_OK) != 0; // not as root
    const struct {
        std::string folder;
        std::string problem;
    } rows[] = {
        {"", ""},
        {root.string(), ""},
        {(root / "new" / "deeper").string(), ""},
        {(root / "file").string(),
         "cannot create the output folder \"" + (root / "file").string() + "\": Not a directory"},
        {(root / "file" / "below").string(), "cannot create the output folder \"" +
                                                 (root / "file" / "below").string() +
                                                 "\": Not a directory"},
        {(root / "locked" / "new").string(), enforced ? "cannot create the output folder \"" +
                                                            (root / "locked" / "new").string() +
                                                            "\": Permission denied"
                                                      : ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        EXPECT_EQ(OutputFolderProblem(row.folder), row.problem);
    }
    // The row for "new/deeper" must leave no "new" folder behind.
    EXPECT_FALSE(fs::exists(root / "new")) << "the check made the folder";
    // Gives the locked folder its owner permissions back before the tree is removed.
    fs::permissions(root / "locked", fs::perms::owner_all);
    fs::remove_all(root);
}

TEST(WorkerProtocol, MessagesArriveWholeInAnyPieces) {
    WorkerMessage phase;
    phase.kind = WorkerMessage::Kind::Phase;
    phase.job = 7;
    phase.phase = JobPhase::Saving;
    phase.output = 2;
    WorkerMessage result;
    result.kind = WorkerMessage::Kind::Result;
    result.job = 7;
    result.ok = false;
    result.error = "cannot write \"caf\\xE9.png\": No space left on device";
    // Warnings include an empty one and a 5000-byte one, so both empty and long texts must survive
    // the encoding.
    result.warnings = {"one", "", std::string(5000, 'w')};
    const std::string bytes = EncodeMessage(phase) + EncodeMessage(result);

    // Fed through a pipe a few bytes at a time, as a busy worker may send.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    MessageReader reader;
    std::vector<WorkerMessage> received;
    // The bytes are written 3 at a time; the last piece takes whatever remains.
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t size = std::min<std::size_t>(3, bytes.size() - at);
        ASSERT_EQ(::write(fds[1], bytes.data() + at, size), static_cast<ssize_t>(size));
        // ReadFrom takes what the pipe holds after each piece; Next then yields only whole
        // messages, so most pieces yield nothing.
        ASSERT_TRUE(reader.ReadFrom(fds[0]));
        while (std::optional<WorkerMessage> message = reader.Next()) {
            received.push_back(*message);
        }
    }
    ::close(fds[1]);
    // Once the write end is closed, ReadFrom returns false at the end of the stream.
    EXPECT_FALSE(reader.ReadFrom(fds[0])) << "the end of the stream";
    ::close(fds[0]);

    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].kind, WorkerMessage::Kind::Phase);
    EXPECT_EQ(received[0].phase, JobPhase::Saving);
    EXPECT_EQ(received[0].output, 2u);
    EXPECT_EQ(received[1].kind, WorkerMessage::Kind::Result);
    EXPECT_EQ(received[1].job, 7u);
    EXPECT_FALSE(received[1].ok);
    EXPECT_EQ(received[1].error, result.error);
    EXPECT_EQ(received[1].warnings, result.warnings);
    // A stream of well-formed messages never marks the reader broken.
    EXPECT_FALSE(reader.Broken());
}

TEST(WorkerProtocol, AGarbledReportIsNotTrusted) {
    std::string bytes = EncodeMessage(WorkerMessage());
    // One byte of an encoded default message is overwritten with a kind value the reader does not
    // accept.
    bytes[4] = 9; // no such kind
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    MessageReader reader;
    ASSERT_TRUE(reader.ReadFrom(fds[0]));
    // Instead of yielding the message, the reader gives nothing and marks itself broken.
    EXPECT_FALSE(reader.Next());
    EXPECT_TRUE(reader.Broken());
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
