/*
 * Walks the XDE shape tree down from the document's free shapes and turns each label into one
 * framework element, caching it by label so that a shape reached from several components is built
 * once and shared. ElementOf picks the kind: free reference labels go to MakeInstance,
 * non-assemblies to MakePart, and assemblies to MakeAssembly, which calls back into ElementOf for
 * each component with the depth one higher. Depth beyond theMaxNesting sets myIsTooDeep and yields
 * a null element, and so does an assembly met again while it is still being built. Parts then get
 * appearances from XdeStyles, from their sub-shape labels and, for B-rep parts, from the reader's
 * own file colours. Every step adds its warnings to myWarnings, which myStyles also appends to
 * through its reference.
 */
#include "XdeModelBuilder.hxx"

#include "BRepPart.hxx"
#include "MeshPart.hxx"
#include "NestingLimits.hxx"

#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Part.hxx>

#include <NCollection_Map.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_DocumentTool.hxx>

#include <memory>

namespace velmor::internal {

namespace {
// The label's TDataStd_Name, or an empty string when it has none, which Describe then turns into
// "an unnamed ...".
Base_UTF16String NameOf(const TDF_Label& label) {
    Handle(TDataStd_Name) name;
    if (label.FindAttribute(TDataStd_Name::GetID(), name)) {
        return Base_UTF16String(name->Get());
    }
    return Base_UTF16String();
}

/// "part \"Bolt\"", or "an unnamed part": how warnings name an element.
std::string Describe(const char* kind, const Base_UTF16String& name) {
    return name.IsEmpty() ? std::string("an unnamed ") + kind
                          : std::string(kind) + " \"" + name.ToUTF8() + "\"";
}
} // namespace

// myWarnings is declared before myStyles, so the reference handed to XdeStyles already points at a
// constructed vector. myFileColours is set to null when colours are off or the map is empty, so
// later code can skip file colours by checking for null alone.
XdeModelBuilder::XdeModelBuilder(const Handle(TDocStd_Document) & doc, bool colors,
                                 const ShapeColours* fileColours)
    : myShapeTool(XCAFDoc_DocumentTool::ShapeTool(doc->Main())), myStyles(doc, colors, myWarnings),
      myFileColours(colors && fileColours != nullptr && !fileColours->IsEmpty() ? fileColours
                                                                                : nullptr) {}

// Each free shape starts at depth 1. A null element (nothing to draw, too deep, or a cycle) is
// dropped, so the result may be empty.
std::vector<ModelData_SceneGraphElement> XdeModelBuilder::Roots() {
    TDF_LabelSequence freeShapes;
    myShapeTool->GetFreeShapes(freeShapes);
    std::vector<ModelData_SceneGraphElement> roots;
    for (TDF_LabelSequence::Iterator it(freeShapes); it.More(); it.Next()) {
        ModelData_SceneGraphElement element = ElementOf(it.Value(), 1);
        if (!element.IsNull()) {
            roots.push_back(element);
        }
    }
    return roots;
}

ModelData_SceneGraphElement XdeModelBuilder::ElementOf(const TDF_Label& label, int depth) {
    // A hit returns the stored element, which is what makes shared shapes one element. Null
    // results of parts and finished assemblies are stored too, so their warnings appear only once
    // per label.
    if (const ModelData_SceneGraphElement* known = myElements.Seek(label)) {
        return *known;
    }
    // A free shape may place another one, as mesh readers make them.
    if (TDF_Label referred; XCAFDoc_ShapeTool::IsReference(label) &&
                            XCAFDoc_ShapeTool::GetReferredShape(label, referred)) {
        return *myElements.Bound(label, MakeInstance(label, referred, depth));
    }
    if (!XCAFDoc_ShapeTool::IsAssembly(label)) {
        return *myElements.Bound(label, MakePart(label));
    }
    // The builder recurses, and so do the model's traversals later.
    if (depth > theMaxNesting) {
        myIsTooDeep = true;
        return ModelData_SceneGraphElement();
    }
    // Add fails when the label is already on the current build path, meaning a component refers
    // back to an enclosing assembly. The null result is not stored.
    if (!myUnderConstruction.Add(label)) {
        return ModelData_SceneGraphElement();
    }
    const ModelData_SceneGraphElement assembly = MakeAssembly(label, depth);
    // The label is taken off the path before it is stored, so a later path that reaches it gets
    // the cached element.
    myUnderConstruction.Remove(label);
    return *myElements.Bound(label, assembly);
}

ModelData_SceneGraphElement XdeModelBuilder::MakeAssembly(const TDF_Label& label, int depth) {
    ModelData_Assembly assembly(NameOf(label));
    TDF_LabelSequence components;
    // false asks for direct components only; deeper levels come through the recursion in
    // ElementOf.
    XCAFDoc_ShapeTool::GetComponents(label, components, false);
    for (TDF_LabelSequence::Iterator it(components); it.More(); it.Next()) {
        const TDF_Label& component = it.Value();
        TDF_Label referred;
        // A component that refers to no shape has nothing to place and is skipped.
        if (!XCAFDoc_ShapeTool::GetReferredShape(component, referred)) {
            continue;
        }
        const ModelData_SceneGraphElement child = ElementOf(referred, depth + 1);
        if (child.IsNull()) {
            continue;
        }
        const Base_UTF16String name = NameOf(component);
        ModelData_Instance instance = assembly.AddInstance(
            child, XCAFDoc_ShapeTool::GetLocation(component).Transformation(), name);
        // The instance's colour comes from the component label, and the assembly's colour from the
        // assembly label itself.
        instance.SetAppearance(myStyles.Of(component, Describe("instance", name)));
    }
    // An assembly left without drawable children is dropped like an empty part.
    if (assembly.NumberOfInstances() == 0) {
        return ModelData_SceneGraphElement();
    }
    assembly.SetAppearance(myStyles.Of(label, Describe("assembly", assembly.Name())));
    return assembly;
}

ModelData_SceneGraphElement XdeModelBuilder::MakeInstance(const TDF_Label& label,
                                                          const TDF_Label& referred, int depth) {
    // A chain of free references counts one level per link, just like nested assemblies.
    if (depth > theMaxNesting) {
        myIsTooDeep = true;
        return ModelData_SceneGraphElement();
    }
    const ModelData_SceneGraphElement element = ElementOf(referred, depth + 1);
    // A null element, or one that is already an instance, is returned as it stands, so an instance
    // is never wrapped around another instance.
    if (element.IsNull() || element.IsInstance()) {
        return element;
    }
    const Base_UTF16String name = NameOf(label);
    ModelData_Instance instance(element, XCAFDoc_ShapeTool::GetLocation(label).Transformation(),
                                name);
    instance.SetAppearance(myStyles.Of(label, Describe("instance", name)));
    return instance;
}

ModelData_SceneGraphElement XdeModelBuilder::MakePart(const TDF_Label& label) {
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(label);
    if (!HasGeometry(shape)) {
        return ModelData_SceneGraphElement();
    }
    const Base_UTF16String name = NameOf(label);
    const std::string what = Describe("part", name);
    // Faces without surfaces cannot go through the B-rep path; their triangles go into a poly
    // representation, with colours looked up face by face.
    if (IsMeshOnly(shape)) {
        ModelData_Part part = MakeMeshPart(shape, name, FaceColors(label, what));
        // ElementOf stores this null part, so the warning is given once for the label.
        if (part.IsNull()) {
            myWarnings.push_back(what + " has a vertex coordinate that is not a finite number "
                                        "and is skipped");
            return part;
        }
        // A mesh part gets only the label's own style; file colours are not applied to it.
        part.SetAppearance(myStyles.Of(label, what));
        return part;
    }
    ModelData_Part part = MakeBRepPart(shape, name);
    // The order matters: the part's colour first, then the sub-shape labels, then file colours. A
    // body's file colour is merged over what AddSubshapeAppearances gave that body.
    part.SetAppearance(WithFileColours(myStyles.Of(label, what), shape, what));
    AddSubshapeAppearances(label, part, what);
    AddFileColours(part, shape, what);
    return part;
}

std::function<std::optional<ModelData_Color>(const TopoDS_Shape&)>
XdeModelBuilder::FaceColors(const TDF_Label& label, const std::string& what) {
    // The map is held by a shared_ptr so the lambda copied into the std::function keeps it alive
    // after this call returns. Lookups use TopTools_ShapeMapHasher, which matches the same shape
    // in the same place whatever its orientation.
    auto colors = std::make_shared<
        NCollection_DataMap<TopoDS_Shape, ModelData_Color, TopTools_ShapeMapHasher>>();
    TDF_LabelSequence subshapes;
    XCAFDoc_ShapeTool::GetSubShapes(label, subshapes);
    for (TDF_LabelSequence::Iterator it(subshapes); it.More(); it.Next()) {
        // Only surface colours are kept. A face with no sub-shape label, or with no surface
        // colour, yields nullopt, and the part's colour then applies to it.
        const ModelData_Appearance appearance = myStyles.Of(it.Value(), "a face of " + what);
        const TopoDS_Shape face = XCAFDoc_ShapeTool::GetShape(it.Value());
        if (appearance.HasSurfaceColor() && !face.IsNull()) {
            colors->Bind(face, appearance.SurfaceColor());
        }
    }
    return [colors](const TopoDS_Shape& face) -> std::optional<ModelData_Color> {
        const ModelData_Color* color = colors->Seek(face);
        return color ? std::optional<ModelData_Color>(*color) : std::nullopt;
    };
}

void XdeModelBuilder::AddSubshapeAppearances(const TDF_Label& label,
                                             const ModelData_SceneGraphElement& element,
                                             const std::string& what) {
    TDF_LabelSequence subshapes;
    // GetSubShapes returns false when the label has no sub-shapes.
    if (!XCAFDoc_ShapeTool::GetSubShapes(label, subshapes)) {
        return;
    }
    // Cast assumes the element is a part; the only caller, MakePart, passes a B-rep part.
    ModelData_BRepRepresentation brep = ModelData_Part::Cast(element).BRepRepresentation();
    const ModelData_BodyList bodies = brep.Get();
    for (TDF_LabelSequence::Iterator it(subshapes); it.More(); it.Next()) {
        const TopoDS_Shape subshape = XCAFDoc_ShapeTool::GetShape(it.Value());
        if (subshape.IsNull()) {
            continue;
        }
        const ModelData_Appearance appearance = myStyles.Of(it.Value(), "a sub-shape of " + what);
        if (appearance.IsNull()) {
            continue;
        }
        bool isBody = false;
        // A sub-shape that IsSame as one of the bodies' shapes colours that body. Any other
        // sub-shape is set on the representation for that shape. The loop stops at the first
        // match.
        for (std::size_t i = 0; i < bodies.Size() && !isBody; ++i) {
            if (bodies.Element(i).Shape().IsSame(subshape)) {
                ModelData_Body body = bodies.Element(i);
                body.SetAppearance(appearance);
                isBody = true;
            }
        }
        if (!isBody) {
            brep.SetAppearance(subshape, appearance);
        }
    }
}

ModelData_Appearance XdeModelBuilder::WithFileColours(const ModelData_Appearance& appearance,
                                                      const TopoDS_Shape& shape,
                                                      const std::string& what) {
    const ShapeColours::Entry* entry = myFileColours ? myFileColours->Find(shape) : nullptr;
    if (entry == nullptr) {
        return appearance;
    }
    // The problem is reported even when the entry sets no colour.
    if (!entry->problem.empty()) {
        myWarnings.push_back("the colour of " + what + " " + entry->problem);
    }
    if (!entry->surface && !entry->curve) {
        return appearance;
    }
    // Builds a new appearance: the document's colours first, then the file's on top. For example,
    // document surface red and curve blue, with file surface green only, gives surface green and
    // curve blue.
    ModelData_Appearance result(Base_PublicObject::initialized);
    if (appearance.HasSurfaceColor()) {
        result.SetSurfaceColor(appearance.SurfaceColor());
    }
    if (appearance.HasCurveColor()) {
        result.SetCurveColor(appearance.CurveColor());
    }
    if (entry->surface) {
        result.SetSurfaceColor(*entry->surface);
    }
    if (entry->curve) {
        result.SetCurveColor(*entry->curve);
    }
    return result;
}

void XdeModelBuilder::AddFileColours(const ModelData_Part& part, const TopoDS_Shape& shape,
                                     const std::string& what) {
    if (myFileColours == nullptr) {
        return;
    }
    ModelData_BRepRepresentation brep = part.BRepRepresentation();
    const ModelData_BodyList bodies = brep.Get();
    // The part's own shape took its colours already; bodies and sub-shapes
    // are found by hash, so a shape of many coloured faces costs no more
    // than it has faces.
    NCollection_Map<TopoDS_Shape, TopTools_ShapeMapHasher> done;
    // The part's own shape is marked as done first, so a body or sub-shape equal to it is not
    // coloured a second time. Add returns false for a shape already in the map.
    done.Add(shape);
    for (std::size_t i = 0; i < bodies.Size(); ++i) {
        ModelData_Body body = bodies.Element(i);
        if (done.Add(body.Shape())) {
            const ModelData_Appearance appearance =
                WithFileColours(body.Appearance(), body.Shape(), "a body of " + what);
            if (!appearance.IsNull()) {
                body.SetAppearance(appearance);
            }
        }
    }
    TopTools_IndexedMapOfShape subshapes;
    // MapShapes lists every sub-shape of every type once, with indices starting at 1.
    TopExp::MapShapes(shape, subshapes);
    for (int i = 1; i <= subshapes.Extent(); ++i) {
        const TopoDS_Shape& subshape = subshapes(i);
        if (done.Contains(subshape) || myFileColours->Find(subshape) == nullptr) {
            continue;
        }
        // This starts from an empty appearance, not from what AddSubshapeAppearances gave the
        // sub-shape.
        const ModelData_Appearance appearance =
            WithFileColours(ModelData_Appearance(), subshape, "a sub-shape of " + what);
        // A null result means the entry carried only a problem, so no appearance is set.
        if (!appearance.IsNull()) {
            brep.SetAppearance(subshape, appearance);
        }
    }
}

} // namespace velmor::internal
