// Turns the shape structure of an XDE document into framework elements.
#ifndef VELMOR_IMPORT_XDEMODELBUILDER_HXX
#define VELMOR_IMPORT_XDEMODELBUILDER_HXX

#include "ShapeColours.hxx"
#include "XdeStyles.hxx"

#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_SceneGraphElement.hxx>

#include <NCollection_DataMap.hxx>
#include <NCollection_Map.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelMapHasher.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

/// Assemblies become ModelData_Assembly, their components ModelData_Instance
/// (placement and name of the component), simple shapes parts: with a B-rep,
/// or with a poly representation when their faces are triangles only (glTF,
/// OBJ). A shape referred to by several components becomes one shared
/// element. Colours become appearances of the assemblies, instances, parts,
/// bodies and sub-shapes they are given to (see XdeStyles), when colors is
/// true; so do the colours fileColours gives shapes of B-rep parts (a
/// reader that read them itself), over the document's own.
class XdeModelBuilder {
public:
    explicit XdeModelBuilder(const Handle(TDocStd_Document) & doc, bool colors = true,
                             const ShapeColours* fileColours = nullptr);

    /// One root per free shape of the document, in document order; shapes
    /// with nothing to draw are left out.
    std::vector<ModelData_SceneGraphElement> Roots();

    /// True when Roots() met assemblies nested deeper than theMaxNesting
    /// (their deeper levels are left out).
    bool IsTooDeep() const { return myIsTooDeep; }

    /// What was skipped on the way, one line each.
    const std::vector<std::string>& Warnings() const { return myWarnings; }

private:
    ModelData_SceneGraphElement ElementOf(const TDF_Label& label, int depth);
    ModelData_SceneGraphElement MakeAssembly(const TDF_Label& label, int depth);
    /// A free reference label: an instance of the shape it refers to.
    ModelData_SceneGraphElement MakeInstance(const TDF_Label& label, const TDF_Label& referred,
                                             int depth);
    ModelData_SceneGraphElement MakePart(const TDF_Label& label);
    /// Surface colours of the sub-shape labels of a mesh part's shape.
    std::function<std::optional<ModelData_Color>(const TopoDS_Shape&)>
    FaceColors(const TDF_Label& label, const std::string& what);
    /// Appearances of the part's sub-shape labels, onto its bodies and faces.
    void AddSubshapeAppearances(const TDF_Label& label, const ModelData_SceneGraphElement& part,
                                const std::string& what);
    /// appearance with what myFileColours gives shape over it (what names
    /// shape in the warning of a colour that was skipped or clamped).
    ModelData_Appearance WithFileColours(const ModelData_Appearance& appearance,
                                         const TopoDS_Shape& shape, const std::string& what);
    /// What myFileColours gives the bodies and sub-shapes of a B-rep part.
    void AddFileColours(const ModelData_Part& part, const TopoDS_Shape& shape,
                        const std::string& what);

    Handle(XCAFDoc_ShapeTool) myShapeTool;
    std::vector<std::string> myWarnings;
    XdeStyles myStyles;
    const ShapeColours* myFileColours;
    NCollection_DataMap<TDF_Label, ModelData_SceneGraphElement, TDF_LabelMapHasher> myElements;
    /// Assemblies being built: a component referring back to one of them
    /// (a damaged file) is left out instead of recursing forever.
    NCollection_Map<TDF_Label, TDF_LabelMapHasher> myUnderConstruction;
    bool myIsTooDeep = false;
};

} // namespace velmor::internal

#endif
