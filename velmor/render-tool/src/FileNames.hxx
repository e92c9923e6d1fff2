// File names as the command line gives them (bytes) on their way to the
// framework and to the user.
#ifndef VELMOR_RENDER_FILENAMES_HXX
#define VELMOR_RENDER_FILENAMES_HXX

#include <velmor/Base_FileName.hxx>

#include <string>

namespace velmor::render {

/// The framework's text for the exact bytes of a name.
inline Base_UTF16String FrameworkName(const std::string& name) {
    return Base_FileName::FromPath(std::filesystem::path(name));
}

/// The name for messages: UTF-8, with bytes that are not UTF-8 as \xHH.
inline std::string ShownName(const std::string& name) {
    return Base_FileName::ToDisplayText(FrameworkName(name));
}

/// Framework text for messages, escaped the same way.
inline std::string ShownText(const Base_UTF16String& text) {
    return Base_FileName::ToDisplayText(text);
}

} // namespace velmor::render

#endif
