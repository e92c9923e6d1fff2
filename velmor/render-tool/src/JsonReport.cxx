/*
 * Writes the --report file, one line per input. Each Write builds an ordered JSON object with the
 * same eight keys in the same order, dumps it on one line and flushes it at once. A path of ""
 * leaves the file unopened, and so does a failed fopen, whose strerror text is kept in Problem. In
 * both cases every Write does nothing. ReportLine serves finished jobs, while Write(Failure) fills
 * the same keys for an input that never became a job.
 */
#include "JsonReport.hxx"

#include "FileNames.hxx"
#include "Messages.hxx"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace velmor::render {

namespace {
using Json = nlohmann::ordered_json;

// Failures win over skipped, so an outcome that is both is reported as "failed".
const char* Status(const JobOutcome& outcome) {
    if (!outcome.Ok()) {
        return "failed";
    }
    return outcome.skipped ? "skipped" : "rendered";
}

// An indent of -1 keeps the object on one line. The replace handler swaps invalid UTF-8 for U+FFFD
// instead of throwing.
std::string Dump(const Json& object) {
    // Texts are UTF-8 already (names shown as on the terminal); replace
    // anything else rather than lose the line.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}
} // namespace

JsonReport::JsonReport(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // Mode "w" creates the file or truncates an existing one.
    myFile.Reset(std::fopen(path.c_str(), "w"));
    if (!myFile) {
        // errno is read right after fopen, before any other call can change it.
        myProblem = Failure{Action::Write, ShownName(path), std::strerror(errno)};
    }
}

void JsonReport::Write(const RenderJob& job, const JobOutcome& outcome) {
    if (myFile) {
        WriteLine(ReportLine(job, outcome));
    }
}

void JsonReport::Write(const Failure& failure) {
    if (!myFile) {
        return;
    }
    Json line = Json::object();
    line["input"] = failure.subject;
    line["pictures"] = Json::array();
    line["status"] = "failed";
    line["reason"] = Sentence(failure);
    // No job ran, so there is no time to report: seconds is 0, and memory and triangles are null.
    line["seconds"] = 0;
    line["peak_memory_bytes"] = nullptr;
    line["triangles"] = nullptr;
    line["warnings"] = Json::array();
    WriteLine(Dump(line));
}

void JsonReport::WriteLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), myFile.Get());
    std::fflush(myFile.Get());
}

std::string ReportLine(const RenderJob& job, const JobOutcome& outcome) {
    Json line = Json::object();
    line["input"] = ShownName(job.input);
    Json pictures = Json::array();
    // A skipped job had every picture up to date, so all its outputs are listed. Otherwise only
    // the indices in saved are listed, and an index past the outputs is dropped rather than read
    // out of range.
    if (outcome.skipped) {
        for (const std::string& output : job.outputs) {
            pictures.push_back(ShownName(output));
        }
    } else {
        for (const std::uint32_t saved : outcome.saved) {
            if (saved < job.outputs.size()) {
                pictures.push_back(ShownName(job.outputs[saved]));
            }
        }
    }
    line["pictures"] = std::move(pictures);
    line["status"] = Status(outcome);
    if (outcome.Ok()) {
        line["reason"] = nullptr;
    } else {
        std::string reason;
        // Several failures are joined with "; ", as in "cannot write \"a.png\": ...; cannot write
        // \"b.png\": ...".
        for (const Failure& failure : outcome.failures) {
            reason += (reason.empty() ? "" : "; ") + Sentence(failure);
        }
        line["reason"] = reason;
    }
    // Rounds to milliseconds: 1.23456 becomes 1234.56, then 1235, then 1.235.
    line["seconds"] = std::round(outcome.seconds * 1000) / 1000;
    // A peak of zero is written as null rather than as 0 bytes.
    if (outcome.peakMemoryBytes > 0) {
        line["peak_memory_bytes"] = outcome.peakMemoryBytes;
    } else {
        line["peak_memory_bytes"] = nullptr;
    }
    if (outcome.triangles) {
        line["triangles"] = *outcome.triangles;
    } else {
        line["triangles"] = nullptr;
    }
    line["warnings"] = outcome.warnings;
    return Dump(line);
}

} // namespace velmor::render
