// --report FILE: one JSON object per input, a line each, written as the
// input finishes and flushed at once, so the file holds whole lines only,
// also when a signal stops the run.
#ifndef VELMOR_RENDER_JSONREPORT_HXX
#define VELMOR_RENDER_JSONREPORT_HXX

#include "JobOutcome.hxx"
#include "OutputPlan.hxx"
#include "OwnedFile.hxx"

#include <optional>
#include <string>

namespace velmor::render {

class JsonReport {
public:
    /// Creates (or empties) the file at path; nothing when path is "". Why
    /// it cannot be made is in Problem().
    explicit JsonReport(const std::string& path);

    const std::optional<Failure>& Problem() const { return myProblem; }

    /// Writes the line of job and its outcome.
    void Write(const RenderJob& job, const JobOutcome& outcome);
    /// Writes the line of something given as an input that could not be
    /// read at all (a folder of the walk, the list).
    void Write(const Failure& failure);

private:
    void WriteLine(const std::string& line);

    OwnedFile myFile;
    std::optional<Failure> myProblem;
};

/// The line of job and its outcome (without the line break):
/// {"input": ..., "pictures": [...], "status": "rendered" | "skipped" |
/// "failed", "reason": null | "...", "seconds": ..., "peak_memory_bytes":
/// null | ..., "triangles": null | ..., "warnings": [...]}. Pictures are
/// those the input has after the run (saved, or up to date); names are shown
/// as on the terminal.
std::string ReportLine(const RenderJob& job, const JobOutcome& outcome);

} // namespace velmor::render

#endif
