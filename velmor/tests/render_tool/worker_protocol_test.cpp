// What a worker and the main process say to each other over their pipes.
#include "WorkerProtocol.hxx"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <unistd.h>

using namespace velmor::render;

namespace {

// Encodes a Phase message and then a Result message and feeds the bytes through a pipe three at a
// time. The reader must hand out each message only once all its bytes are in, keep their order,
// and return every field intact.
TEST(WorkerProtocol, MessagesArriveWholeInAnyPieces) {
    WorkerMessage phase;
    phase.kind = WorkerMessage::Kind::Phase;
    phase.job = 7;
    phase.phase = JobPhase::Saving;
    phase.output = 2;
    WorkerMessage result;
    result.kind = WorkerMessage::Kind::Result;
    result.job = 7;
    result.outcome.failures = {{Action::Write, "caf\\xE9.png", "No space left on device"},
                               {Action::Write, "caf\\xE9.bmp", ""}};
    result.outcome.saved = {0, 2};
    // An empty warning and one of 5000 bytes check that empty strings and strings far longer than
    // one 3-byte piece both come through.
    result.outcome.warnings = {"one", "", std::string(5000, 'w')};
    const std::string bytes = EncodeMessage(phase) + EncodeMessage(result);

    // Fed through a pipe a few bytes at a time, as a busy worker may send.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    MessageReader reader;
    std::vector<WorkerMessage> received;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t size = std::min<std::size_t>(3, bytes.size() - at);
        ASSERT_EQ(::write(fds[1], bytes.data() + at, size), static_cast<ssize_t>(size));
        // Every piece is read at once, so ReadFrom succeeds each time; Next yields nothing until a
        // whole message is buffered.
        ASSERT_TRUE(reader.ReadFrom(fds[0]));
        while (std::optional<WorkerMessage> message = reader.Next()) {
            received.push_back(*message);
        }
    }
    ::close(fds[1]);
    // With the write end closed and nothing left, ReadFrom returns false.
    EXPECT_FALSE(reader.ReadFrom(fds[0])) << "the end of the stream";
    ::close(fds[0]);

    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].kind, WorkerMessage::Kind::Phase);
    EXPECT_EQ(received[0].phase, JobPhase::Saving);
    EXPECT_EQ(received[0].output, 2u);
    EXPECT_EQ(received[1].kind, WorkerMessage::Kind::Result);
    EXPECT_EQ(received[1].job, 7u);
    EXPECT_EQ(received[1].outcome.failures, result.outcome.failures);
    EXPECT_EQ(received[1].outcome.saved, result.outcome.saved);
    EXPECT_EQ(received[1].outcome.warnings, result.outcome.warnings);
    // Well-formed input never marks the reader Broken.
    EXPECT_FALSE(reader.Broken());
}

struct GarbledRow {
    const char* name;
    /// Spoils the encoded bytes of a result with one failure.
    void (*spoil)(std::string& bytes);
};

void PrintTo(const GarbledRow& row, std::ostream* os) {
    *os << row.name;
}

/// Where the parts of an encoded message lie: its length (4 bytes), kind
/// (1), job (4), phase (1), output (4), then the number of failures (4) and
/// the first failure's action (1).
constexpr std::size_t theKindAt = 4;
// The offsets add up the widths listed above: 4 + 1 + 4 = 9 for the phase, 9 + 1 + 4 = 14 for the
// failure count, and 14 + 4 = 18 for the first action.
constexpr std::size_t thePhaseAt = 9;
constexpr std::size_t theFailureCountAt = 14;
constexpr std::size_t theActionAt = 18;

class GarbledReportTest : public testing::TestWithParam<GarbledRow> {};

// Each spoilt encoding of a result with one failure must yield no message and leave the reader
// Broken.
TEST_P(GarbledReportTest, IsNotTrusted) {
    WorkerMessage message;
    message.kind = WorkerMessage::Kind::Result;
    message.outcome.failures = {{Action::Read, "a.step", "file not found"}};
    std::string bytes = EncodeMessage(message);
    GetParam().spoil(bytes);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    MessageReader reader;
    ASSERT_TRUE(reader.ReadFrom(fds[0]));
    EXPECT_FALSE(reader.Next());
    EXPECT_TRUE(reader.Broken());
    ::close(fds[0]);
    ::close(fds[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Spoilt, GarbledReportTest,
    testing::Values(GarbledRow{"UnknownKind", [](std::string& b) { b[theKindAt] = 9; }},
                    GarbledRow{"UnknownPhase", [](std::string& b) { b[thePhaseAt] = 0; }},
                    GarbledRow{"UnknownAction", [](std::string& b) { b[theActionAt] = 7; }},
                    GarbledRow{"MoreFailuresThanBytes",
                               [](std::string& b) { b[theFailureCountAt] = 2; }},
                    GarbledRow{"BytesAfterTheEnd",
                               [](std::string& b) {
                                   // Adds a byte and changes the first byte of the length field,
                                   // so the frame takes in bytes past the message's true end.
                                   b += 'x';
                                   b[0] = static_cast<char>(b[0] + 1);
                               }}),
    [](const testing::TestParamInfo<GarbledRow>& info) { return std::string(info.param.name); });

} // namespace
