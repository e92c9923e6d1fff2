// Builds the text of a log record.
#ifndef VELMOR_BASE_LOGGERMESSAGEBUFFER_HXX
#define VELMOR_BASE_LOGGERMESSAGEBUFFER_HXX

#include <sstream>
#include <string>

namespace velmor {
namespace internal {

/// Stream-style text builder: buffer << "x = " << 3; then str() (UTF-8).
class Base_LoggerMessageBuffer {
public:
    template <class T> Base_LoggerMessageBuffer& operator<<(const T& value) {
        myStream << value;
        return *this;
    }
    std::string str() const { return myStream.str(); }

private:
    std::ostringstream myStream;
};

} // namespace internal
} // namespace velmor

#endif
