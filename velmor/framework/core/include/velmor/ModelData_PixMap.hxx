// Picture held by the framework (the result of a viewport grab).
#ifndef VELMOR_MODELDATA_PIXMAP_HXX
#define VELMOR_MODELDATA_PIXMAP_HXX

#include <velmor/Base_PublicObject.hxx>
#include <velmor/ModelData_PixelFormat.hxx>

#include <cstddef>
#include <cstdint>

namespace velmor {

/// Shared picture buffer. Layout of PixelData():
/// - rows run from the top of the picture to the bottom;
/// - each row holds Width() pixels of BytesPerPixel() bytes, then zero
///   padding up to RowBytes(), which is the row size rounded up to a
///   multiple of 4 (OpenGL's default pack alignment);
/// - the buffer is Height() * RowBytes() bytes.
/// Default-built maps are null (format undefined, size 0, no data).
class VELMOR_CORE_EXPORT ModelData_PixMap : public Base_PublicObject {
public:
    ModelData_PixMap() noexcept = default;
    /// New zero-filled picture. Throws std::invalid_argument for an
    /// undefined format and std::bad_alloc when the buffer does not fit.
    ModelData_PixMap(ModelData_PixelFormat format, std::uint32_t width, std::uint32_t height);

    ModelData_PixelFormat PixelFormat() const;
    std::uint32_t Width() const;
    std::uint32_t Height() const;
    /// Bytes of one pixel of the format (0 for a null map).
    std::size_t BytesPerPixel() const;
    /// Bytes of one padded row.
    std::size_t RowBytes() const;
    /// Bytes of the whole buffer.
    std::size_t SizeBytes() const;

    /// Pixel bytes (null for a null map).
    const unsigned char* PixelData() const;
    /// Writable pixel bytes, shared by every handle on this map.
    unsigned char* ChangePixelData();
    /// Start of row y counted from the top; null when out of range.
    unsigned char* ChangeRow(std::uint32_t y);
    const unsigned char* Row(std::uint32_t y) const;

    /// Bytes per pixel of a format (0 for an undefined one).
    static std::size_t BytesPerPixel(ModelData_PixelFormat format);
};

} // namespace velmor

#endif
