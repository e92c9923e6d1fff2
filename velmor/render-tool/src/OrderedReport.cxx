#include "OrderedReport.hxx"

#include "FileNames.hxx"
#include "Messages.hxx"

#include <algorithm>
#include <cmath>

namespace velmor::render {

OrderedReport::OrderedReport(const OutputPlan& plan, ProgressStyle style, std::FILE* out,
                             std::FILE* err)
    : myPlan(plan), myStyle(style), myOut(out), myErr(err),
      myStart(std::chrono::steady_clock::now()) {}

void OrderedReport::Add(std::size_t job, JobOutcome outcome) {
    ++myDone;
    myFailed += outcome.Ok() ? 0 : 1;
    mySkipped += outcome.skipped ? 1 : 0;
    myWaiting.emplace(job, std::move(outcome));
}

void OrderedReport::PrintReady() {
    for (auto next = myWaiting.begin(); next != myWaiting.end() && next->first == myNext;
         next = myWaiting.erase(next)) {
        Print(next->first, next->second);
        ++myNext;
    }
    ShowStatus();
}

void OrderedReport::PrintAll() {
    for (const auto& [job, outcome] : myWaiting) {
        Print(job, outcome);
    }
    myWaiting.clear();
    myNext = myPlan.Size();
    ShowStatus();
    if (myStatusShown) {
        std::fputc('\n', myOut);
        myStatusShown = false;
    }
    std::fflush(myOut);
}

void OrderedReport::PrintError(const std::string& sentence) {
    HideStatus();
    velmor::render::PrintError(myErr, sentence);
    std::fflush(myErr);
    ShowStatus();
}

void OrderedReport::Print(std::size_t index, const JobOutcome& outcome) {
    if (!outcome.warnings.empty() || !outcome.failures.empty()) {
        HideStatus();
    }
    for (const std::string& warning : outcome.warnings) {
        PrintWarning(myErr, warning);
    }
    for (const Failure& failure : outcome.failures) {
        velmor::render::PrintError(myErr, Sentence(failure));
    }
    std::fflush(myErr);
    // The pictures it has now: every one when up to date, else those saved
    // (all of them, or the ones that could be when others could not).
    if (myStyle != ProgressStyle::Lines || (!outcome.skipped && outcome.saved.empty())) {
        return;
    }
    const RenderJob job = myPlan.Job(index);
    std::string outputs;
    for (std::size_t i = 0; i < job.outputs.size(); ++i) {
        if (outcome.skipped ||
            std::find(outcome.saved.begin(), outcome.saved.end(), i) != outcome.saved.end()) {
            outputs += (outputs.empty() ? "" : ", ") + ShownName(job.outputs[i]);
        }
    }
    std::fprintf(myOut, "[%zu/%zu] %s -> %s%s\n", index + 1, myPlan.Size(),
                 ShownName(job.input).c_str(), outputs.c_str(),
                 outcome.skipped ? " (up to date)" : "");
}

std::string OrderedReport::Status() const {
    std::string status = std::to_string(myDone) + "/" + std::to_string(myPlan.Size()) + " done";
    if (myFailed > 0) {
        status += ", " + std::to_string(myFailed) + " failed";
    }
    if (mySkipped > 0) {
        status += ", " + std::to_string(mySkipped) + " up to date";
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - myStart).count();
    const std::size_t worked = myDone - mySkipped;
    if (worked > 0 && seconds > 0) {
        const double rate = static_cast<double>(worked) / seconds;
        char text[64];
        std::snprintf(text, sizeof text, ", %.1f models/s", rate);
        status += text;
        if (myDone < myPlan.Size()) {
            const double left = static_cast<double>(myPlan.Size() - myDone) / rate;
            status +=
                ", about " + std::to_string(static_cast<long long>(std::ceil(left))) + " s left";
        }
    }
    return status;
}

void OrderedReport::ShowStatus() {
    if (myStyle == ProgressStyle::StatusLine && (!myStatusShown || myShownDone != myDone)) {
        // Back to the start of the line, the status, and the rest of the line
        // cleared.
        std::fprintf(myOut, "\r%s\033[K", Status().c_str());
        myStatusShown = true;
        myShownDone = myDone;
    }
    std::fflush(myOut);
}

void OrderedReport::HideStatus() {
    if (myStatusShown) {
        std::fputs("\r\033[K", myOut);
        std::fflush(myOut);
        myStatusShown = false;
    }
}

} // namespace velmor::render
