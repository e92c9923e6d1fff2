// Where the annotations and camera of a saved view lie in the model: a
// view's draughting model shares the context of one product's shape, and
// that product may be placed, once or many times, in an assembly.
#ifndef VELMOR_IMPORT_STEPVIEWPLACEMENT_HXX
#define VELMOR_IMPORT_STEPVIEWPLACEMENT_HXX

#include <Interface_InterfaceModel.hxx>
#include <StepRepr_Representation.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <vector>

namespace velmor::internal {

/// At most this many placements of one product are followed; a product
/// placed more often keeps its annotations on the first ones.
constexpr std::size_t theMaxAnnotationPlacements = 1000;

/// One transformation per placement of the product whose shape
/// representation shares the view's context, from the product's own
/// coordinates to the model's; the identity alone when that product is at
/// the top of the model or cannot be found.
std::vector<gp_Trsf> PlacementsOfView(const Handle(StepRepr_Representation) & view,
                                      const Handle(Interface_InterfaceModel) & model,
                                      const Handle(Transfer_TransientProcess) & process,
                                      const Handle(XCAFDoc_ShapeTool) & shapes);

} // namespace velmor::internal

#endif
