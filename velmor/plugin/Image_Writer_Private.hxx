// Working side of Image_Writer: render on Transfer, save on WriteFile.
#ifndef VELMOR_IMAGE_WRITER_PRIVATE_HXX
#define VELMOR_IMAGE_WRITER_PRIVATE_HXX

#include <Image_Macros.hxx>
#include <Image_WriterParameters.hxx>

#include <velmor/Base_Writer_Private.hxx>
#include <velmor/ModelData_PixMap.hxx>
#include <velmor/ModelPrs_FrameStatistics.hxx>

#include <cstdint>

namespace velmor {
namespace internal {

/// Owned by its Image_Writer, on the framework heap. Each Transfer opens
/// the analytics event "image_export" and replaces the picture; WriteFile
/// saves the picture and adds its result to that event.
class VELMOR_IMAGE_EXPORT Image_Writer_Private : public Base_Writer_Private {
public:
    Image_Writer_Private();
    ~Image_Writer_Private() override;

    using Base_Writer_Private::Transfer;
    using Base_Writer_Private::WriteFile;

    /// Renders the whole model (the filter is not applied). False when the
    /// viewport gave no picture, or one that shows nothing of the model
    /// (`nothing to draw (...)`); the picture is then null and the reason
    /// logged (`cannot render "<model name>": <reason>`).
    bool Transfer(const ModelData_Model& model,
                  const ModelData_SceneGraphElementFilter& filter) override;
    /// Saves the picture; the extension of path (".png", ".bmp", ".jpg",
    /// ".jpeg") chooses the format. An existing file is replaced only by a
    /// complete picture (see Image_SavePictureFile). False, with the earlier
    /// file untouched, no file left behind and the reason logged (`cannot
    /// write "<path>": <reason>`), when there is no picture or the file
    /// cannot be written.
    bool WriteFile(const Base_UTF16String& path) override;
    /// 10.
    float NumericHint() const override;
    /// The one mask 0x71.
    MaskList RepresentationMasks() const override;

    /// Settings read at each transfer.
    Image_WriterParameters parameters;
    /// Picture of the last transfer (null before the first and after one
    /// that grabbed nothing).
    ModelData_PixMap pixMap;

    /// What pixMap shows: triangles, line segments and points drawn (all
    /// zero while it is null). Inline, so a program that links the plug-in
    /// (the render tool's report) reads it without a further export.
    const ModelPrs_FrameStatistics& LastFrameStatistics() const { return myLastFrame; }
    /// Whether pixMap shows the PMI of a saved view: false with PMI off, and
    /// when the model has no saved view with graphical elements to show (the
    /// picture is then of the model alone, from the default view). Inline
    /// for the same reason.
    bool ShowsSavedView() const { return myShowsSavedView; }

private:
    bool myIsBuilt = false;
    ModelPrs_FrameStatistics myLastFrame;
    bool myShowsSavedView = false;
};

} // namespace internal
} // namespace velmor

#endif
