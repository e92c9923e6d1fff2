// Turns built log text into the logger's UTF-16.
#ifndef VELMOR_BASE_LOGGERMESSAGECONVERTER_HXX
#define VELMOR_BASE_LOGGERMESSAGECONVERTER_HXX

#include <velmor/Base_UTF16String.hxx>

#include <string>

namespace velmor {
namespace internal {

/// UTF-8 to UTF-16 for log text.
class Base_LoggerMessageConverter {
public:
    Base_UTF16String operator()(const std::string& utf8) const { return Base_UTF16String(utf8); }
    Base_UTF16String Convert(const std::string& utf8) const { return Base_UTF16String(utf8); }
};

} // namespace internal
} // namespace velmor

#endif
