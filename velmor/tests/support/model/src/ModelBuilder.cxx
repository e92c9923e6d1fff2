/*
 * Builds small test models: OCCT box solids wrapped as B-rep representations, triangle-mesh boxes
 * as poly representations, parts, assemblies whose instances are spaced along X, and models with
 * given roots. It also makes PMI cameras, square-frame graphical elements, saved views and tables,
 * and multi-sheet drawings with fixed geometry. The higher helpers compose the lower ones:
 * MakeMixedAssemblyModel goes through MakeBoxPart, MakePolyPart, MakeAssembly and MakeModel.
 */
#include <velmor/testsupport/ModelBuilder.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Vec.hxx>

namespace velmor {
namespace testsupport {

TopoDS_Shape MakeBoxShape(double dx, double dy, double dz) {
    return BRepPrimAPI_MakeBox(dx, dy, dz).Shape();
}

ModelData_BRepRepresentation MakeBoxBRep(double dx, double dy, double dz) {
    return ModelData_BRepRepresentation(MakeBoxShape(dx, dy, dz));
}

namespace {
// Points 0 to 3 are the bottom corners at z = 0, going around from the origin, and points 4 to 7
// are the same corners at z = dz. So bottom triangle {0, 2, 1}, that is (0,0,0), (dx,dy,0),
// (dx,0,0), turns clockwise seen from above and its normal points to -Z.
ModelData_PolyTriangleSet BoxTriangles(double dx, double dy, double dz) {
    std::vector<ModelData_Point> points = {{0, 0, 0},  {dx, 0, 0},  {dx, dy, 0},  {0, dy, 0},
                                           {0, 0, dz}, {dx, 0, dz}, {dx, dy, dz}, {0, dy, dz}};
    // Counter-clockwise seen from outside.
    std::vector<ModelData_PolyTriangleSet::Triangle> triangles = {
        {0, 2, 1}, {0, 3, 2}, // bottom (-Z)
        {4, 5, 6}, {4, 6, 7}, // top (+Z)
        {0, 1, 5}, {0, 5, 4}, // front (-Y)
        {3, 7, 6}, {3, 6, 2}, // back (+Y)
        {0, 4, 7}, {0, 7, 3}, // left (-X)
        {1, 2, 6}, {1, 6, 5}  // right (+X)
    };
    return ModelData_PolyTriangleSet(std::move(points), std::move(triangles));
}
} // namespace

ModelData_PolyRepresentation MakeBoxPoly(double dx, double dy, double dz, const std::string& name) {
    ModelData_PolyRepresentation poly(BoxTriangles(dx, dy, dz));
    poly.SetName(Base_UTF16String(name));
    return poly;
}

// The colour goes on the triangle set before it is wrapped; this overload sets no name.
ModelData_PolyRepresentation MakeBoxPoly(double dx, double dy, double dz,
                                         const ModelData_Color& color) {
    ModelData_PolyTriangleSet set = BoxTriangles(dx, dy, dz);
    set.SetColor(color);
    return ModelData_PolyRepresentation(set);
}

ModelData_Part MakeBoxPart(const std::string& name, double dx, double dy, double dz) {
    return ModelData_Part(MakeBoxBRep(dx, dy, dz), Base_UTF16String(name));
}

// The part is built from its name alone, so it holds no B-rep, and the poly box is filed only
// under mask.
ModelData_Part MakePolyPart(const std::string& name, double dx, double dy, double dz,
                            ModelData_RepresentationMask mask) {
    ModelData_Part part{Base_UTF16String(name)};
    part.SetPolyRepresentation(mask, MakeBoxPoly(dx, dy, dz));
    return part;
}

gp_Trsf Translation(double x, double y, double z) {
    gp_Trsf trsf;
    trsf.SetTranslation(gp_Vec(x, y, z));
    return trsf;
}

ModelData_Assembly MakeAssembly(const std::string& name,
                                const std::vector<ModelData_SceneGraphElement>& elements,
                                double step) {
    ModelData_Assembly assembly{Base_UTF16String(name)};
    // Instance i sits at x = step * i: with step 20, the third element is placed at (40, 0, 0). An
    // element listed twice becomes two instances.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        assembly.AddInstance(elements[i], Translation(step * double(i), 0, 0));
    }
    return assembly;
}

ModelData_Model MakeModel(const std::vector<ModelData_SceneGraphElement>& roots,
                          const std::string& name) {
    ModelData_Model model{Base_UTF16String(name)};
    for (const ModelData_SceneGraphElement& root : roots) {
        model.AddRoot(root);
    }
    return model;
}

ModelData_Model MakeMixedAssemblyModel() {
    const ModelData_Part box = MakeBoxPart("Box");
    const ModelData_Part mesh = MakePolyPart("Mesh");
    // box is listed twice, giving two instances of one part at x 0 and 20, with mesh at x 40.
    return MakeModel({MakeAssembly("Assembly", {box, box, mesh})}, "Mixed");
}

ModelData_PMICamera MakeCamera(const ModelData_Point& location, const ModelData_Point& target,
                               const ModelData_Direction& up) {
    return ModelData_PMICamera(location, target, up);
}

ModelData_PMIGraphicalElement MakeFrameElement(const std::string& name, double x, double y,
                                               double height, double size) {
    ModelData_PMIGraphicalElement element{Base_UTF16String(name)};
    // Five points, with the last equal to the first, close the frame.
    element.AddPolyline({{x, y, height},
                         {x + size, y, height},
                         {x + size, y + size, height},
                         {x, y + size, height},
                         {x, y, height}});
    return element;
}

ModelData_PMISavedView MakeSavedView(const std::string& name, int elements,
                                     const ModelData_PMICamera& camera, int nullElements) {
    ModelData_PMISavedView view{Base_UTF16String(name)};
    // The camera is set even when it is null.
    view.SetCamera(camera);
    for (int i = 0; i < elements; ++i) {
        // Frame i starts at x = 6 * i with the default side 5, so frame 1 spans x 6 to 11 and
        // neighbouring frames leave a gap of 1.
        view.AddGraphicalElement(
            MakeFrameElement(name + "." + std::to_string(i), 6.0 * i, 0.0, 12.0));
    }
    // Null elements come after all the frames.
    for (int i = 0; i < nullElements; ++i) {
        view.AddGraphicalElement(ModelData_PMIGraphicalElement());
    }
    return view;
}

ModelData_PMITable MakePMITable(const std::vector<ModelData_PMISavedView>& views) {
    ModelData_PMITable table(Base_PublicObject::initialized);
    for (const ModelData_PMISavedView& view : views) {
        table.AddSavedView(view);
    }
    return table;
}

ModelData_Drawing MakeDrawing(int sheets) {
    ModelData_Drawing drawing(Base_PublicObject::initialized);
    for (int i = 0; i < sheets; ++i) {
        // The sheet is 297 by 210, A4 in landscape; names count from "Sheet 0".
        ModelData_DrawingSheet sheet(Base_UTF16String("Sheet " + std::to_string(i)), 297.0, 210.0);
        // A closed border inset by 10 from each edge.
        sheet.AddCurve(ModelData_DrawingCurve::MakePolyline(
            {{10, 10}, {287, 10}, {287, 200}, {10, 200}, {10, 10}}));
        for (int k = 0; k <= i; ++k) {
            sheet.AddCurve(
                ModelData_DrawingCurve::MakeLine({20.0, 30.0 + 10 * k}, {120.0, 30.0 + 10 * k}));
        }
        sheet.AddCurve(ModelData_DrawingCurve::MakeCircle({200, 100}, 40));
        drawing.AddSheet(sheet);
    }
    return drawing;
}

} // namespace testsupport
} // namespace velmor
