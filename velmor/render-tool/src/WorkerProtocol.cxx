/*
 * Encodes worker messages into length-prefixed frames, decodes them back, and moves bare job
 * numbers over the job pipe. Numbers are copied byte for byte in the host's order, so both ends
 * must run on the same machine, as workers forked from the main process do. A frame is a 4-byte
 * body length followed by the body. MessageReader buffers whatever arrives from a results pipe and
 * yields whole frames one at a time. A frame that fails to decode breaks the reader for good.
 */
#include "WorkerProtocol.hxx"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace velmor::render {

namespace {
void PutNumber(std::string& bytes, std::uint32_t value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    // Native byte order with no padding: 4 bytes per number.
    bytes.append(raw, sizeof raw);
}

void PutWide(std::string& bytes, std::uint64_t value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof raw);
}

void PutText(std::string& bytes, const std::string& text) {
    PutNumber(bytes, static_cast<std::uint32_t>(text.size()));
    // A 4-byte length then the raw bytes, so text may hold any byte, zeros included.
    bytes += text;
}

/// Reads the parts of a message body in order; any read past the end fails
/// the whole message.
class BodyReader {
public:
    explicit BodyReader(const std::string& body) : myBody(body) {}

    bool Number(std::uint32_t& value) {
        // Compared as size minus position so it cannot overflow; myAt never passes the size.
        if (myBody.size() - myAt < sizeof value) {
            return false;
        }
        std::memcpy(&value, myBody.data() + myAt, sizeof value);
        myAt += sizeof value;
        return true;
    }
    bool Wide(std::uint64_t& value) {
        if (myBody.size() - myAt < sizeof value) {
            return false;
        }
        std::memcpy(&value, myBody.data() + myAt, sizeof value);
        myAt += sizeof value;
        return true;
    }
    bool Byte(std::uint8_t& value) {
        if (myAt >= myBody.size()) {
            return false;
        }
        value = static_cast<std::uint8_t>(myBody[myAt++]);
        return true;
    }
    bool Text(std::string& text) {
        std::uint32_t size = 0;
        // A claimed size larger than what remains fails instead of reading past the body, e.g. 100
        // bytes claimed with 20 left.
        if (!Number(size) || myBody.size() - myAt < size) {
            return false;
        }
        text.assign(myBody, myAt, size);
        myAt += size;
        return true;
    }
    // Lets the decoder reject a body with trailing bytes.
    bool AtEnd() const { return myAt == myBody.size(); }

private:
    // A reference, so the reader must not outlive the body string it reads.
    const std::string& myBody;
    std::size_t myAt = 0;
};

// Loops because a pipe write may take only part of the data; EINTR retries, and any other error
// returns false.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}
} // namespace

std::string EncodeMessage(const WorkerMessage& message) {
    std::string body;
    // Body layout: kind byte, job, phase byte, output, then failures (a count, then per failure an
    // action byte, subject and reason), saved indices (a count, then each), warnings (a count,
    // then each), peak memory in 8 bytes, a 0/1 triangle flag and 8 triangle bytes.
    body += static_cast<char>(message.kind);
    PutNumber(body, message.job);
    body += static_cast<char>(message.phase);
    PutNumber(body, message.output);
    const JobOutcome& outcome = message.outcome;
    PutNumber(body, static_cast<std::uint32_t>(outcome.failures.size()));
    for (const Failure& failure : outcome.failures) {
        body += static_cast<char>(failure.action);
        PutText(body, failure.subject);
        PutText(body, failure.reason);
    }
    PutNumber(body, static_cast<std::uint32_t>(outcome.saved.size()));
    for (const std::uint32_t saved : outcome.saved) {
        PutNumber(body, saved);
    }
    PutNumber(body, static_cast<std::uint32_t>(outcome.warnings.size()));
    for (const std::string& warning : outcome.warnings) {
        PutText(body, warning);
    }
    PutWide(body, outcome.peakMemoryBytes);
    body += static_cast<char>(outcome.triangles ? 1 : 0);
    // Written even when the flag is 0, since the decoder always reads these 8 bytes.
    PutWide(body, outcome.triangles.value_or(0));
    std::string bytes;
    // The body becomes one Text, which supplies the frame's length prefix: an empty outcome gives
    // a 39-byte body and a 43-byte frame.
    PutText(bytes, body);
    return bytes;
}

