// Every sentence velmor-render prints, built here and nowhere else: the one
// shape of a failure (what could not be done to which file, and why), the
// reasons the tool gives in its own words, and its error and warning lines.
#ifndef VELMOR_RENDER_MESSAGES_HXX
#define VELMOR_RENDER_MESSAGES_HXX

#include "JobOutcome.hxx"

#include <cstdint>
#include <cstdio>
#include <string>

namespace velmor::render {

/// The sentence of a failure: "cannot read \"a.step\": file not found",
/// "cannot create the output folder \"out\": Not a directory", ...; without
/// a reason it ends after the subject.
std::string Sentence(const Failure& failure);

/// The action a worker was busy with in phase.
Action ActionOf(JobPhase phase);

/// A sentence the framework logged or returned ("Cannot read \"a.step\":
/// file not found", "cannot write \"a.png\": No space left on device") as a
/// failure; its own subject is kept. A sentence of another form becomes the
/// reason of otherwise.
Failure FailureFromSentence(const std::string& sentence, Failure otherwise);

// Reasons in the tool's own words.

/// "not done within the time limit of 1.5 s (--timeout)".
std::string TimeLimitReason(double seconds);
/// "needs more than 512 MB (--memory-limit)".
std::string MemoryReason(std::uint64_t limitBytes);
/// "the worker process crashed while rendering it (Aborted)".
std::string WorkerEndReason(int waitStatus, JobPhase phase);
/// How a process ended: "Segmentation fault", "exit status 3".
std::string ProcessEndText(int waitStatus);
/// "a worker process ended with <how>": a worker failed between jobs.
std::string IdleWorkerEndSentence(int waitStatus);
/// "no picture was produced": the plug-in failed without saying why.
std::string NoPictureReason();
/// "no saved view with PMI in \"a.step\": rendered without it": --pmi was
/// given, but the model has no saved view with annotations to draw.
std::string NoSavedViewWarning(const std::string& shownName);
/// "no worker process".
std::string NoWorkerReason();
/// "unsupported picture format (supported: .png, .bmp)".
std::string UnsupportedFormatReason(const std::string& supported);
/// "--output names one file, but 2 inputs were given; ...".
std::string OutputForSeveralInputsSentence(std::size_t inputs);

// The plug-in's problems.

/// "<name> is not an image writer plug-in: <why>"; name as shown, in
/// quotes when it is a file's.
std::string NotAPluginSentence(const std::string& name, const std::string& why);
/// "the image writer plug-in <name> <what went wrong>".
std::string PluginProblemSentence(const std::string& name, const std::string& problem);

// Values on the command line.

/// "expected a whole number of pixels from 1 to 16384, not \"0\"".
std::string WholeNumberProblem(const std::string& text, const char* what, std::uint32_t maximum);
/// "expected a number of seconds from 0 (no limit) to 2147483647, not
/// \"soon\"".
std::string SecondsProblem(const std::string& text);
/// "not a colour: \"red\" (use #RRGGBB, ...)".
std::string ColourProblem(const std::string& text);
/// "expected a number of megabytes from 0 (no limit) to N, not \"x\"".
std::string MegabytesProblem(const std::string& text, std::uint32_t maximum);
/// "expected a file name, not \"\"".
std::string EmptyNameProblem();
/// "expected K/N with whole numbers 0 <= K < N, not \"4/4\"".
std::string ShardProblem(const std::string& text);

/// "stopped by Interrupt; 2 of 3 models not finished".
std::string StoppedSentence(int sig, std::size_t unfinished, std::size_t total);

/// "velmor-render: error: <sentence>" and a line break.
void PrintError(std::FILE* err, const std::string& sentence);
/// "velmor-render: warning: <text>" and a line break.
void PrintWarning(std::FILE* err, const std::string& text);
/// "velmor-render: <text>" and a line break: what is neither an error nor a
/// warning (the end of a stopped run).
void PrintNote(std::FILE* err, const std::string& text);

} // namespace velmor::render

#endif
