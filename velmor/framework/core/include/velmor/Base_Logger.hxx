// The framework's logger.
#ifndef VELMOR_BASE_LOGGER_HXX
#define VELMOR_BASE_LOGGER_HXX

#include <velmor/Base_LoggerLocationInfo.hxx>
#include <velmor/Base_LoggerRecord.hxx>
#include <velmor/Base_UTF16String.hxx>

#include <memory>

namespace velmor {

/// Thread-safe logger. Records at or above the threshold's severity are
/// accepted (level 0 is the most severe). ForcedLog delivers a record to
/// every registered observer and, unless switched off, to standard error as
/// "[<level>] <text> (<file>:<line>, <function>)".
class VELMOR_CORE_EXPORT Base_Logger {
public:
    enum Level { Fatal = 0, Error = 1, Warning = 2, Info = 3, Debug = 4, Trace = 5 };

    /// Receives every forced record, under the logger's lock: observers must
    /// not log themselves and must outlive their registration.
    class VELMOR_CORE_EXPORT Observer {
    public:
        virtual ~Observer();
        virtual void OnRecord(const Base_LoggerRecord& record) = 0;
    };

    Base_Logger();
    Base_Logger(const Base_Logger&) = delete;
    Base_Logger& operator=(const Base_Logger&) = delete;
    ~Base_Logger();

    /// The process-wide logger (threshold Info, console output on).
    static Base_Logger& GlobalInstance();

    /// True when level is at least as severe as the threshold.
    bool CanAccept(int level) const;
    /// Least severe level still accepted.
    void SetThreshold(int level);
    int Threshold() const;

    /// Logs without checking the threshold.
    void ForcedLog(int level, const Base_UTF16String& message,
                   const internal::Base_LoggerLocationInfo& location);
    /// Logs when CanAccept(level).
    void Log(int level, const Base_UTF16String& message,
             const internal::Base_LoggerLocationInfo& location);

    void Register(Observer& observer);
    void Unregister(Observer& observer);
    void SetConsoleOutput(bool enabled);

private:
    struct State;
    std::unique_ptr<State> myState;
};

} // namespace velmor

#endif
