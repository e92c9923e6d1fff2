#include "OrderedReport.hxx"

#include "FileNames.hxx"
#include "Messages.hxx"

namespace velmor::render {

OrderedReport::OrderedReport(const std::vector<RenderJob>& jobs, bool quiet, std::FILE* out,
                             std::FILE* err)
    : myJobs(jobs), myQuiet(quiet), myOut(out), myErr(err) {}

void OrderedReport::Add(std::size_t job, JobOutcome outcome) {
    myWaiting.emplace(job, std::move(outcome));
}

void OrderedReport::PrintReady() {
    for (auto next = myWaiting.begin(); next != myWaiting.end() && next->first == myNext;
         next = myWaiting.erase(next)) {
        Print(next->first, next->second);
        ++myNext;
    }
    std::fflush(myOut);
    std::fflush(myErr);
}

void OrderedReport::PrintAll() {
    for (const auto& [job, outcome] : myWaiting) {
        Print(job, outcome);
    }
    myWaiting.clear();
    myNext = myJobs.size();
    std::fflush(myOut);
    std::fflush(myErr);
}

void OrderedReport::PrintError(const std::string& sentence) {
    velmor::render::PrintError(myErr, sentence);
    std::fflush(myErr);
}

void OrderedReport::Print(std::size_t job, const JobOutcome& outcome) {
    for (const std::string& warning : outcome.warnings) {
        PrintWarning(myErr, warning);
    }
    for (const Failure& failure : outcome.failures) {
        velmor::render::PrintError(myErr, Sentence(failure));
    }
    if (!outcome.Ok() || myQuiet) {
        return;
    }
    std::string outputs;
    for (const std::string& output : myJobs[job].outputs) {
        outputs += (outputs.empty() ? "" : ", ") + ShownName(output);
    }
    std::fprintf(myOut, "[%zu/%zu] %s -> %s\n", job + 1, myJobs.size(),
                 ShownName(myJobs[job].input).c_str(), outputs.c_str());
}

} // namespace velmor::render
