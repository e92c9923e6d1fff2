#include <Image_WriterParametersImpl.hxx>

namespace velmor {
namespace internal {

Image_WriterParametersImpl::Image_WriterParametersImpl()
    : width(1024), height(1024), reserved1(0), reserved2(-1), showPMI(false),
      displayMode(WriterChoosesDisplayMode), cameraProjectionType(0), reserved3(19) {
    for (int i = 0; i < 4; ++i) {
        backgroundColor.SetValue(i, 0.0f);
    }
    backgroundColor.SetValue(3, 1.0f);
}

Image_WriterParametersImpl::~Image_WriterParametersImpl() = default;

} // namespace internal
} // namespace velmor
