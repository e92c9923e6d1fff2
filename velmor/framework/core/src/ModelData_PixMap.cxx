/*
 * Holds a pixel buffer handle made of a format, a width and a height, with each row padded to a
 * multiple of four bytes and every byte zero-filled at construction. Accessors on a null handle
 * return zero, an undefined format or nullptr. Row pointers step by RowBytes, so writers must not
 * assume the rows are tightly packed.
 */
#include <velmor/ModelData_PixMap.hxx>

#include <velmor/Base_Allocator.hxx>
#include <velmor/Base_HandledObject.hxx>

#include <limits>
#include <stdexcept>
#include <vector>

namespace velmor {

namespace internal {
class ModelData_PixMapImpl : public Base_HandledObject {
public:
    ModelData_PixelFormat myFormat = ModelData_PF_Undefined;
    std::uint32_t myWidth = 0;
    std::uint32_t myHeight = 0;
    // The row stride, including padding; it is at least myWidth times the bytes per pixel.
    std::size_t myRowBytes = 0;
    // Holds exactly myRowBytes times myHeight bytes.
    std::vector<unsigned char, Base_Allocator<unsigned char>> myData;
};
} // namespace internal

using internal::ModelData_PixMapImpl;

namespace {
// Casts without checking; each caller tests IsNull first.
const ModelData_PixMapImpl* Get(const Base_PublicObject& handle) {
    return static_cast<const ModelData_PixMapImpl*>(handle.Impl());
}
} // namespace

std::size_t ModelData_PixMap::BytesPerPixel(ModelData_PixelFormat format) {
    switch (format) {
    case ModelData_PF_RGB:
        return 3;
    case ModelData_PF_RGBA:
        return 4;
    case ModelData_PF_Alpha:
    case ModelData_PF_Gray:
        return 1;
    default:
        // Undefined and unknown formats give 0, which the constructor rejects.
        return 0;
    }
}

ModelData_PixMap::ModelData_PixMap(ModelData_PixelFormat format, std::uint32_t width,
                                   std::uint32_t height)
    : Base_PublicObject(new ModelData_PixMapImpl()) {
    const std::size_t bpp = BytesPerPixel(format);
    if (bpp == 0) {
        throw std::invalid_argument("ModelData_PixMap: undefined pixel format");
    }
    // Rounds the row up to four bytes. Example: RGB at width 5 is 15 bytes, and (15 + 3) / 4 * 4 =
    // 16.
    const std::size_t rowBytes = (std::size_t(width) * bpp + 3) / 4 * 4;
    // Guards rowBytes * height against size_t overflow. A height of 0 skips the division and
    // yields an empty buffer.
    if (height != 0 && rowBytes > std::numeric_limits<std::size_t>::max() / height) {
        throw std::bad_alloc();
    }
    auto* impl = ImplAs<ModelData_PixMapImpl>();
    impl->myFormat = format;
    impl->myWidth = width;
    impl->myHeight = height;
    impl->myRowBytes = rowBytes;
    impl->myData.assign(rowBytes * height, 0);
}

ModelData_PixelFormat ModelData_PixMap::PixelFormat() const {
    return IsNull() ? ModelData_PF_Undefined : Get(*this)->myFormat;
}

std::uint32_t ModelData_PixMap::Width() const {
    return IsNull() ? 0 : Get(*this)->myWidth;
}

std::uint32_t ModelData_PixMap::Height() const {
    return IsNull() ? 0 : Get(*this)->myHeight;
}

std::size_t ModelData_PixMap::BytesPerPixel() const {
    return BytesPerPixel(PixelFormat());
}

std::size_t ModelData_PixMap::RowBytes() const {
    return IsNull() ? 0 : Get(*this)->myRowBytes;
}

std::size_t ModelData_PixMap::SizeBytes() const {
    return IsNull() ? 0 : Get(*this)->myData.size();
}

const unsigned char* ModelData_PixMap::PixelData() const {
    return IsNull() ? nullptr : Get(*this)->myData.data();
}

unsigned char* ModelData_PixMap::ChangePixelData() {
    // Uses the mutable ImplAs, unlike the const PixelData.
    return IsNull() ? nullptr : ImplAs<ModelData_PixMapImpl>()->myData.data();
}

unsigned char* ModelData_PixMap::ChangeRow(std::uint32_t y) {
    // A row past the end returns null rather than throwing.
    if (IsNull() || y >= Height()) {
        return nullptr;
    }
    // Offsets by the padded stride, not by width times bytes per pixel.
    return ChangePixelData() + std::size_t(y) * RowBytes();
}

const unsigned char* ModelData_PixMap::Row(std::uint32_t y) const {
    if (IsNull() || y >= Height()) {
        return nullptr;
    }
    return PixelData() + std::size_t(y) * RowBytes();
}

} // namespace velmor