bool SendMessage(int fd, const WorkerMessage& message) {
    const std::string bytes = EncodeMessage(message);
    // A frame may reach the reader in pieces; MessageReader joins them.
    return WriteAll(fd, bytes.data(), bytes.size());
}

bool SendJob(int fd, std::uint32_t job) {
    char raw[sizeof job];
    std::memcpy(raw, &job, sizeof job);
    // Job numbers carry no length prefix: always exactly 4 bytes.
    return WriteAll(fd, raw, sizeof raw);
}

std::optional<std::uint32_t> ReceiveJob(int fd) {
    char raw[sizeof(std::uint32_t)];
    std::size_t have = 0;
    // Reads until all 4 bytes are in, since a pipe read may return fewer.
    while (have < sizeof raw) {
        const ssize_t got = ::read(fd, raw + have, sizeof raw - have);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // End of file or an error ends the worker's job loop, and a partly read number is dropped.
        if (got <= 0) {
            return std::nullopt;
        }
        have += static_cast<std::size_t>(got);
    }
    std::uint32_t job = 0;
    std::memcpy(&job, raw, sizeof job);
    return job;
}

// One read per call, made after poll reports the pipe ready, so the call does not wait for more.
// True whenever bytes were appended, even if they complete no frame yet.
bool MessageReader::ReadFrom(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        myBytes.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
}

std::optional<WorkerMessage> MessageReader::Next() {
    std::uint32_t size = 0;
    // Once broken, the reader yields nothing more.
    if (myBroken || myBytes.size() < sizeof size) {
        return std::nullopt;
    }
    std::memcpy(&size, myBytes.data(), sizeof size);
    // Nothing is returned until the whole body is buffered, e.g. a 43-byte frame with 30 bytes in
    // so far.
    if (myBytes.size() - sizeof size < size) {
        return std::nullopt;
    }
    const std::string body = myBytes.substr(sizeof size, size);
    // The frame is consumed before decoding, so a bad one is never tried again.
    myBytes.erase(0, sizeof size + size);

    WorkerMessage message;
    BodyReader reader(body);
    std::uint8_t kind = 0;
    std::uint8_t phase = 0;
    JobOutcome& outcome = message.outcome;
    std::uint32_t count = 0;
    bool whole = reader.Byte(kind) && reader.Number(message.job) && reader.Byte(phase) &&
                 reader.Number(message.output) && reader.Number(count);
    for (std::uint32_t i = 0; whole && i < count; ++i) {
        Failure failure;
        std::uint8_t action = 0;
        // Actions outside 1 to 6 are rejected; the failure is still appended, but the message is
        // then discarded as a whole.
        whole = reader.Byte(action) && action >= 1 && action <= 6 && reader.Text(failure.subject) &&
                reader.Text(failure.reason);
        failure.action = static_cast<Action>(action);
        outcome.failures.push_back(std::move(failure));
    }
    whole = whole && reader.Number(count);
    for (std::uint32_t i = 0; whole && i < count; ++i) {
        std::uint32_t saved = 0;
        whole = reader.Number(saved);
        outcome.saved.push_back(saved);
    }
    whole = whole && reader.Number(count);
    for (std::uint32_t i = 0; whole && i < count; ++i) {
        std::string warning;
        whole = reader.Text(warning);
        outcome.warnings.push_back(std::move(warning));
    }
    std::uint8_t hasTriangles = 0;
    std::uint64_t triangles = 0;
    whole = whole && reader.Wide(outcome.peakMemoryBytes) && reader.Byte(hasTriangles) &&
            hasTriangles <= 1 && reader.Wide(triangles);
    if (hasTriangles == 1) {
        outcome.triangles = triangles;
    }
    // Kind must be 1 or 2 and phase 1 to 3 before the casts below.
    if (!whole || !reader.AtEnd() || kind < 1 || kind > 2 || phase < 1 || phase > 3) {
        myBroken = true;
        // Bytes buffered after a bad frame are dropped, since frame boundaries can no longer be
        // found.
        myBytes.clear();
        return std::nullopt;
    }
    message.kind = static_cast<WorkerMessage::Kind>(kind);
    message.phase = static_cast<JobPhase>(phase);
    return message;
}

} // namespace velmor::render
