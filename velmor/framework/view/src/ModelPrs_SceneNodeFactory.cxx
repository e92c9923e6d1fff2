/*
 * Makes scene nodes from model data. Scene graph elements give grouping nodes with their
 * placement. Representations, PMI elements and sheets give nodes whose geometry is built on first
 * use through LazyGeometry. B-rep and poly geometry is looked up in one SharedGeometries, keyed by
 * the representation's impl, so all nodes of one representation share one geometry. The mesher
 * parameters given at construction apply to every B-rep node. A null or unknown input throws
 * invalid_argument.
 */
#include <velmor/ModelPrs_SceneNodeFactory.hxx>
#include <velmor/ModelPrs_SceneNodeFactoryImpl.hxx>

#include "ModelGeometry.hxx"
#include "ModelPrs_SceneNodeImpl.hxx"
#include "SharedGeometries.hxx"

#include <velmor/ModelData_BRepRepresentation.hxx>
#include <velmor/ModelData_DrawingSheet.hxx>
#include <velmor/ModelData_Instance.hxx>
#include <velmor/ModelData_PMIGraphicalElement.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>
#include <velmor/ModelData_Representation.hxx>
#include <velmor/ModelData_SceneGraphElement.hxx>

#include <TopoDS_Shape.hxx>

#include <stdexcept>

namespace velmor {

namespace internal {

namespace {

// The impl goes into a handle before its fields are filled, and the geometry stays null for
// grouping nodes.
ModelPrs_SceneNode NewNode(const ModelData_BaseObject& source,
                           std::shared_ptr<LazyGeometry> geometry = nullptr) {
    auto* impl = new ModelPrs_SceneNodeImpl();
    ModelPrs_SceneNode node(impl);
    impl->source = source;
    impl->geometry = std::move(geometry);
    return node;
}

// The builder does not run here. It runs on the first Get of the node's geometry.
ModelPrs_SceneNode NewNode(const ModelData_BaseObject& source,
                           std::function<NodeGeometry()> build) {
    return NewNode(source, std::make_shared<LazyGeometry>(std::move(build)));
}

void RequireNotNull(const ModelData_BaseObject& object, const char* what) {
    if (object.IsNull()) {
        throw std::invalid_argument(std::string("CreateNode: the ") + what + " is null");
    }
}

} // namespace

ModelPrs_SceneNodeFactoryImpl::ModelPrs_SceneNodeFactoryImpl(
    const ModelPrs_SceneNodeFactoryParameters& parameters)
    : myParameters(parameters), myGeometries(std::make_shared<SharedGeometries>()) {}

ModelPrs_SceneNode
ModelPrs_SceneNodeFactoryImpl::CreateNode(const ModelData_SceneGraphElement& element) const {
    // A null element throws invalid_argument.
    RequireNotNull(element, "scene graph element");
    ModelPrs_SceneNode node = NewNode(element);
    // The element is kept alongside the source for nodes made from scene graph elements.
    NodeImpl(node)->element = element;
    // Only instances carry a placement. For other elements Cast gives null and the node keeps the
    // identity.
    if (const ModelData_Instance instance = ModelData_Instance::Cast(element); !instance.IsNull()) {
        node.SetTransformation(instance.Transformation());
    }
    return node;
}

ModelPrs_SceneNode
ModelPrs_SceneNodeFactoryImpl::CreateNode(const ModelData_Representation& representation) const {
    RequireNotNull(representation, "representation");
    // A representation met on several paths (a part placed many times) gets
    // one geometry for all its nodes.
    if (const auto brep = ModelData_BRepRepresentation::Cast(representation); !brep.IsNull()) {
        // Captured by value, so the mesh is built later with the settings in force when the node
        // was made.
        const ModelAlgo_BRepMesherParameters mesher = myParameters.MesherParameters();
        // Keyed by the representation's impl, so separate handles to the same B-rep find the same
        // geometry.
        return NewNode(representation, myGeometries->Find(brep.Impl(), [brep, mesher] {
            return TessellateBRep(brep, mesher);
        }));
    }
    if (const auto poly = ModelData_PolyRepresentation::Cast(representation); !poly.IsNull()) {
        return NewNode(representation,
                       myGeometries->Find(poly.Impl(), [poly, textures = myGeometries->Textures()] {
                           return PolyGeometry(poly, *textures);
                       }));
    }
    // Only B-rep and poly representations are handled.
    throw std::invalid_argument("CreateNode: unknown kind of representation");
}

ModelPrs_SceneNode
ModelPrs_SceneNodeFactoryImpl::CreateNode(const ModelData_PMIGraphicalElement& element) const {
    RequireNotNull(element, "PMI graphical element");
    // Each call makes its own geometry, so several nodes of one PMI element are not shared.
    return NewNode(element, [element] { return PmiGeometry(element); });
}

ModelPrs_SceneNode
ModelPrs_SceneNodeFactoryImpl::CreateGraph(const ModelData_DrawingSheet& sheet) const {
    if (sheet.IsNull()) {
        throw std::invalid_argument("CreateGraph: the drawing sheet is null");
    }
    // One call gives a two-node graph: the paper node and, under it, a node for the curves, both
    // with the sheet as source.
    ModelPrs_SceneNode paper = NewNode(sheet, [sheet] { return SheetPaperGeometry(sheet); });
    paper.AddChildNode(NewNode(sheet, [sheet] { return SheetCurvesGeometry(sheet); }));
    return paper;
}

} // namespace internal

// Uses default parameters, including the default mesher settings.
ModelPrs_SceneNodeFactory::ModelPrs_SceneNodeFactory()
    : ModelPrs_SceneNodeFactory(ModelPrs_SceneNodeFactoryParameters()) {}

ModelPrs_SceneNodeFactory::ModelPrs_SceneNodeFactory(
    const ModelPrs_SceneNodeFactoryParameters& parameters)
    : Base_PublicObject(new internal::ModelPrs_SceneNodeFactoryImpl(parameters)) {}

ModelPrs_SceneNode
ModelPrs_SceneNodeFactory::CreateNode(const ModelData_SceneGraphElement& element) const {
    return Impl()->CreateNode(element);
}

ModelPrs_SceneNode
ModelPrs_SceneNodeFactory::CreateNode(const ModelData_Representation& representation) const {
    return Impl()->CreateNode(representation);
}

ModelPrs_SceneNode
ModelPrs_SceneNodeFactory::CreateNode(const ModelData_PMIGraphicalElement& element) const {
    return Impl()->CreateNode(element);
}

internal::ModelPrs_SceneNodeFactoryImpl* ModelPrs_SceneNodeFactory::Impl() const noexcept {
    return ImplAs<internal::ModelPrs_SceneNodeFactoryImpl>();
}

} // namespace velmor
