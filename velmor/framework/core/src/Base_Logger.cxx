/*
 * Process-wide logger that filters records by a numeric level against a threshold, writes accepted
 * ones to stderr and passes them to registered observers, all under one mutex. Smaller levels are
 * more severe and pass more readily. Base_LoggerCapture is an observer that registers itself for
 * its lifetime and keeps copies of every record it is given.
 */
#include <velmor/Base_Logger.hxx>
#include <velmor/Base_LoggerCapture.hxx>

#include <algorithm>
#include <iostream>
#include <mutex>
#include <vector>

namespace velmor {

namespace {
// Levels 0 to 5 map to names; anything else prints as "log".
const char* LevelName(int level) {
    static const char* const theNames[] = {"fatal", "error", "warning", "info", "debug", "trace"};
    return level >= 0 && level <= 5 ? theNames[level] : "log";
}
} // namespace

struct Base_Logger::State {
    mutable std::mutex mutex;
    int threshold = Info;
    bool console = true;
    std::vector<Observer*> observers;
};

Base_Logger::Observer::~Observer() = default;

Base_Logger::Base_Logger() : myState(new State()) {}

Base_Logger::~Base_Logger() = default;

Base_Logger& Base_Logger::GlobalInstance() {
    static Base_Logger theLogger;
    return theLogger;
}

// A record passes when its level is at or below the threshold.
bool Base_Logger::CanAccept(int level) const {
    std::lock_guard<std::mutex> lock(myState->mutex);
    return level <= myState->threshold;
}

void Base_Logger::SetThreshold(int level) {
    std::lock_guard<std::mutex> lock(myState->mutex);
    myState->threshold = level;
}

int Base_Logger::Threshold() const {
    std::lock_guard<std::mutex> lock(myState->mutex);
    return myState->threshold;
}

// Skips the threshold; the record is built before locking so the lock covers only output.
void Base_Logger::ForcedLog(int level, const Base_UTF16String& message,
                            const internal::Base_LoggerLocationInfo& location) {
    // Copy what the caller lent us before anyone else runs.
    Base_LoggerRecord record;
    record.level = level;
    record.message = message;
    record.fileName = location.FileName();
    record.functionName = location.FunctionName();
    record.line = location.LineNumber();

    // The lock stays held while observers run, so an observer calling back into this logger on the
    // same thread would block on the non-recursive mutex.
    std::lock_guard<std::mutex> lock(myState->mutex);
    if (myState->console) {
        std::cerr << '[' << LevelName(level) << "] " << message.ToUTF8() << " (" << record.fileName
                  << ':' << record.line << ", " << record.functionName << ")\n";
    }
    for (Observer* observer : myState->observers) {
        observer->OnRecord(record);
    }
}

// The threshold is read and the record written under separate locks, so a threshold change in
// between does not stop a record already accepted.
void Base_Logger::Log(int level, const Base_UTF16String& message,
                      const internal::Base_LoggerLocationInfo& location) {
    if (CanAccept(level)) {
        ForcedLog(level, message, location);
    }
}

// Duplicates are ignored, so an observer gets each record once.
void Base_Logger::Register(Observer& observer) {
    std::lock_guard<std::mutex> lock(myState->mutex);
    if (std::find(myState->observers.begin(), myState->observers.end(), &observer) ==
        myState->observers.end()) {
        myState->observers.push_back(&observer);
    }
}

// Only the pointer is stored, so an observer must unregister before it is destroyed, as
// Base_LoggerCapture does in its destructor.
void Base_Logger::Unregister(Observer& observer) {
    std::lock_guard<std::mutex> lock(myState->mutex);
    auto& list = myState->observers;
    list.erase(std::remove(list.begin(), list.end(), &observer), list.end());
}

void Base_Logger::SetConsoleOutput(bool enabled) {
    std::lock_guard<std::mutex> lock(myState->mutex);
    myState->console = enabled;
}

Base_LoggerCapture::Base_LoggerCapture(Base_Logger& logger) : myLogger(logger) {
    myLogger.Register(*this);
}

Base_LoggerCapture::~Base_LoggerCapture() {
    myLogger.Unregister(*this);
}

// Its own mutex guards the records, since OnRecord runs on logging threads while Records may be
// read from another.
void Base_LoggerCapture::OnRecord(const Base_LoggerRecord& record) {
    std::lock_guard<std::mutex> lock(myMutex);
    myRecords.push_back(record);
}

std::vector<Base_LoggerRecord> Base_LoggerCapture::Records() const {
    std::lock_guard<std::mutex> lock(myMutex);
    return myRecords;
}

void Base_LoggerCapture::Clear() {
    std::lock_guard<std::mutex> lock(myMutex);
    myRecords.clear();
}

} // namespace velmor
