// What a run prints about its jobs, in the order of the inputs whatever
// order they finish in: errors and warnings on standard error, and progress
// on standard output, as one line per input or as one status line that
// keeps being rewritten on a terminal.
#ifndef VELMOR_RENDER_ORDEREDREPORT_HXX
#define VELMOR_RENDER_ORDEREDREPORT_HXX

#include "JobOutcome.hxx"
#include "OutputPlan.hxx"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace velmor::render {

enum class ProgressStyle {
    /// "[i/n] input -> pictures" per input.
    Lines,
    /// One status line, rewritten as inputs finish (for a terminal).
    StatusLine,
    /// No progress (errors and warnings still).
    None,
};

class OrderedReport {
public:
    OrderedReport(const OutputPlan& plan, ProgressStyle style, std::FILE* out, std::FILE* err);

    /// Keeps job's outcome until every job before it is printed.
    void Add(std::size_t job, JobOutcome outcome);
    /// Prints the outcomes whose turn has come.
    void PrintReady();
    /// Prints every outcome kept, in input order, passing over the jobs
    /// that did not finish, and ends the status line (the end of a run, or
    /// a stop).
    void PrintAll();
    /// An error that belongs to no job, printed at once.
    void PrintError(const std::string& sentence);

private:
    void Print(std::size_t job, const JobOutcome& outcome);
    /// The status line: "12/40 done, 1 failed, 3.2 models/s, about 9 s left".
    std::string Status() const;
    void ShowStatus();
    void HideStatus();

    const OutputPlan& myPlan;
    ProgressStyle myStyle;
    std::FILE* myOut;
    std::FILE* myErr;
    /// Finished jobs not printed yet, by index.
    std::map<std::size_t, JobOutcome> myWaiting;
    std::size_t myNext = 0;
    std::size_t myDone = 0;
    std::size_t myFailed = 0;
    std::size_t mySkipped = 0;
    std::chrono::steady_clock::time_point myStart;
    bool myStatusShown = false;
    /// The count of finished jobs the status line shows.
    std::size_t myShownDone = 0;
};

} // namespace velmor::render

#endif
