/*
 * Builds the sentences and reasons the tool prints, and turns framework sentences back into
 * failures. Verb and ActionOf map an action or a phase to its words. Sentence joins verb, quoted
 * subject and reason, and FailureFromSentence reverses that shape for the read, render and write
 * verbs only. The remaining functions place numbers, names and wait statuses into fixed texts. The
 * Print functions add the program's prefix and a line break, without flushing.
 */
#include "Messages.hxx"

#include "ColorText.hxx"
#include "FileNames.hxx"
#include "NumberText.hxx"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace velmor::render {

namespace fs = std::filesystem;

namespace {
/// What a failure of action says before its subject.
const char* Verb(Action action) {
    // A value that matches no case falls through to the return after the switch.
    switch (action) {
    case Action::Read:
        return "cannot read";
    case Action::Render:
        return "cannot render";
    case Action::Write:
        return "cannot write";
    case Action::MakeFolder:
        return "cannot create the output folder";
    case Action::LoadPlugin:
        return "cannot load the image writer plug-in";
    case Action::StartWorker:
        return "cannot start a worker process";
    }
    return "cannot render";
}

// Same fallback as Verb: a phase matching no case reads as "rendering".
const char* Activity(JobPhase phase) {
    switch (phase) {
    case JobPhase::Reading:
        return "reading";
    case JobPhase::Rendering:
        return "rendering";
    case JobPhase::Saving:
        return "saving";
    }
    return "rendering";
}

std::string SecondsText(double seconds) {
    char text[32];
    // %g gives the short form, so 1.5 prints as "1.5" and 30 as "30". Thirty-two bytes hold any %g
    // output of a double.
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}
} // namespace

std::string Sentence(const Failure& failure) {
    std::string sentence = Verb(failure.action);
    // A worker that could not start has no file, so its sentence has no quoted subject, as in
    // "cannot start a worker process: reason".
    if (failure.action != Action::StartWorker) {
        sentence += " \"" + failure.subject + "\"";
    }
    return failure.reason.empty() ? sentence : sentence + ": " + failure.reason;
}

Action ActionOf(JobPhase phase) {
    switch (phase) {
    case JobPhase::Reading:
        return Action::Read;
    case JobPhase::Rendering:
        return Action::Render;
    case JobPhase::Saving:
        return Action::Write;
    }
    return Action::Render;
}

Failure FailureFromSentence(const std::string& sentence, Failure otherwise) {
    // Only these three verbs are recognised. Any other sentence falls through to otherwise.
    for (const Action action : {Action::Read, Action::Render, Action::Write}) {
        // The framework starts its sentences with either case.
        std::string verb = Verb(action);
        // A sentence shorter than the verb gives a shorter lead, which cannot equal the verb.
        std::string lead = sentence.substr(0, verb.size());
        if (!lead.empty() && lead[0] == 'C') {
            lead[0] = 'c';
        }
        // This compare runs only once the lead has matched, so the sentence is at least as long as
        // the verb and the position is in range.
        if (lead != verb || sentence.compare(verb.size(), 2, " \"") != 0) {
            continue;
        }
        // The subject ends at the first quote followed by ": ": a name
        // holding that pair is told apart by the subject expected.
        const std::size_t start = verb.size() + 2;
        // Example: "Cannot read \"a.step\": file not found" with expected subject "a.step" gives
        // start 13 and end 19. The reason begins at 22 and is "file not found".
        std::size_t end = std::string::npos;
        // With an empty expected subject this matches at once, and end is start only if "\": "
        // follows directly.
        if (sentence.compare(start, otherwise.subject.size(), otherwise.subject) == 0 &&
            sentence.compare(start + otherwise.subject.size(), 3, "\": ") == 0) {
            end = start + otherwise.subject.size();
        } else {
            end = sentence.find("\": ", start);
        }
        if (end == std::string::npos) {
            // With no closing quote and colon, no other verb can match either, so the whole
            // sentence becomes the reason of otherwise.
            break;
        }
        return Failure{action, sentence.substr(start, end - start), sentence.substr(end + 3)};
    }
    // The action and subject of otherwise stay as they were, and the whole sentence becomes the
    // reason.
    otherwise.reason = sentence;
    return otherwise;
}

