/*
 * Turns OCCT faces that carry only triangulations into a poly representation. IsMeshOnly tells
 * whether a shape has faces and none of them has a surface. MakeMeshPart walks the faces, asks the
 * caller's faceColor for each, and merges the triangles of faces with equal colours into one
 * ColorGroup through AddFace. Each non-empty group becomes one triangle set, coloured when its
 * colour is set, under the fine poly mode of a new part. A non-finite point anywhere makes the
 * whole result a null part.
 */
#include "MeshPart.hxx"

#include <velmor/ModelData_PolyRepresentation.hxx>

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmor::internal {

namespace {
/// Triangles of one colour gathered from several faces.
struct ColorGroup {
    // No colour (nullopt) forms a group of its own; groups are matched with ==, so faces with
    // equal colours share one group.
    std::optional<ModelData_Color> color;
    std::vector<ModelData_Point> points;
    std::vector<ModelData_Direction> normals;
    std::vector<ModelData_PolyTriangleSet::Triangle> triangles;
    /// False once a face without normals joined: then none are kept.
    bool allNormals = true;
};

/// False when a point of the face is not finite.
bool AddFace(const TopoDS_Face& face, ColorGroup& group) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
    if (mesh.IsNull() || mesh->NbTriangles() == 0) {
        return true;
    }
    const gp_Trsf placement = location.Transformation();
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    // Face-local node numbers are offset by the points already in the group. For example, after a
    // face with 4 nodes, node 1 of the next face becomes index 4.
    const auto base = static_cast<std::uint32_t>(group.points.size());
    // Once false, this stays false; normals added earlier remain in the vector until MakeMeshPart
    // drops them.
    group.allNormals = group.allNormals && mesh->HasNormals();
    for (int i = 1; i <= mesh->NbNodes(); ++i) {
        // Nodes are stored with the face's location applied.
        const gp_Pnt p = mesh->Node(i).Transformed(placement);
        if (!std::isfinite(p.X()) || !std::isfinite(p.Y()) || !std::isfinite(p.Z())) {
            // Returns midway, leaving the group partly filled; the caller then discards the whole
            // part.
            return false;
        }
        group.points.emplace_back(p.X(), p.Y(), p.Z());
        if (group.allNormals) {
            gp_Dir n = mesh->Normal(i).Transformed(placement);
            // A reversed face points the other way, so its normals flip, and below each triangle's
            // winding flips by swapping two corners.
            if (reversed) {
                n.Reverse();
            }
            group.normals.emplace_back(n.X(), n.Y(), n.Z());
        }
    }
    for (int t = 1; t <= mesh->NbTriangles(); ++t) {
        int a = 0, b = 0, c = 0;
        mesh->Triangle(t).Get(a, b, c);
        if (reversed) {
            std::swap(b, c);
        }
        // Poly_Triangulation numbers nodes from 1, while the set's indices start at 0.
        group.triangles.push_back({base + std::uint32_t(a - 1), base + std::uint32_t(b - 1),
                                   base + std::uint32_t(c - 1)});
    }
    return true;
}
} // namespace

bool IsMeshOnly(const TopoDS_Shape& shape) {
    bool hasFaces = false;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
        // A face with a surface is real B-rep, so the shape is not mesh-only. A shape with no
        // faces at all is not mesh-only either.
        if (!BRep_Tool::Surface(TopoDS::Face(face.Current())).IsNull()) {
            return false;
        }
        hasFaces = true;
    }
    return hasFaces;
}

ModelData_Part MakeMeshPart(
    const TopoDS_Shape& shape, const Base_UTF16String& name,
    const std::function<std::optional<ModelData_Color>(const TopoDS_Shape& face)>& faceColor) {
    std::vector<ColorGroup> groups;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const std::optional<ModelData_Color> color = faceColor(it.Current());
        // The search is linear in the number of groups, once per face.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const ColorGroup& g) { return g.color == color; });
        if (group == groups.end()) {
            // emplace_back may reallocate and invalidate group, which is why group is reset right
            // after.
            groups.emplace_back().color = color;
            group = groups.end() - 1;
        }
        if (!AddFace(TopoDS::Face(it.Current()), *group)) {
            return ModelData_Part();
        }
    }
    ModelData_PolyRepresentation poly(Base_PublicObject::initialized);
    for (ColorGroup& group : groups) {
        // Groups whose faces had no triangulation yield no set.
        if (group.triangles.empty()) {
            continue;
        }
        if (!group.allNormals) {
            // Normals are kept only when every face of the group had them; otherwise their count
            // would not match the points.
            group.normals.clear();
        }
        ModelData_PolyTriangleSet set(std::move(group.points), std::move(group.triangles),
                                      std::move(group.normals));
        if (group.color) {
            set.SetColor(*group.color);
        }
        poly.AddTriangleSet(set);
    }
    ModelData_Part part(name);
    part.SetPolyRepresentation(ModelData_RM_FinePoly, poly);
    return part;
}

} // namespace velmor::internal
