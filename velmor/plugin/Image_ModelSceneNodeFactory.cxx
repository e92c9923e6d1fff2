// Scene graph of a model: element nodes, representation nodes, PMI nodes.
#include <Image_ModelSceneNodeFactory.hxx>
#include <Image_ModelSceneVisitors.hxx>
#include <Image_SavedView.hxx>

#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Instance.hxx>
#include <velmor/ModelData_PMISavedView.hxx>
#include <velmor/ModelData_RepresentationMaskSelector.hxx>
#include <velmor/ModelData_RepresentationNameSelector.hxx>

#include <cstdint>

namespace velmor {
namespace internal {

// ---------------------------------------------------------------------------
// Masks and selection

const std::vector<ModelData_RepresentationMask>& PolyMasks() {
    // A function-local static, built on the first call and shared afterwards; the order fine,
    // medium, coarse decides which mask PolyMaskOf reports when one poly is registered under
    // several.
    static const std::vector<ModelData_RepresentationMask> theMasks{
        ModelData_RM_FinePoly, ModelData_RM_MediumPoly, ModelData_RM_CoarsePoly};
    return theMasks;
}

// Returns the mask under which part registers this very poly, or 0 when it is under none of the
// three, e.g. a poly registered only as medium gives ModelData_RM_MediumPoly.
int PolyMaskOf(const ModelData_Part& part, const ModelData_PolyRepresentation& poly) {
    for (ModelData_RepresentationMask mask : PolyMasks()) {
        const ModelData_PolyRepresentation registered = part.PolyRepresentation(mask);
        if (!registered.IsNull() && registered.IsSame(poly)) {
            return mask;
        }
    }
    return 0;
}

bool IsAccepted(const ModelData_Representation& representation, int mask,
                const ModelData_RepresentationSelector* selector) {
    // Without a selector nothing is accepted, so no representation nodes are made.
    if (!selector) {
        return false;
    }
    switch (selector->KindCode()) {
    case ModelData_RepresentationSelector::MaskKind:
        if (auto byMask = dynamic_cast<const ModelData_RepresentationMaskSelector*>(selector)) {
            // Accepted when the selector's mask shares a bit with the representation's; a poly
            // that PolyMaskOf gave 0 never matches a mask selector.
            return static_cast<std::int32_t>(byMask->Mask() & mask) > 0;
        }
        return false;
    case ModelData_RepresentationSelector::NameKind:
        if (auto byName = dynamic_cast<const ModelData_RepresentationNameSelector*>(selector)) {
            // A name selector ignores the mask and needs an exact name match.
            return representation.Name() == byName->Name();
        }
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// SceneNodeCreator

SceneNodeCreator::SceneNodeCreator(Image_ModelSceneNodeFactory* theFactory,
                                   const ModelPrs_SceneNode& initial)
    : factory(theFactory) {
    // AttachToParent always adds under the back of this stack, so the initial node is the parent
    // until something is pushed.
    parents.push_back(initial);
}

void SceneNodeCreator::AttachToParent(const ModelPrs_SceneNode& node) {
    // With an empty stack the node is dropped.
    if (!parents.empty()) {
        parents.back().AddChildNode(node);
    }
}

// ---------------------------------------------------------------------------
// CreateNodeElementsVisitor

CreateNodeElementsVisitor::CreateNodeElementsVisitor(Image_ModelSceneNodeFactory* theFactory,
                                                     const ModelPrs_SceneNode& root)
    : SceneNodeCreator(theFactory, root) {}

CreateNodeElementsVisitor::~CreateNodeElementsVisitor() = default;

void CreateNodeElementsVisitor::operator()(const ModelData_Part& part) {
    const ModelPrs_SceneNode partNode =
        factory->nodeFactory.CreateNode(static_cast<const ModelData_SceneGraphElement&>(part));
    AttachToParent(partNode);
    {
        // A fresh visitor for each part, so the count TakesOnlyFirst checks covers only this
        // part's representations.
        CreateNodeRepresentationVisitor representations(factory, partNode, part);
        part.Accept(representations);
    }
    // The part node is pushed and popped around its PMI collection, so the stack is as it was when
    // the part was reached.
    parents.push_back(partNode);
    CollectPMI(part);
    parents.pop_back();
}

bool CreateNodeElementsVisitor::VisitEnter(const ModelData_Instance& instance) {
    return Enter(instance);
}

bool CreateNodeElementsVisitor::VisitEnter(const ModelData_Assembly& assembly) {
    return Enter(assembly);
}

void CreateNodeElementsVisitor::VisitLeave(const ModelData_Instance&) {
    Leave();
}

void CreateNodeElementsVisitor::VisitLeave(const ModelData_Assembly&) {
    Leave();
}

// Instances and assemblies both become a node that stays the current parent until the matching
// VisitLeave pops it; true is returned for every element.
bool CreateNodeElementsVisitor::Enter(const ModelData_SceneGraphElement& element) {
    const ModelPrs_SceneNode node = factory->nodeFactory.CreateNode(element);
    AttachToParent(node);
    parents.push_back(node);
    CollectPMI(element);
    return true;
}

void CreateNodeElementsVisitor::Leave() {
    // The traversal pairs every leave with its enter; an unpaired one that
    // emptied the stack makes CreateGraph answer a null node.
    if (!parents.empty()) {
        parents.pop_back();
    }
}

void CreateNodeElementsVisitor::CollectPMI(const ModelData_SceneGraphElement& element) {
    // Tables are gathered only when the factory shows PMI; CreatePMINodes later chooses one saved
    // view from all of them.
    if (factory->showPMI) {
        Image_AppendPMITable(element, pmiTables);
    }
}

void CreateNodeElementsVisitor::CreatePMINodes() {
    // Runs after the whole model has been visited, so the choice sees the tables of every element.
    const Image_SavedView chosen = Image_ChooseSavedView(pmiTables);
    if (!chosen.HasElements()) {
        return;
    }
    for (const ModelData_PMIGraphicalElement& element : chosen.elements) {
        // When every enter was paired with a leave, only the root is left on the stack, so the PMI
        // nodes become the root's children.
        AttachToParent(factory->nodeFactory.CreateNode(element));
    }
    // The chosen view's camera is stored on the factory and replaced only when it is not the same
    // one already held.
    if (!chosen.camera.IsSame(factory->pmiCamera)) {
        factory->pmiCamera = chosen.camera;
    }
}

// ---------------------------------------------------------------------------
// CreateNodeRepresentationVisitor

CreateNodeRepresentationVisitor::CreateNodeRepresentationVisitor(
    Image_ModelSceneNodeFactory* theFactory, const ModelPrs_SceneNode& partNode,
    const ModelData_Part& thePart)
    : SceneNodeCreator(theFactory, partNode), part(thePart) {}

CreateNodeRepresentationVisitor::~CreateNodeRepresentationVisitor() = default;

// A poly is matched by the mask under which its part registers it.
void CreateNodeRepresentationVisitor::operator()(const ModelData_PolyRepresentation& poly) {
    if (TakesOnlyFirst()) {
        return;
    }
    Visit(poly, PolyMaskOf(part, poly));
}

void CreateNodeRepresentationVisitor::operator()(const ModelData_BRepRepresentation& brep) {
    if (TakesOnlyFirst()) {
        return;
    }
    // A B-rep always matches as ModelData_RM_BRep.
    Visit(brep, ModelData_RM_BRep);
}

// A mask selecting every representation means "the best one there is": only
// the first accepted representation of a part is drawn.
bool CreateNodeRepresentationVisitor::TakesOnlyFirst() const {
    // Until something is drawn for this part, every representation is still a candidate.
    if (nodeCount <= 0) {
        return false;
    }
    const ModelData_RepresentationSelector* selector = factory->representationSelector.get();
    if (!selector || selector->KindCode() != ModelData_RepresentationSelector::MaskKind) {
        return false;
    }
    auto byMask = dynamic_cast<const ModelData_RepresentationMaskSelector*>(selector);
    // Only a mask holding every bit of ModelData_RM_Any stops at the first node; a narrower mask
    // draws each representation it accepts.
    return byMask && (byMask->Mask() & ModelData_RM_Any) == ModelData_RM_Any;
}

void CreateNodeRepresentationVisitor::Visit(const ModelData_Representation& representation,
                                            int mask) {
    if (!IsAccepted(representation, mask, factory->representationSelector.get())) {
        return;
    }
    AttachToParent(factory->nodeFactory.CreateNode(representation));
    // Only drawn nodes count, so a rejected first representation leaves room for the next accepted
    // one.
    ++nodeCount;
}

// ---------------------------------------------------------------------------
// Image_ModelSceneNodeFactory

Image_ModelSceneNodeFactory::Image_ModelSceneNodeFactory() = default;

ModelPrs_SceneNode Image_ModelSceneNodeFactory::CreateGraph(const ModelData_Model& model) {
    // An initialized node, because a default-built one is null and takes no children.
    const ModelPrs_SceneNode root(Base_PublicObject::initialized);
    CreateNodeElementsVisitor visitor(this, root);
    model.Accept(visitor);
    // PMI nodes are added only after the traversal, once every table has been collected.
    visitor.CreatePMINodes();
    // An unpaired leave that emptied the stack gives a null node; otherwise the front is the root
    // built above.
    if (visitor.parents.empty()) {
        return ModelPrs_SceneNode();
    }
    return visitor.parents.front();
}

} // namespace internal
} // namespace velmor
