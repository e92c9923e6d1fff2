#include "Importers.hxx"
#include "QuietMessenger.hxx"

#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>

#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

namespace velmor::internal {

namespace {
/// The mesh as a triangle set; no normals, so facets are shaded flat.
ModelData_PolyTriangleSet TriangleSetOf(const Poly_Triangulation& mesh) {
    std::vector<ModelData_Point> points;
    points.reserve(static_cast<std::size_t>(mesh.NbNodes()));
    for (int i = 1; i <= mesh.NbNodes(); ++i) {
        const gp_Pnt p = mesh.Node(i);
        points.emplace_back(p.X(), p.Y(), p.Z());
    }
    std::vector<ModelData_PolyTriangleSet::Triangle> triangles;
    triangles.reserve(static_cast<std::size_t>(mesh.NbTriangles()));
    for (int t = 1; t <= mesh.NbTriangles(); ++t) {
        int a = 0, b = 0, c = 0;
        mesh.Triangle(t).Get(a, b, c);
        triangles.push_back({static_cast<std::uint32_t>(a - 1), static_cast<std::uint32_t>(b - 1),
                             static_cast<std::uint32_t>(c - 1)});
    }
    return ModelData_PolyTriangleSet(std::move(points), std::move(triangles));
}
} // namespace

ImportResult ImportStl(const ImportFile& file) {
    ImportResult result;
    Handle(Poly_Triangulation) mesh;
    QuietMessenger quiet;
    try {
        // A fault jumps back here and skips the destructors of what the block
        // made after this point: RAII that must run lives outside the block.
        OCC_CATCH_SIGNALS
        mesh = RWStl::ReadFile(file.occtName.Get().c_str());
    } catch (const Standard_Failure&) {
        mesh.Nullify();
    }
    // OCCT's reader gives no mesh for broken files and for files without
    // facets alike, so one text covers both.
    if (mesh.IsNull() || mesh->NbTriangles() == 0) {
        result.error = "no triangles could be read from the STL file";
        return result;
    }
    ModelData_Part part{file.stemName};
    part.SetPolyRepresentation(ModelData_RM_FinePoly,
                               ModelData_PolyRepresentation(TriangleSetOf(*mesh)));
    result.roots.push_back(part);
    return result;
}

} // namespace velmor::internal
