// Scene graph of a model: element nodes, representation nodes, PMI nodes.
#include <Image_ModelSceneNodeFactory.hxx>
#include <Image_ModelSceneVisitors.hxx>
#include <Image_ScrambledText.hxx>

#include <velmor/Base_Logger.hxx>
#include <velmor/Base_LoggerLocationInfo.hxx>
#include <velmor/Base_LoggerMessageBuffer.hxx>
#include <velmor/Base_LoggerMessageConverter.hxx>
#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Instance.hxx>
#include <velmor/ModelData_PMISavedView.hxx>
#include <velmor/ModelData_RepresentationMaskSelector.hxx>
#include <velmor/ModelData_RepresentationNameSelector.hxx>

#include <cstdint>

namespace velmor {
namespace internal {

namespace {

// The warning's location names the build's source file; the library keeps
// that text only in scrambled form.
constexpr Image_ScrambledText theSourceFileName(
    "D:/ci/build-agent-07/workspace/velmor-image-release-x64/plugins/VelmorImage/source/Image/"
    "Image_ModelSceneNodeFactory.cxx");
static_assert(theSourceFileName.Size() == 120, "the location record's file name is 120 bytes");

constexpr const char* theCreatePMINodesFunction =
    "void __cdecl velmor::internal::CreateNodeElementsVisitor::CreatePMINodes(void)";
constexpr int theCreatePMINodesLine = 271;

constexpr const char* theTooManyTablesMessage =
    "Export to image: number of PMI tables is greater than 1. PMI not exported";

void WarnTooManyPMITables() {
    Base_Logger& logger = Base_Logger::GlobalInstance();
    if (!logger.CanAccept(Base_Logger::Fatal)) {
        return;
    }
    Base_LoggerMessageBuffer buffer;
    buffer << theTooManyTablesMessage;
    const Base_UTF16String text = Base_LoggerMessageConverter()(buffer.str());
    const auto fileName = theSourceFileName.Restore();
    logger.ForcedLog(
        Base_Logger::Fatal, text,
        Base_LoggerLocationInfo(fileName.data(), theCreatePMINodesFunction, theCreatePMINodesLine));
}

} // namespace

// ---------------------------------------------------------------------------
// Masks and selection

const std::vector<ModelData_RepresentationMask>& PolyMasks() {
    static const std::vector<ModelData_RepresentationMask> theMasks{
        ModelData_RM_FinePoly, ModelData_RM_MediumPoly, ModelData_RM_CoarsePoly};
    return theMasks;
}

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
    if (!selector) {
        return false;
    }
    switch (selector->KindCode()) {
    case ModelData_RepresentationSelector::MaskKind:
        if (auto byMask = dynamic_cast<const ModelData_RepresentationMaskSelector*>(selector)) {
            return static_cast<std::int32_t>(byMask->Mask() & mask) > 0;
        }
        return false;
    case ModelData_RepresentationSelector::NameKind:
        if (auto byName = dynamic_cast<const ModelData_RepresentationNameSelector*>(selector)) {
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
    parents.push_back(initial);
}

void SceneNodeCreator::AttachToParent(const ModelPrs_SceneNode& node) {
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
        CreateNodeRepresentationVisitor representations(factory, partNode, part);
        part.Accept(representations);
    }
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
    if (!factory->showPMI || element.IsNull()) {
        return;
    }
    const ModelData_PMITable table = element.PMI();
    if (!table.IsNull()) {
        pmiTables.push_back(table);
    }
}

void CreateNodeElementsVisitor::CreatePMINodes() {
    if (pmiTables.empty()) {
        return;
    }
    if (pmiTables.size() > 1) {
        WarnTooManyPMITables();
        return;
    }
    ModelData_PMITable::SavedViewIterator views(pmiTables.front());
    while (views.HasNext()) {
        const ModelData_PMISavedView view = views.Next();
        if (view.IsNull() || view.NumberOfGraphicalElements() == 0) {
            continue;
        }
        ModelData_PMISavedView::GraphicalElementIterator elements(view);
        while (elements.HasNext()) {
            const ModelData_PMIGraphicalElement element = elements.Next();
            if (element.IsNull()) {
                continue;
            }
            AttachToParent(factory->nodeFactory.CreateNode(element));
            const ModelData_PMICamera camera = view.Camera();
            if (!camera.IsSame(factory->pmiCamera)) {
                factory->pmiCamera = camera;
            }
        }
        // Only the first view with elements counts, whatever it produced.
        return;
    }
}

// ---------------------------------------------------------------------------
// CreateNodeRepresentationVisitor

CreateNodeRepresentationVisitor::CreateNodeRepresentationVisitor(
    Image_ModelSceneNodeFactory* theFactory, const ModelPrs_SceneNode& partNode,
    const ModelData_Part& thePart)
    : SceneNodeCreator(theFactory, partNode), part(thePart) {}

CreateNodeRepresentationVisitor::~CreateNodeRepresentationVisitor() = default;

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
    Visit(brep, ModelData_RM_BRep);
}

// A mask selecting every representation means "the best one there is": only
// the first accepted representation of a part is drawn.
bool CreateNodeRepresentationVisitor::TakesOnlyFirst() const {
    if (nodeCount <= 0) {
        return false;
    }
    const ModelData_RepresentationSelector* selector = factory->representationSelector.get();
    if (!selector || selector->KindCode() != ModelData_RepresentationSelector::MaskKind) {
        return false;
    }
    auto byMask = dynamic_cast<const ModelData_RepresentationMaskSelector*>(selector);
    return byMask && (byMask->Mask() & ModelData_RM_Any) == ModelData_RM_Any;
}

void CreateNodeRepresentationVisitor::Visit(const ModelData_Representation& representation,
                                            int mask) {
    if (!IsAccepted(representation, mask, factory->representationSelector.get())) {
        return;
    }
    AttachToParent(factory->nodeFactory.CreateNode(representation));
    ++nodeCount;
}

// ---------------------------------------------------------------------------
// Image_ModelSceneNodeFactory

Image_ModelSceneNodeFactory::Image_ModelSceneNodeFactory() = default;

ModelPrs_SceneNode Image_ModelSceneNodeFactory::CreateGraph(const ModelData_Model& model) {
    const ModelPrs_SceneNode root(Base_PublicObject::initialized);
    CreateNodeElementsVisitor visitor(this, root);
    model.Accept(visitor);
    visitor.CreatePMINodes();
    if (visitor.parents.empty()) {
        return ModelPrs_SceneNode();
    }
    return visitor.parents.front();
}

} // namespace internal
} // namespace velmor
