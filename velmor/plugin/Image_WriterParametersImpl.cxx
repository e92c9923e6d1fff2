/*
 * Builds the default settings: 1024-pixel sides, writer-chosen display mode (100) and perspective
 * projection. The selector is left empty, so each transfer chooses its own.
 */
#include <Image_PictureSize.hxx>
#include <Image_WriterParametersImpl.hxx>

#include <velmor/ModelPrs_CameraProjectionType.hxx>

namespace velmor {
namespace internal {

Image_WriterParametersImpl::Image_WriterParametersImpl()
    : width(Image_DefaultPictureSide), height(Image_DefaultPictureSide),
      reserved1(FirstReservedSetting), reserved2(SecondReservedSetting), showPMI(false),
      displayMode(WriterChoosesDisplayMode), cameraProjectionType(ModelPrs_CPT_Perspective),
      reserved3(ThirdReservedSetting) {
    for (int i = 0; i < 4; ++i) {
        backgroundColor.SetValue(i, 0.0f);
    }
    // Alpha is set after the zeroing loop, giving opaque black (0, 0, 0, 1).
    backgroundColor.SetValue(3, 1.0f);
}

Image_WriterParametersImpl::~Image_WriterParametersImpl() = default;

} // namespace internal
} // namespace velmor
