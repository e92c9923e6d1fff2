#include <Image_RenderChoices.hxx>
#include <Image_WriterParametersImpl.hxx>

#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_RepresentationMaskSelector.hxx>
#include <velmor/ModelPrs_DisplayMode.hxx>

namespace velmor {
namespace internal {

namespace {

// Finds out whether any part of the model has a B-rep; stops entering
// elements once one is found.
class BRepChecker : public ModelData_Model::CombinedElementVisitor {
public:
    void operator()(const ModelData_Part& part) override {
        if (!hasBRep) {
            hasBRep = !part.IsNull() && !part.BRepRepresentation().IsNull();
        }
    }
    bool VisitEnter(const ModelData_SceneGraphElement&) override { return !hasBRep; }

    bool hasBRep = false;
};

} // namespace

std::shared_ptr<ModelData_RepresentationSelector>
ChooseRepresentationSelector(const ModelData_Model& model) {
    BRepChecker checker;
    model.Accept(checker);
    const int mask = checker.hasBRep ? ModelData_RM_BRep : ModelData_RM_Any;
    // The class allocates on the framework heap and throws std::bad_alloc;
    // should the count block fail, shared_ptr deletes the selector.
    return std::shared_ptr<ModelData_RepresentationSelector>(
        new ModelData_RepresentationMaskSelector(mask));
}

std::int32_t ChooseDisplayMode(std::int32_t requested,
                               const ModelData_RepresentationSelector& selector) {
    if (requested != Image_WriterParametersImpl::WriterChoosesDisplayMode) {
        return requested;
    }
    // Edges are drawn only over exact geometry.
    const ModelData_RepresentationMaskSelector brepOnly(ModelData_RM_BRep);
    return selector.IsEqual(brepOnly) ? ModelPrs_DM_ShadedWithBoundaries : ModelPrs_DM_Shaded;
}

} // namespace internal
} // namespace velmor
