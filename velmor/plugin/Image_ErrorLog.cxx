/*
 * Formats the image writer's two failure messages and sends each as one Error record to the
 * process-wide logger, with the caller's source location attached.
 */
#include <Image_ErrorLog.hxx>

#include <velmor/Base_FileName.hxx>
#include <velmor/Base_Logger.hxx>

namespace velmor {
namespace internal {

namespace {

void LogError(const std::string& text, const Base_LoggerLocationInfo& location) {
    Base_Logger& logger = Base_Logger::GlobalInstance();
    // When the logger's level drops errors, the UTF-16 text is never built, and ForcedLog is
    // reached only for an accepted level.
    if (logger.CanAccept(Base_Logger::Error)) {
        logger.ForcedLog(Base_Logger::Error, Base_UTF16String(text), location);
    }
}

} // namespace

void Image_LogCannotWrite(const Base_UTF16String& name, const std::string& reason,
                          const Base_LoggerLocationInfo& location) {
    LogError("cannot write \"" + Base_FileName::ToDisplayText(name) + "\": " + reason, location);
}

void Image_LogCannotRender(const Base_UTF16String& what, const std::string& reason,
                           const Base_LoggerLocationInfo& location) {
    // An empty name stands for a model without one, giving "cannot render the model: <reason>".
    const std::string subject =
        what.IsEmpty() ? "the model" : "\"" + Base_FileName::ToDisplayText(what) + "\"";
    LogError("cannot render " + subject + ": " + reason, location);
}

} // namespace internal
} // namespace velmor
