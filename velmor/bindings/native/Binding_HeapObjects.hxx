// The objects that cross the managed boundary: 16 bytes each, on the
// framework heap (Base_NewOnFrameworkHeap, Base_DeleteOnFrameworkHeap), so
// either side of a library boundary may release them.
#ifndef VELMOR_BINDING_HEAPOBJECTS_HXX
#define VELMOR_BINDING_HEAPOBJECTS_HXX

#include <Image_Writer.hxx>
#include <Image_WriterParameters.hxx>

#include <velmor/Base_Memory.hxx>
#include <velmor/ModelData_Color.hxx>

#include <cstdint>

namespace velmor {
namespace internal {

static_assert(sizeof(Image_WriterParameters) == 16, "parameters cross as 16 bytes");
static_assert(sizeof(Image_Writer) == 16, "writers cross as 16 bytes");
static_assert(sizeof(ModelData_Color) == 16, "colours cross as 16 bytes");

/// Java handles carry the pointer bit for bit.
template <class T> T* Binding_FromHandle(std::int64_t handle) noexcept {
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(handle));
}

inline std::int64_t Binding_ToHandle(const void* object) noexcept {
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(object));
}

} // namespace internal
} // namespace velmor

#endif
