// Objects behind models, parts, assemblies and instances.
#ifndef VELMOR_INTERNAL_MODELDATA_SCENEGRAPHIMPL_HXX
#define VELMOR_INTERNAL_MODELDATA_SCENEGRAPHIMPL_HXX

#include "internal/ModelData_ObjectImpl.hxx"

#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_BRepRepresentation.hxx>
#include <velmor/ModelData_Drawing.hxx>
#include <velmor/ModelData_Instance.hxx>
#include <velmor/ModelData_PMITable.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>
#include <velmor/ModelData_SceneGraphElement.hxx>

#include <gp_Trsf.hxx>

#include <vector>

namespace velmor {
namespace internal {

// Common state of parts, assemblies and instances: a PMI table handle and an appearance.
class ModelData_SceneGraphElementImpl : public ModelData_BaseObjectImpl {
public:
    using ModelData_BaseObjectImpl::ModelData_BaseObjectImpl;

    ModelData_PMITable myPMI;
    ModelData_Appearance myAppearance;
};

class ModelData_PartImpl : public ModelData_SceneGraphElementImpl {
public:
    using ModelData_SceneGraphElementImpl::ModelData_SceneGraphElementImpl;

    /// Every representation in visiting order.
    std::vector<ModelData_Representation> myRepresentations;
    // The part's B-rep representation, held apart from the three poly slots below.
    ModelData_BRepRepresentation myBRep;
    /// Registered under 0x10, 0x20, 0x40.
    ModelData_PolyRepresentation myPolys[3];
};

// An assembly's children are instances, kept in the order they were added.
class ModelData_AssemblyImpl : public ModelData_SceneGraphElementImpl {
public:
    using ModelData_SceneGraphElementImpl::ModelData_SceneGraphElementImpl;

    std::vector<ModelData_Instance> myInstances;
};

class ModelData_InstanceImpl : public ModelData_SceneGraphElementImpl {
public:
    using ModelData_SceneGraphElementImpl::ModelData_SceneGraphElementImpl;

    // Handle of the element this instance places. myTransformation gives its placement under the
    // parent.
    ModelData_SceneGraphElement myReference;
    gp_Trsf myTransformation;
};

class ModelData_ModelImpl : public ModelData_BaseObjectImpl {
public:
    using ModelData_BaseObjectImpl::ModelData_BaseObjectImpl;

    // Top-level elements of the model in order, and its drawing handle.
    std::vector<ModelData_SceneGraphElement> myRoots;
    ModelData_Drawing myDrawing;
};

// A BIM model holds nothing here beyond its name.
class ModelData_BIMModelImpl : public ModelData_BaseObjectImpl {
public:
    using ModelData_BaseObjectImpl::ModelData_BaseObjectImpl;
};

} // namespace internal
} // namespace velmor

#endif
