// Keeps OCCT's translators from printing to standard output.
#ifndef VELMOR_IMPORT_QUIETMESSENGER_HXX
#define VELMOR_IMPORT_QUIETMESSENGER_HXX

namespace velmor::internal {

/// While at least one instance lives, the printers of OCCT's default
/// messenger are detached (the translators report statistics through them)
/// and std::cout discards what it is given (some readers print there
/// directly); the last one to go puts both back. Instances may live on
/// several threads; output of other threads to std::cout meanwhile is lost.
class QuietMessenger {
public:
    QuietMessenger();
    ~QuietMessenger();
    QuietMessenger(const QuietMessenger&) = delete;
    QuietMessenger& operator=(const QuietMessenger&) = delete;
};

} // namespace velmor::internal

#endif
