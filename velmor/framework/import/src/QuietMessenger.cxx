/*
 * Silences output while OCCT's translators run. A process-wide record, guarded by a mutex, counts
 * the QuietMessenger objects alive. The first constructor stores and detaches the default
 * messenger's printers and points std::cout at a buffer that discards everything. The last
 * destructor restores both.
 */
#include "QuietMessenger.hxx"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_SequenceOfPrinters.hxx>

#include <iostream>
#include <mutex>
#include <streambuf>

namespace velmor::internal {

namespace {
// The messenger is process-wide, so its detached printers are too.
/// Accepts and drops every character.
class NullBuffer : public std::streambuf {
protected:
    // not_eof turns an EOF argument into a success value, so the stream never sees a write as
    // failed.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

struct DetachedPrinters {
    std::mutex mutex;
    int users = 0;
    Message_SequenceOfPrinters printers;
    NullBuffer nullBuffer;
    std::streambuf* coutBuffer = nullptr;
};

DetachedPrinters& Detached() {
    static DetachedPrinters detached;
    return detached;
}
} // namespace

QuietMessenger::QuietMessenger() {
    DetachedPrinters& detached = Detached();
    std::lock_guard<std::mutex> lock(detached.mutex);
    // Only the first object detaches; later objects just raise the count, so nested or concurrent
    // instances never save the null buffer as the real one.
    if (detached.users++ == 0) {
        const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
        detached.printers = messenger->Printers();
        messenger->ChangePrinters().Clear();
        // Flushes before swapping buffers, so output already waiting goes to the real standard
        // output and is not lost.
        std::cout.flush();
        detached.coutBuffer = std::cout.rdbuf(&detached.nullBuffer);
    }
}

QuietMessenger::~QuietMessenger() {
    DetachedPrinters& detached = Detached();
    std::lock_guard<std::mutex> lock(detached.mutex);
    // Clearing the saved sequence after restoring it releases the record's extra references to the
    // printers.
    if (--detached.users == 0) {
        Message::DefaultMessenger()->ChangePrinters() = detached.printers;
        detached.printers.Clear();
        std::cout.rdbuf(detached.coutBuffer);
    }
}

} // namespace velmor::internal
