// Settings of the image writer.
#ifndef VELMOR_IMAGE_WRITERPARAMETERS_HXX
#define VELMOR_IMAGE_WRITERPARAMETERS_HXX

#include <Image_Macros.hxx>

#include <velmor/Base_WriterParameters.hxx>
#include <velmor/ModelData_Color.hxx>

#include <cstdint>

namespace velmor {

namespace internal {
class Image_WriterParametersImpl;
}

/// Picture width and height in pixels, background colour and PMI switch.
/// A shared handle: copies and assigned handles share one settings object,
/// so a value set through one is read through all.
///
/// A width or height of 0 renders 1024 x 1024 pixels; the writer uses the
/// low 32 bits of larger values (Image_RenderedPictureSize tells the size).
class VELMOR_IMAGE_EXPORT Image_WriterParameters : public Base_WriterParameters {
public:
    /// New settings: 1024 x 1024, opaque black (0, 0, 0, 1), PMI off.
    Image_WriterParameters();

    std::uint64_t Width() const;
    void SetWidth(std::uint64_t width);
    std::uint64_t Height() const;
    void SetHeight(std::uint64_t height);
    const ModelData_Color& BackgroundColor() const;
    void SetBackgroundColor(const ModelData_Color& color);
    /// Whether PMI graphics are drawn and the PMI saved view's camera used.
    bool ShowPMI() const;
    void SetShowPMI(bool show);

    /// The shared settings object.
    internal::Image_WriterParametersImpl* ImageImpl() const noexcept;
};

static_assert(sizeof(Image_WriterParameters) == 16, "one shared reference, no vtable");

} // namespace velmor

#endif
