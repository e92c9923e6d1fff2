// The URIs of glTF files: data: URIs (base64 or percent-encoded) and
// relative references to files, percent-decoded.
#ifndef VELMOR_IMPORT_URITEXT_HXX
#define VELMOR_IMPORT_URITEXT_HXX

#include "ReferencedFiles.hxx"

#include <optional>
#include <string>

namespace velmor::internal {

/// True when uri is a data: URI (the scheme in any case).
bool IsDataUri(const std::string& uri);

/// The bytes of a data: URI ("data:[<media type>][;base64],<data>", any
/// media type), or why there are none ("not valid base64 (at character
/// 17)"). The size is known before anything is allocated.
std::optional<std::string> DecodeDataUri(const std::string& uri, Bytes& out);

/// The media type of a data: URI, lower case ("" when it names none).
std::string DataUriMediaType(const std::string& uri);

/// The file path a URI reference names, percent escapes decoded; empty and
/// the reason in problem for a URI with another scheme (http:, file:, ...)
/// or a bad escape.
std::string FilePathOfUri(const std::string& uri, std::string& problem);

/// Bytes of base64 text (RFC 4648 alphabet, '=' padding at the end only),
/// or the reason they cannot be decoded.
std::optional<std::string> DecodeBase64(const char* text, std::size_t size, Bytes& out);

} // namespace velmor::internal

#endif
