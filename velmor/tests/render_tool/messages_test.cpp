// The one shape of a failure and the sentences built from it.
#include "Messages.hxx"

#include <velmor/Base_FileName.hxx>
#include <velmor/ModelData_ModelReader.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include <sys/wait.h>

using namespace velmor::render;

namespace {

// Each row pairs a failure with the sentence expected from it. The name becomes the test's name
// suffix.
struct SentenceRow {
    const char* name;
    Failure failure;
    const char* sentence;
};

// gtest finds this PrintTo by argument-dependent lookup and prints a failing row by its name
// instead of its raw bytes.
void PrintTo(const SentenceRow& row, std::ostream* os) {
    *os << row.name;
}

class SentenceTest : public testing::TestWithParam<SentenceRow> {};

TEST_P(SentenceTest, IsBuiltFromTheFailure) {
    EXPECT_EQ(Sentence(GetParam().failure), GetParam().sentence);
}

// The rows expect the form "cannot <action> \"<subject>\": <reason>". The empty reason of
// WriteWithoutReason drops the colon and reason. StartWorker, with an empty subject, has no quoted
// name. MakeFolder and LoadPlugin name what they act on.
INSTANTIATE_TEST_SUITE_P(
    Failures, SentenceTest,
    testing::Values(SentenceRow{"Read",
                                {Action::Read, "a.step", "file not found"},
                                "cannot read \"a.step\": file not found"},
                    SentenceRow{"Render",
                                {Action::Render, "a.step", "no picture was produced"},
                                "cannot render \"a.step\": no picture was produced"},
                    SentenceRow{"Write",
                                {Action::Write, "out/a.png", "No space left on device"},
                                "cannot write \"out/a.png\": No space left on device"},
                    SentenceRow{"WriteWithoutReason",
                                {Action::Write, "out/a.png", ""},
                                "cannot write \"out/a.png\""},
                    SentenceRow{"MakeFolder",
                                {Action::MakeFolder, "out", "Not a directory"},
                                "cannot create the output folder \"out\": Not a directory"},
                    SentenceRow{"LoadPlugin",
                                {Action::LoadPlugin, "x.so", "no such file"},
                                "cannot load the image writer plug-in \"x.so\": no such file"},
                    SentenceRow{"StartWorker",
                                {Action::StartWorker, "", "Resource temporarily unavailable"},
                                "cannot start a worker process: Resource temporarily unavailable"}),
    [](const testing::TestParamInfo<SentenceRow>& info) { return std::string(info.param.name); });

// A read failure must give exactly the importer's own sentence for the same file. The name holds a
// non-ASCII byte and a newline, so any difference in how the name is shown would appear.
TEST(Sentence, OfAReadIsTheImportersSentence) {
    const std::string name = "caf\xE9\n.step";
    // The display text of the name is passed as the subject, as the importer shows it. FailureText
    // gets the file name itself.
    const std::string shown = velmor::Base_FileName::ToDisplayText(
        velmor::Base_FileName::FromPath(std::filesystem::path(name)));
    EXPECT_EQ(Sentence(Failure{Action::Read, shown, "file not found"}),
              velmor::ModelData_ModelReader::FailureText(
                  velmor::Base_FileName::FromPath(std::filesystem::path(name)), "file not found")
                  .ToUTF8());
}

// A sentence from the framework, and the failure expected from parsing it.
struct FrameworkSentenceRow {
    const char* name;
    const char* sentence;
    /// The failure the sentence is taken for when it has another form.
    Failure otherwise;
    // The failure FailureFromSentence must return for this row.
    Failure failure;
};

void PrintTo(const FrameworkSentenceRow& row, std::ostream* os) {
    *os << row.name;
}

class FrameworkSentenceTest : public testing::TestWithParam<FrameworkSentenceRow> {};

// FailureFromSentence reads a framework sentence back into a Failure. Per the OtherForm and
// NoClosingQuote rows, a sentence not in the "cannot ... \"...\": ..." form keeps the action and
// subject of otherwise and becomes the reason whole.
TEST_P(FrameworkSentenceTest, BecomesAFailure) {
    const FrameworkSentenceRow& row = GetParam();
    EXPECT_EQ(FailureFromSentence(row.sentence, row.otherwise), row.failure);
}

// Rows: a capital "Cannot" still counts. A subject named in the sentence wins over the one in
// otherwise ("Bracket", not "bracket.step"). Quote-colon inside the name or the reason is split so
// the subject matches otherwise's where it can: splitting at the first quote-colon would give the
// name "a" in NameHoldingQuoteColon.
INSTANTIATE_TEST_SUITE_P(
    Sentences, FrameworkSentenceTest,
    testing::Values(FrameworkSentenceRow{"CapitalCannotRead",
                                         "Cannot read \"a.step\": file not found",
                                         {Action::Read, "a.step", ""},
                                         {Action::Read, "a.step", "file not found"}},
                    FrameworkSentenceRow{"CannotWrite",
                                         "cannot write \"a.png\": No space left on device",
                                         {Action::Write, "a.png", ""},
                                         {Action::Write, "a.png", "No space left on device"}},
                    FrameworkSentenceRow{
                        "ModelNamedOtherwise",
                        "cannot render \"Bracket\": the renderer made no picture",
                        {Action::Render, "bracket.step", ""},
                        {Action::Render, "Bracket", "the renderer made no picture"}},
                    FrameworkSentenceRow{"NameHoldingQuoteColon",
                                         "cannot read \"a\": b.step\": file not found",
                                         {Action::Read, "a\": b.step", ""},
                                         {Action::Read, "a\": b.step", "file not found"}},
                    FrameworkSentenceRow{"ReasonHoldingQuoteColon",
                                         "cannot read \"a.step\": entity \"#5\": bad",
                                         {Action::Read, "a.step", ""},
                                         {Action::Read, "a.step", "entity \"#5\": bad"}},
                    FrameworkSentenceRow{"OtherForm",
                                         "the STEP reader cannot be loaded (no such file)",
                                         {Action::Read, "a.step", ""},
                                         {Action::Read, "a.step",
                                          "the STEP reader cannot be loaded (no such file)"}},
                    FrameworkSentenceRow{"NoClosingQuote",
                                         "cannot read \"a.step",
                                         {Action::Read, "a.step", ""},
                                         {Action::Read, "a.step", "cannot read \"a.step"}}),
    [](const testing::TestParamInfo<FrameworkSentenceRow>& info) {
        return std::string(info.param.name);
    });

// A raw wait status as waitpid reports it, the phase the worker was in, and the sentence expected
// for the two.
struct EndRow {
    const char* name;
    int waitStatus;
    JobPhase phase;
    const char* reason;
};

void PrintTo(const EndRow& row, std::ostream* os) {
    *os << row.name;
}

class WorkerEndTest : public testing::TestWithParam<EndRow> {};

// Per the rows, the sentence names the phase as "while reading/rendering/saving it". A signal
// gives "crashed" with the signal's description, and an exit gives "ended" with its status. For
// example, 3 << 8 is 768, whose exit status is 3.
TEST_P(WorkerEndTest, SaysHowAndWhen) {
    EXPECT_EQ(WorkerEndReason(GetParam().waitStatus, GetParam().phase), GetParam().reason);
}

// Wait statuses as Linux encodes them: the signal in the low bits, or the
// exit status in the second byte.
INSTANTIATE_TEST_SUITE_P(
    Ends, WorkerEndTest,
    testing::Values(EndRow{"CrashWhileReading", SIGSEGV, JobPhase::Reading,
                           "the worker process crashed while reading it (Segmentation fault)"},
                    EndRow{"AbortWhileRendering", SIGABRT, JobPhase::Rendering,
                           "the worker process crashed while rendering it (Aborted)"},
                    EndRow{"ExitWhileSaving", 3 << 8, JobPhase::Saving,
                           "the worker process ended while saving it (exit status 3)"}),
    [](const testing::TestParamInfo<EndRow>& info) { return std::string(info.param.name); });

} // namespace
