// The one record a failed Transfer or WriteFile leaves for its caller.
#ifndef VELMOR_IMAGE_ERRORLOG_HXX
#define VELMOR_IMAGE_ERRORLOG_HXX

#include <velmor/Base_LoggerLocationInfo.hxx>
#include <velmor/Base_UTF16String.hxx>

#include <string>

namespace velmor {
namespace internal {

/// Logs `cannot write "<name>": <reason>` at Base_Logger::Error on the
/// global logger; the name as Base_FileName::ToDisplayText shows it.
void Image_LogCannotWrite(const Base_UTF16String& name, const std::string& reason,
                          const Base_LoggerLocationInfo& location);

/// Logs `cannot render "<what>": <reason>` (or `cannot render the model:
/// <reason>` for a model without a name) at Base_Logger::Error.
void Image_LogCannotRender(const Base_UTF16String& what, const std::string& reason,
                           const Base_LoggerLocationInfo& location);

} // namespace internal
} // namespace velmor

#endif
