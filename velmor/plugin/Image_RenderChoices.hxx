// What the image writer decides before it renders a model.
#ifndef VELMOR_IMAGE_RENDERCHOICES_HXX
#define VELMOR_IMAGE_RENDERCHOICES_HXX

#include <velmor/ModelData_Direction.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_Point.hxx>
#include <velmor/ModelData_RepresentationSelector.hxx>

#include <cstdint>
#include <memory>

namespace velmor {
namespace internal {

class Image_ModelSceneNodeFactory;

/// Camera handed to the viewport. Location and target both at the origin
/// let the viewport look along its isometric direction and FitAll frame
/// the model.
struct Image_CameraView {
    ModelData_Point location{0.0, 0.0, 0.0};
    ModelData_Point target{0.0, 0.0, 0.0};
    ModelData_Direction up{0.0, 0.0, 1.0};
};

/// A new mask selector: the B-rep (0x01) when any part of model has one,
/// otherwise every representation (0x71).
std::shared_ptr<ModelData_RepresentationSelector>
ChooseRepresentationSelector(const ModelData_Model& model);

/// requested unless it is 100; then shaded with edges (2) for a B-rep-only
/// selector and shaded (1) for any other.
std::int32_t ChooseDisplayMode(std::int32_t requested,
                               const ModelData_RepresentationSelector& selector);

/// The PMI saved view's camera when factory had PMI on and found one,
/// otherwise the default view.
Image_CameraView ChooseCameraView(const Image_ModelSceneNodeFactory& factory);

} // namespace internal
} // namespace velmor

#endif
