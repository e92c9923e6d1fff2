// Where a log record comes from.
#ifndef VELMOR_BASE_LOGGERLOCATIONINFO_HXX
#define VELMOR_BASE_LOGGERLOCATIONINFO_HXX

#include <velmor/Base_Macros.hxx>

namespace velmor {
namespace internal {

/// Source file, function text and line of a record. Holds the pointers it
/// is given: they must stay valid until ForcedLog returns (the logger copies
/// what it keeps).
class VELMOR_CORE_EXPORT Base_LoggerLocationInfo {
public:
    Base_LoggerLocationInfo() noexcept = default;
    Base_LoggerLocationInfo(const char* fileName, const char* functionName, int line) noexcept
        : myFileName(fileName), myFunctionName(functionName), myLine(line) {}

    /// Never null ("" when unknown).
    const char* FileName() const noexcept { return myFileName ? myFileName : ""; }
    const char* FunctionName() const noexcept { return myFunctionName ? myFunctionName : ""; }
    int LineNumber() const noexcept { return myLine; }

private:
    const char* myFileName = nullptr;
    const char* myFunctionName = nullptr;
    int myLine = 0;
};

} // namespace internal
} // namespace velmor

#endif
