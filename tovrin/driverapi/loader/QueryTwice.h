// The platform's way of handing out data of unknown size, in one place: a
// first call reports the size it needs, a zero-filled block with room for
// that much is allocated, and a second call fills it. The room may add what
// the caller needs behind the data (terminators made of the zero fill, or a
// fixed part the platform insists on); each caller says how much.
#pragma once

#include "PlatformOwners.h"

#include <cstddef>
#include <cstdint>

namespace driverapi {

//   measure()            the size the first call reported; 0 when there is
//                        nothing to read or the call failed (the caller's
//                        own state tells which)
//   roomBytes(needed)    bytes to allocate for that size
//   fill(block, needed)  the second call; true when it succeeded
//
// Null when measure() reports 0 (nothing is allocated), when the allocation
// fails (the last-error value is the allocation's) or when fill() fails (the
// block is released; the last-error value is the platform's).
template <typename T, typename Measure, typename RoomBytes, typename Fill>
LocalBlock<T> QueryTwice(Measure&& measure, RoomBytes&& roomBytes, Fill&& fill) {
    const uint32_t needed = measure();
    if (needed == 0)
        return LocalBlock<T>();
    LocalBlock<T> block = allocateBlock<T>(roomBytes(needed));
    if (block && !fill(block.get(), needed))
        block.reset();
    return block;
}

// Room for `chars` wide characters.
constexpr std::size_t CharBytes(std::size_t chars) {
    return chars * sizeof(char16_t);
}

} // namespace driverapi
