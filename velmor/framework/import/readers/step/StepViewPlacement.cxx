#include "StepViewPlacement.hxx"

#include <StepRepr_RepresentationContext.hxx>
#include <StepShape_ShapeRepresentation.hxx>
#include <TDF_LabelSequence.hxx>
#include <TransferBRep.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace velmor::internal {

namespace {
/// The XDE label of the product whose shape representation shares the
/// view's context; null when there is none OCCT made a shape of.
TDF_Label ProductOfView(const StepRepr_Representation& view, const Interface_InterfaceModel& model,
                        const Handle(Transfer_TransientProcess) & process,
                        const XCAFDoc_ShapeTool& shapes) {
    const Handle(StepRepr_RepresentationContext) context = view.ContextOfItems();
    if (context.IsNull()) {
        return TDF_Label();
    }
    const Handle(Standard_Type)& shapeType = STANDARD_TYPE(StepShape_ShapeRepresentation);
    for (int i = 1; i <= model.NbEntities(); ++i) {
        const Handle(Standard_Transient)& entity = model.Value(i);
        if (!entity->IsKind(shapeType) ||
            static_cast<const StepRepr_Representation&>(*entity).ContextOfItems() != context) {
            continue;
        }
        const TopoDS_Shape shape = TransferBRep::ShapeResult(process, entity);
        TDF_Label label;
        if (!shape.IsNull() && shapes.Search(shape, label, false, false, false)) {
            return label;
        }
    }
    return TDF_Label();
}

/// Placements of label in the model: the composed locations of every path
/// from the top down to it (at most theMaxAnnotationPlacements).
void CollectPlacements(const TDF_Label& label, const gp_Trsf& below, int depth,
                       std::vector<gp_Trsf>& placements) {
    TDF_LabelSequence users;
    // Deeper than any model the builder accepts: a damaged file's loop.
    if (depth > 500 || XCAFDoc_ShapeTool::GetUsers(label, users) == 0) {
        placements.push_back(below);
        return;
    }
    for (TDF_LabelSequence::Iterator user(users);
         user.More() && placements.size() < theMaxAnnotationPlacements; user.Next()) {
        const gp_Trsf here = XCAFDoc_ShapeTool::GetLocation(user.Value()).Transformation();
        CollectPlacements(user.Value().Father(), here * below, depth + 1, placements);
    }
}
} // namespace

std::vector<gp_Trsf> PlacementsOfView(const Handle(StepRepr_Representation) & view,
                                      const Handle(Interface_InterfaceModel) & model,
                                      const Handle(Transfer_TransientProcess) & process,
                                      const Handle(XCAFDoc_ShapeTool) & shapes) {
    if (view.IsNull() || model.IsNull() || process.IsNull() || shapes.IsNull()) {
        return {gp_Trsf()};
    }
    const TDF_Label product = ProductOfView(*view, *model, process, *shapes);
    if (product.IsNull()) {
        return {gp_Trsf()};
    }
    std::vector<gp_Trsf> placements;
    CollectPlacements(product, gp_Trsf(), 0, placements);
    return placements.empty() ? std::vector<gp_Trsf>{gp_Trsf()} : placements;
}

} // namespace velmor::internal
