// Visitors that turn a model's elements and representations into scene nodes.
#ifndef VELMOR_IMAGE_MODELSCENEVISITORS_HXX
#define VELMOR_IMAGE_MODELSCENEVISITORS_HXX

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_PMITable.hxx>
#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_RepresentationSelector.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>

#include <list>
#include <vector>

namespace velmor {
namespace internal {

class Image_ModelSceneNodeFactory;

/// The poly masks 0x10, 0x20, 0x40 in the order they are tried; built once
/// on first use and read-only afterwards.
const std::vector<ModelData_RepresentationMask>& PolyMasks();

/// Mask under which part registers poly (identity of the underlying
/// object), or 0 when it is registered under none.
int PolyMaskOf(const ModelData_Part& part, const ModelData_PolyRepresentation& poly);

/// Whether selector takes representation, whose mask is mask: a mask
/// selector when the common bits are positive, a name selector on equal
/// names; any other selector (or none) takes nothing.
bool IsAccepted(const ModelData_Representation& representation, int mask,
                const ModelData_RepresentationSelector* selector);

/// Stack of open parent nodes shared by both visitors; the back of the list
/// is the top.
class SceneNodeCreator {
public:
    SceneNodeCreator(Image_ModelSceneNodeFactory* factory, const ModelPrs_SceneNode& initial);

    /// Adds node as a child of the top of the stack (unattached when empty).
    void AttachToParent(const ModelPrs_SceneNode& node);

    Image_ModelSceneNodeFactory* factory;
    std::list<ModelPrs_SceneNode> parents;
};

/// Makes element nodes and collects PMI tables during a model traversal.
class CreateNodeElementsVisitor : public ModelData_Model::ElementVisitor, public SceneNodeCreator {
public:
    CreateNodeElementsVisitor(Image_ModelSceneNodeFactory* factory, const ModelPrs_SceneNode& root);
    ~CreateNodeElementsVisitor() override;

    void operator()(const ModelData_Part& part) override;
    bool VisitEnter(const ModelData_Instance& instance) override;
    bool VisitEnter(const ModelData_Assembly& assembly) override;
    void VisitLeave(const ModelData_Instance& instance) override;
    void VisitLeave(const ModelData_Assembly& assembly) override;

    /// Appends element's PMI table when PMI is on and it has one.
    void CollectPMI(const ModelData_SceneGraphElement& element);
    /// Turns the one collected table's first non-empty saved view into
    /// nodes below the root; warns and does nothing when there are several.
    void CreatePMINodes();

    std::list<ModelData_PMITable> pmiTables;

private:
    bool Enter(const ModelData_SceneGraphElement& element);
    void Leave();
};

/// Makes the nodes of one part's accepted representations.
class CreateNodeRepresentationVisitor : public ModelData_Part::RepresentationVisitor,
                                        public SceneNodeCreator {
public:
    CreateNodeRepresentationVisitor(Image_ModelSceneNodeFactory* factory,
                                    const ModelPrs_SceneNode& partNode, const ModelData_Part& part);
    ~CreateNodeRepresentationVisitor() override;

    void operator()(const ModelData_PolyRepresentation& representation) override;
    void operator()(const ModelData_BRepRepresentation& representation) override;

    ModelData_Part part;
    int nodeCount = 0;

private:
    void Visit(const ModelData_Representation& representation, int mask);
    bool TakesOnlyFirst() const;
};

} // namespace internal
} // namespace velmor

#endif
