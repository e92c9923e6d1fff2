#include <Image_WriterParameters.hxx>
#include <Image_WriterParametersImpl.hxx>

#include <cstring>
#include <new>

namespace velmor {

namespace {

// Zero-filled framework-heap block with the settings built in it; if
// construction throws, the block is freed before the exception leaves.
internal::Image_WriterParametersImpl* NewImpl() {
    void* block = internal::Base_AllocateOrThrow(sizeof(internal::Image_WriterParametersImpl));
    std::memset(block, 0, sizeof(internal::Image_WriterParametersImpl));
    try {
        return ::new (block) internal::Image_WriterParametersImpl();
    } catch (...) {
        velmor_free(block);
        throw;
    }
}

} // namespace

// The base takes the first share; should that fail it deletes the settings.
Image_WriterParameters::Image_WriterParameters() : Base_WriterParameters(NewImpl()) {}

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
