// Bounded copy and append into a destination of fixed capacity. The copy
// routines leave the destination terminated whenever the capacity is valid;
// an invalid capacity leaves it untouched.
#pragma once

#include <cstddef>
#include <cstdint>

namespace driverapi {

using CopyResult = uint32_t;
constexpr CopyResult kCopyOk = 0;
constexpr CopyResult kCopyInvalidParameter = 0x80070057;
constexpr CopyResult kCopyInsufficientBuffer = 0x8007007A;

constexpr std::size_t kMaxCopyChars = 2147483647; // capacity in characters
constexpr std::size_t kMaxCopyCount = 2147483646; // characters copied at most
constexpr uint64_t kMaxCopyBytes = 4294967295u;   // capacity in bytes

CopyResult CopyChars(char16_t* dest, std::size_t capacityChars, const char16_t* source);
CopyResult CopyBytes(char16_t* dest, uint64_t capacityBytes, const char16_t* source);
CopyResult CopyCharsN(char16_t* dest, std::size_t capacityChars, const char16_t* source,
                      std::size_t count);
CopyResult AppendChars(char16_t* dest, std::size_t capacityChars, const char16_t* source);
CopyResult AppendBytes(char16_t* dest, uint64_t capacityBytes, const char16_t* source);

} // namespace driverapi
