// The text of OBJ and MTL files: UTF-8 or ASCII as most are, UTF-16 as some
// Windows programs write them.
#ifndef VELMOR_IMPORT_TEXTDECODING_HXX
#define VELMOR_IMPORT_TEXTDECODING_HXX

#include "ReferencedFiles.hxx"

#include <string>

namespace velmor::internal {

/// The encodings told apart.
enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

/// The encoding of bytes: UTF-16 when they start with its byte order mark,
/// or, without one, when the first character's second byte is zero (or its
/// first, big-endian); UTF-8 otherwise.
TextEncoding DetectEncoding(const Bytes& bytes);

/// bytes as UTF-8 text: UTF-16 decoded (unpaired surrogates become U+FFFD),
/// a byte order mark dropped.
std::string DecodeText(const Bytes& bytes);

} // namespace velmor::internal

#endif
