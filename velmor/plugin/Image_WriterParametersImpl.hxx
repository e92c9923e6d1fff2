// Shared settings object behind Image_WriterParameters handles.
#ifndef VELMOR_IMAGE_WRITERPARAMETERSIMPL_HXX
#define VELMOR_IMAGE_WRITERPARAMETERSIMPL_HXX

#include <Image_Macros.hxx>

#include <velmor/Base_WriterParametersImpl.hxx>
#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_RepresentationSelector.hxx>

#include <cstdint>
#include <memory>

namespace velmor {
namespace internal {

/// Settings of the image writer. Lives on the framework heap (zero-filled
/// before construction) as long as the last handle sharing it. Its type is
/// exported: code holding a Base_WriterParameters asks at run time whether
/// the implementation is this class.
class VELMOR_IMAGE_EXPORT Image_WriterParametersImpl : public Base_WriterParametersImpl {
public:
    /// The display mode value that lets the writer choose.
    static constexpr std::int32_t WriterChoosesDisplayMode = 100;
    /// Initial values of the three reserved settings, which the framework's
    /// layout of image writer settings carries; the plug-in never reads them.
    static constexpr std::int32_t FirstReservedSetting = 0;
    static constexpr std::int32_t SecondReservedSetting = -1;
    static constexpr std::int32_t ThirdReservedSetting = 19;

    /// Opaque black, 1024 x 1024, no PMI, writer-chosen selector and display
    /// mode, perspective projection.
    Image_WriterParametersImpl();
    ~Image_WriterParametersImpl() override;

    ModelData_Color backgroundColor;
    std::uint64_t width;
    std::uint64_t height;
    /// Reserved settings: carried, never read (see FirstReservedSetting).
    std::int32_t reserved1;
    std::int32_t reserved2;
    bool showPMI;
    /// Empty: the writer chooses per transfer.
    std::shared_ptr<ModelData_RepresentationSelector> representationSelector;
    /// A ModelPrs_DisplayMode value, or WriterChoosesDisplayMode.
    std::int32_t displayMode;
    /// A ModelPrs_CameraProjectionType value.
    std::int32_t cameraProjectionType;
    /// Reserved: carried, never read.
    std::int32_t reserved3;
};

} // namespace internal
} // namespace velmor

#endif
