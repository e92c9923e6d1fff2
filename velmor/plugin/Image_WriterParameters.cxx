/*
 * Accessors of the public settings handle. Each one goes through ImageImpl to the shared settings
 * object, so a value set through one handle is read through every handle that shares it. No value
 * is checked here: a width or height of 0 is stored as given.
 */
#include <Image_WriterParameters.hxx>
#include <Image_WriterParametersImpl.hxx>

#include <velmor/Base_Memory.hxx>

namespace velmor {

// A zero-filled framework-heap block with the settings built in it. The base
// takes the first share; should that fail it deletes the settings.
Image_WriterParameters::Image_WriterParameters()
    : Base_WriterParameters(internal::Base_NewOnFrameworkHeap<internal::Image_WriterParametersImpl,
                                                              internal::Base_HeapFill::Zeros>()) {}

// The static_cast holds because the constructor always hands the base an
// Image_WriterParametersImpl.
internal::Image_WriterParametersImpl* Image_WriterParameters::ImageImpl() const noexcept {
    return static_cast<internal::Image_WriterParametersImpl*>(Impl());
}

std::uint64_t Image_WriterParameters::Width() const {
    return ImageImpl()->width;
}

void Image_WriterParameters::SetWidth(std::uint64_t width) {
    ImageImpl()->width = width;
}

std::uint64_t Image_WriterParameters::Height() const {
    return ImageImpl()->height;
}

void Image_WriterParameters::SetHeight(std::uint64_t height) {
    ImageImpl()->height = height;
}

const ModelData_Color& Image_WriterParameters::BackgroundColor() const {
    return ImageImpl()->backgroundColor;
}

// Copies all four components, index 3 included (alpha, 1 by default), into the shared colour.
void Image_WriterParameters::SetBackgroundColor(const ModelData_Color& color) {
    for (int i = 0; i < 4; ++i) {
        ImageImpl()->backgroundColor.SetValue(i, color.Value(i));
    }
}

bool Image_WriterParameters::ShowPMI() const {
    return ImageImpl()->showPMI;
}

void Image_WriterParameters::SetShowPMI(bool show) {
    ImageImpl()->showPMI = show;
}

} // namespace velmor
