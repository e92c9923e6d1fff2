// Keeps the records logged while it lives (for tests and tools).
#ifndef VELMOR_BASE_LOGGERCAPTURE_HXX
#define VELMOR_BASE_LOGGERCAPTURE_HXX

#include <velmor/Base_Logger.hxx>

#include <mutex>
#include <vector>

namespace velmor {

/// Registers itself with a logger (the global one by default) for its
/// lifetime and stores a copy of every record.
class VELMOR_CORE_EXPORT Base_LoggerCapture : public Base_Logger::Observer {
public:
    explicit Base_LoggerCapture(Base_Logger& logger = Base_Logger::GlobalInstance());
    Base_LoggerCapture(const Base_LoggerCapture&) = delete;
    Base_LoggerCapture& operator=(const Base_LoggerCapture&) = delete;
    ~Base_LoggerCapture() override;

    void OnRecord(const Base_LoggerRecord& record) override;
    /// Copy of the records so far, oldest first.
    std::vector<Base_LoggerRecord> Records() const;
    void Clear();

private:
    Base_Logger& myLogger;
    mutable std::mutex myMutex;
    std::vector<Base_LoggerRecord> myRecords;
};

} // namespace velmor

#endif
