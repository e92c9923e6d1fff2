// A log record as observers receive it.
#ifndef VELMOR_BASE_LOGGERRECORD_HXX
#define VELMOR_BASE_LOGGERRECORD_HXX

#include <velmor/Base_UTF16String.hxx>

#include <string>

namespace velmor {

/// Owned copy of one record: level, text and location.
struct Base_LoggerRecord {
    int level = 0;
    Base_UTF16String message;
    std::string fileName;
    std::string functionName;
    int line = 0;
};

} // namespace velmor

#endif