std::string TimeLimitReason(double seconds) {
    return "not done within the time limit of " + SecondsText(seconds) + " s (--timeout)";
}

std::string MemoryReason(std::uint64_t limitBytes) {
    // Whole megabytes rounded down: 536870912 bytes gives "512". Any limit under 1 MB shows as
    // "0".
    return "needs more than " + std::to_string(limitBytes / (1024 * 1024)) + " MB (--memory-limit)";
}

std::string WorkerEndReason(int waitStatus, JobPhase phase) {
    // A signal makes it "crashed"; a normal exit makes it "ended".
    return std::string("the worker process ") + (WIFSIGNALED(waitStatus) ? "crashed" : "ended") +
           " while " + Activity(phase) + " it (" + ProcessEndText(waitStatus) + ")";
}

std::string ProcessEndText(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) {
        // When strsignal gives no name, the signal number is shown instead.
        const char* name = ::strsignal(WTERMSIG(waitStatus));
        return name != nullptr ? std::string(name)
                               : "signal " + std::to_string(WTERMSIG(waitStatus));
    }
    if (WIFEXITED(waitStatus)) {
        return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
    }
    // A status that is neither an exit nor a signal, such as a stopped process, is shown as its
    // raw number.
    return "status " + std::to_string(waitStatus);
}

std::string IdleWorkerEndSentence(int waitStatus) {
    return "a worker process ended with " + ProcessEndText(waitStatus);
}

std::string NoPictureReason() {
    return "no picture was produced";
}

std::string NoSavedViewWarning(const std::string& shownName) {
    return "no saved view with PMI in \"" + shownName + "\": rendered without it";
}

std::string NoWorkerReason() {
    return "no worker process";
}

std::string UnsupportedFormatReason(const std::string& supported) {
    return "unsupported picture format (supported: " + supported + ")";
}

std::string OutputForSeveralInputsSentence(std::size_t inputs) {
    return "--output names one file, but " + std::to_string(inputs) +
           " inputs were given; use --output-dir and --format for several";
}

std::string NotAPluginSentence(const std::string& name, const std::string& why) {
    return name + " is not an image writer plug-in: " + why;
}

std::string PluginProblemSentence(const std::string& name, const std::string& problem) {
    return "the image writer plug-in " + name + " " + problem;
}

std::string WholeNumberProblem(const std::string& text, const char* what, std::uint32_t maximum) {
    return std::string("expected a whole number of ") + what + " from 1 to " +
           std::to_string(maximum) + ", not \"" + text + "\"";
}

std::string SecondsProblem(const std::string& text) {
    // MaximumSeconds is printed in full, as 2147483647.
    return "expected a number of seconds from 0 (no limit) to " + std::to_string(MaximumSeconds) +
           ", not \"" + text + "\"";
}

std::string ColourProblem(const std::string& text) {
    return "not a colour: \"" + text + "\" (use " + std::string(ColorSyntaxText()) + ")";
}

std::string MegabytesProblem(const std::string& text, std::uint32_t maximum) {
    return "expected a number of megabytes from 0 (no limit) to " + std::to_string(maximum) +
           ", not \"" + text + "\"";
}

std::string EmptyNameProblem() {
    return "expected a file name, not \"\"";
}

std::string ShardProblem(const std::string& text) {
    return "expected K/N with whole numbers 0 <= K < N <= " + std::to_string(MaximumShards) +
           ", not \"" + text + "\"";
}

std::string StoppedSentence(int sig, std::size_t unfinished, std::size_t total) {
    const char* name = ::strsignal(sig);
    std::string sentence = std::string("stopped by ") + (name != nullptr ? name : "a signal");
    // With nothing unfinished, the sentence ends after the signal's name.
    if (unfinished > 0) {
        sentence += "; " + std::to_string(unfinished) + " of " + std::to_string(total) +
                    " models not finished";
    }
    return sentence;
}

void PrintError(std::FILE* err, const std::string& sentence) {
    std::fprintf(err, "velmor-render: error: %s\n", sentence.c_str());
}

void PrintWarning(std::FILE* err, const std::string& text) {
    std::fprintf(err, "velmor-render: warning: %s\n", text.c_str());
}

void PrintNote(std::FILE* err, const std::string& text) {
    std::fprintf(err, "velmor-render: %s\n", text.c_str());
}

} // namespace velmor::render
