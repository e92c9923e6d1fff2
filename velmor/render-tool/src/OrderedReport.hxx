// What a run prints about its jobs, in the order of the inputs whatever
// order they finish in: errors and warnings on standard error, and progress
// on standard output, as one line per input or as one status line that
// keeps being rewritten on a terminal. Of a job that went plainly (every
// picture saved or up to date, nothing said) it keeps nothing: the job
// book's state and the plan's names tell its line.
#ifndef VELMOR_RENDER_ORDEREDREPORT_HXX
#define VELMOR_RENDER_ORDEREDREPORT_HXX

#include "JobBook.hxx"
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
    OrderedReport(const OutputPlan& plan, const JobBook& book, ProgressStyle style, std::FILE* out,
                  std::FILE* err);

    /// Keeps what job's outcome says beyond its state in the book, until
    /// every job before it is printed. The book has the job finished first.
    void Add(std::size_t job, JobOutcome outcome);
    /// Prints the jobs whose turn has come.
    void PrintReady();
    /// Prints every finished job not printed yet, in input order, passing
    /// over those that did not finish, and ends the status line (the end of
    /// a run, or a stop).
    void PrintAll();
    /// An error that belongs to no job, printed at once.
    void PrintError(const std::string& sentence);

private:
    void Print(std::size_t job);
    /// The status line: "12/40 done, 1 failed, 3.2 models/s, about 9 s left".
    std::string Status() const;
    void ShowStatus();
    void HideStatus();

    const OutputPlan& myPlan;
    const JobBook& myBook;
    ProgressStyle myStyle;
    std::FILE* myOut;
    std::FILE* myErr;
    /// Outcomes with failures, warnings or only some pictures saved, of jobs
    /// not printed yet, by index.
    std::map<std::size_t, JobOutcome> myDetails;
    std::size_t myNext = 0;
    std::chrono::steady_clock::time_point myStart;
    bool myStatusShown = false;
    /// The count of finished jobs the status line shows.
    std::size_t myShownDone = 0;
};

} // namespace velmor::render

#endif
