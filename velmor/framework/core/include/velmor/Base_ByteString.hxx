// Byte strings on the framework heap (extension lists, log text).
#ifndef VELMOR_BASE_BYTESTRING_HXX
#define VELMOR_BASE_BYTESTRING_HXX

#include <velmor/Base_Allocator.hxx>

#include <string>

namespace velmor {
/// A std::string whose storage comes from the framework heap.
using Base_ByteString = std::basic_string<char, std::char_traits<char>, Base_Allocator<char>>;
} // namespace velmor

#endif
