/*
 * Prints job results strictly in plan order while jobs finish in any order. Add keeps only
 * outcomes with failures or warnings. PrintReady moves myNext forward over the run of finished
 * jobs, and Print builds error lines on err and a progress line on out from the book's state, the
 * kept outcome if any, and the plan's names. The status line is erased before anything goes to err
 * and redrawn afterwards, so the two never share a terminal line. PrintAll ends a run or a stop
 * and passes over jobs that did not finish.
 */
#include "OrderedReport.hxx"

#include "FileNames.hxx"
#include "Messages.hxx"

#include <algorithm>
#include <cmath>

namespace velmor::render {

OrderedReport::OrderedReport(const OutputPlan& plan, const JobBook& book, ProgressStyle style,
                             std::FILE* out, std::FILE* err)
    : myPlan(plan), myBook(book), myStyle(style), myOut(out), myErr(err),
      myStart(std::chrono::steady_clock::now()) {}

void OrderedReport::Add(std::size_t job, JobOutcome outcome) {
    // A plain outcome is dropped. Print rebuilds its line from the book's state and the plan
    // alone.
    const bool plain = outcome.failures.empty() && outcome.warnings.empty();
    if (!plain) {
        myDetails.emplace(job, std::move(outcome));
    }
}

void OrderedReport::PrintReady() {
    // Stops at the first unfinished job, so later finished jobs wait. With jobs 0 and 2 finished
    // and job 1 not, only job 0 is printed, and myNext stays at 1.
    for (; myNext < myPlan.Size() && myBook.IsFinished(myNext); ++myNext) {
        Print(myNext);
    }
    ShowStatus();
}

void OrderedReport::PrintAll() {
    // myNext ends at the plan's size, so later calls print nothing more.
    for (; myNext < myPlan.Size(); ++myNext) {
        if (myBook.IsFinished(myNext)) {
            Print(myNext);
        }
    }
    ShowStatus();
    // The final line break leaves the cursor below the last status line.
    if (myStatusShown) {
        std::fputc('\n', myOut);
        myStatusShown = false;
    }
    std::fflush(myOut);
}

void OrderedReport::PrintError(const std::string& sentence) {
    // The status line is cleared first so the error starts on a line of its own, then it is drawn
    // again.
    HideStatus();
    velmor::render::PrintError(myErr, sentence);
    std::fflush(myErr);
    ShowStatus();
}

void OrderedReport::Print(std::size_t index) {
    const auto details = myDetails.find(index);
    const JobOutcome* outcome = details == myDetails.end() ? nullptr : &details->second;
    const JobBook::State state = myBook.StateOf(index);
    if (outcome != nullptr) {
        HideStatus();
        for (const std::string& warning : outcome->warnings) {
            PrintWarning(myErr, warning);
        }
        for (const Failure& failure : outcome->failures) {
            velmor::render::PrintError(myErr, Sentence(failure));
        }
        std::fflush(myErr);
    }
    // The pictures it has now: every one (saved, or up to date), or those
    // saved when others could not be.
    const bool every = state != JobBook::State::Failed;
    if (myStyle == ProgressStyle::Lines && (every || (outcome && !outcome->saved.empty()))) {
        const RenderJob job = myPlan.Job(index);
        std::string outputs;
        for (std::size_t i = 0; i < job.outputs.size(); ++i) {
            if (every || std::find(outcome->saved.begin(), outcome->saved.end(), i) !=
                             outcome->saved.end()) {
                outputs += (outputs.empty() ? "" : ", ") + ShownName(job.outputs[i]);
            }
        }
        // The index shown is one-based, as in "[3/40] a.step -> a.png (up to date)".
        std::fprintf(myOut, "[%zu/%zu] %s -> %s%s\n", index + 1, myPlan.Size(),
                     ShownName(job.input).c_str(), outputs.c_str(),
                     state == JobBook::State::Skipped ? " (up to date)" : "");
    }
    // Erasing keeps in myDetails only the outcomes still waiting to be printed.
    if (details != myDetails.end()) {
        myDetails.erase(details);
    }
}

std::string OrderedReport::Status() const {
    std::string status =
        std::to_string(myBook.Finished()) + "/" + std::to_string(myPlan.Size()) + " done";
    if (myBook.Failures() > 0) {
        status += ", " + std::to_string(myBook.Failures()) + " failed";
    }
    if (myBook.Skipped() > 0) {
        status += ", " + std::to_string(myBook.Skipped()) + " up to date";
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - myStart).count();
    // Skipped jobs are left out of the rate. Example: 12 finished with 2 skipped after 4 s gives
    // 2.5 models/s; 28 of 40 left gives 11.2, which shows as "about 12 s left".
    const std::size_t worked = myBook.Finished() - myBook.Skipped();
    if (worked > 0 && seconds > 0) {
        const double rate = static_cast<double>(worked) / seconds;
        char text[64];
        std::snprintf(text, sizeof text, ", %.1f models/s", rate);
        status += text;
        if (myBook.Finished() < myPlan.Size()) {
            const double left = static_cast<double>(myPlan.Size() - myBook.Finished()) / rate;
            status +=
                ", about " + std::to_string(static_cast<long long>(std::ceil(left))) + " s left";
        }
    }
    return status;
}

void OrderedReport::ShowStatus() {
    // Redraws only when the line is hidden or the finished count has changed, so repeated calls
    // leave the terminal alone. The stream is still flushed either way.
    if (myStyle == ProgressStyle::StatusLine &&
        (!myStatusShown || myShownDone != myBook.Finished())) {
        // Back to the start of the line, the status, and the rest of the line
        // cleared.
        std::fprintf(myOut, "\r%s\033[K", Status().c_str());
        myStatusShown = true;
        myShownDone = myBook.Finished();
    }
    std::fflush(myOut);
}

void OrderedReport::HideStatus() {
    if (myStatusShown) {
        // Clears the line and returns to its start, so the next error begins at column 0.
        std::fputs("\r\033[K", myOut);
        std::fflush(myOut);
        myStatusShown = false;
    }
}

} // namespace velmor::render
