// What a run prints about its jobs: one line per picture set on standard
// output, errors and warnings on standard error, in the order of the
// inputs whatever order the jobs finish in.
#ifndef VELMOR_RENDER_ORDEREDREPORT_HXX
#define VELMOR_RENDER_ORDEREDREPORT_HXX

#include "JobOutcome.hxx"
#include "OutputPlan.hxx"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace velmor::render {

class OrderedReport {
public:
    /// quiet: no progress lines (errors and warnings still).
    OrderedReport(const std::vector<RenderJob>& jobs, bool quiet, std::FILE* out, std::FILE* err);

    /// Keeps job's outcome until every job before it is printed.
    void Add(std::size_t job, JobOutcome outcome);
    /// Prints the outcomes whose turn has come.
    void PrintReady();
    /// Prints every outcome kept, in input order, passing over the jobs
    /// that did not finish (the end of a run, or a stop).
    void PrintAll();
    /// An error that belongs to no job, printed at once.
    void PrintError(const std::string& sentence);

private:
    void Print(std::size_t job, const JobOutcome& outcome);

    const std::vector<RenderJob>& myJobs;
    bool myQuiet;
    std::FILE* myOut;
    std::FILE* myErr;
    /// Finished jobs not printed yet, by index.
    std::map<std::size_t, JobOutcome> myWaiting;
    std::size_t myNext = 0;
};

} // namespace velmor::render

#endif
