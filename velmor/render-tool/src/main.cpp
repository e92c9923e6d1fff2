// velmor-render: renders CAD models to pictures through the image writer
// plug-in, reached the way the framework reaches converters.
#include "CommandLine.hxx"
#include "ExitStatus.hxx"
#include "Messages.hxx"
#include "ProcessSignals.hxx"
#include "RenderCommand.hxx"

#include <velmor/Base_Logger.hxx>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

#include <cstdio>
#include <exception>
#include <new>

using namespace velmor::render;

int main(int argc, char** argv) {
    int status = ExitRenderFailed;
    int stoppedBy = 0;
    try {
        // Caught from the start; a run stops cleanly at the next point it can.
        StopSignals signals;
        // Standard output carries the progress lines only: of OCCT's own
        // messages, failures go to standard error and the rest is dropped.
        const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
        messenger->ChangePrinters().Clear();
        messenger->AddPrinter(new Message_PrinterOStream("cerr", false, Message_Fail));
        // What the framework logs reaches the user as the tool's own lines.
        velmor::Base_Logger::GlobalInstance().SetConsoleOutput(false);

        ParsedCommandLine parsed = ParseCommandLine(argc, argv, stdout, stderr);
        if (parsed.exitStatus) {
            return *parsed.exitStatus;
        }
        status = RunRender(std::move(parsed.options), signals, stdout, stderr, stdin);
        stoppedBy = signals.Received();
    } catch (const std::bad_alloc&) {
        PrintError(stderr, "out of memory");
    } catch (const std::exception& failure) {
        PrintError(stderr, failure.what());
    }
    std::fflush(nullptr);
    if (stoppedBy != 0) {
        EndBySignal(stoppedBy);
    }
    return status;
}
