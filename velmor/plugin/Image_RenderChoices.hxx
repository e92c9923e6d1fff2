// What the image writer decides before it renders a model.
#ifndef VELMOR_IMAGE_RENDERCHOICES_HXX
#define VELMOR_IMAGE_RENDERCHOICES_HXX

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_RepresentationSelector.hxx>

#include <cstdint>
#include <memory>

namespace velmor {
namespace internal {

/// A new mask selector: the B-rep (0x01) when any part of model has one,
/// otherwise every representation (0x71).
std::shared_ptr<ModelData_RepresentationSelector>
ChooseRepresentationSelector(const ModelData_Model& model);

/// requested unless it is 100; then shaded with edges (2) for a B-rep-only
/// selector and shaded (1) for any other.
std::int32_t ChooseDisplayMode(std::int32_t requested,
                               const ModelData_RepresentationSelector& selector);

} // namespace internal
} // namespace velmor

#endif
