// Everything one transfer renders with, resolved once before the scene is
// built: the writer reads its settings here and nowhere else.
#ifndef VELMOR_IMAGE_RENDERREQUEST_HXX
#define VELMOR_IMAGE_RENDERREQUEST_HXX

#include <Image_PictureSize.hxx>
#include <Image_SavedView.hxx>

#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Direction.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_Point.hxx>
#include <velmor/ModelData_RepresentationSelector.hxx>

#include <cstdint>
#include <memory>
#include <string>

namespace velmor {
namespace internal {

class Image_WriterParametersImpl;

/// Camera handed to the viewport. Location and target both at the origin
/// let the viewport look along its isometric direction and FitAll frame
/// the model.
struct Image_CameraView {
    ModelData_Point location{0.0, 0.0, 0.0};
    ModelData_Point target{0.0, 0.0, 0.0};
    ModelData_Direction up{0.0, 0.0, 1.0};
};

/// What a transfer renders: a value, so nothing read later can disagree
/// with what the scene was built from.
struct Image_RenderRequest {
    /// Why nothing can be rendered with these settings, or "" (then the
    /// rest is resolved).
    std::string problem;
    Image_PictureSize size;
    ModelData_Color background;
    /// A ModelPrs_CameraProjectionType value, handed on unchanged.
    std::int32_t projection = 0;
    /// Which representation of each part is drawn; never empty.
    std::shared_ptr<ModelData_RepresentationSelector> selector;
    /// A ModelPrs_DisplayMode value for the root, handed on unchanged.
    std::int32_t displayMode = 0;
    /// The saved view whose PMI is drawn; empty when PMI is off or no view
    /// qualifies.
    Image_SavedView savedView;
    /// The saved view's camera when it has one, else the default view.
    Image_CameraView camera;
};

/// Resolves settings for model: a problem when the background is no colour
/// (Image_BackgroundColorProblem), else size (the default for a 0 side), background,
/// projection, the representation selector (the settings', else the B-rep
/// when the model has one, else every representation), the display mode
/// (the settings', unless they let the writer choose), and, with PMI on,
/// the saved view with its elements and camera. Exceptions of the framework
/// pass through.
Image_RenderRequest Image_ResolveRenderRequest(const Image_WriterParametersImpl& settings,
                                               const ModelData_Model& model);

} // namespace internal
} // namespace velmor

#endif
