/*
 * Turns a B-rep shape into triangle and polyline sets for drawing. Tessellate meshes the shape in
 * place with BRepMesh and groups faces by the surface colour they resolve to. When the
 * representation carries appearances, SubshapeColors and ResolveColors do the grouping; otherwise
 * all faces form one uncoloured group. Each face's triangulation is then copied into that group's
 * TriangleSet. Each edge is then visited once: face boundaries go into one dark set read from the
 * face triangulations, and free edges go into one set per curve colour. TessellateBRep is the only
 * entry point that reads appearances.
 */
#include "ModelGeometry.hxx"

#include "AppearanceColors.hxx"

#include <velmor/ModelAlgo_BRepMesherParameters.hxx>
#include <velmor/ModelData_BRepRepresentation.hxx>

#include <BRepAdaptor_Curve.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <NCollection_DataMap.hxx>
#include <Poly_Polygon3D.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace velmor::internal {

namespace {

/// The own colours of bodies and sub-shapes of a B-rep representation.
class SubshapeColors : public ModelData_BRepRepresentation::AppearanceVisitor {
public:
    // Body appearances are added before the sub-shape ones that Accept reports. Both go through
    // Override, so a shape listed twice keeps the later colours field by field.
    explicit SubshapeColors(const ModelData_BRepRepresentation& brep) {
        const ModelData_BodyList bodies = brep.Get();
        for (std::size_t i = 0; i < bodies.Size(); ++i) {
            Add(bodies.Element(i).Shape(), bodies.Element(i).Appearance());
        }
        brep.Accept(*this);
    }

    void operator()(const TopoDS_Shape& subshape, const ModelData_Appearance& appearance) override {
        Add(subshape, appearance);
    }

    bool IsEmpty() const { return myColors.IsEmpty(); }

    /// The shape's own colours (unset where it has none).
    InheritedColors Of(const TopoDS_Shape& shape) const {
        const InheritedColors* own = myColors.Seek(shape);
        return own ? *own : InheritedColors{};
    }

private:
    void Add(const TopoDS_Shape& shape, const ModelData_Appearance& appearance) {
        // Null shapes or appearances create no entry, so they cannot make IsEmpty false.
        if (shape.IsNull() || appearance.IsNull()) {
            return;
        }
        // A shape met for the first time starts unset, so Override fills only the fields this
        // appearance gives.
        if (!myColors.IsBound(shape)) {
            myColors.Bind(shape, InheritedColors{});
        }
        Override(myColors.ChangeFind(shape), appearance);
    }

    NCollection_DataMap<TopoDS_Shape, InheritedColors, TopTools_ShapeMapHasher> myColors;
};

/// Faces grouped by the colour they resolve to (unset: inherited).
struct ColoredFaces {
    std::vector<std::pair<std::optional<RgbaColor>, std::vector<TopoDS_Face>>> groups;
    /// Curve colours of edges met outside faces (free edges).
    NCollection_DataMap<TopoDS_Shape, RgbaColor, TopTools_ShapeMapHasher> edgeColors;

    // A linear search by colour keeps groups in first-seen order; nullopt is a group of its own,
    // meaning the inherited colour.
    void AddFace(const TopoDS_Face& face, const std::optional<RgbaColor>& color) {
        for (auto& [groupColor, faces] : groups) {
            if (groupColor == color) {
                faces.push_back(face);
                return;
            }
        }
        groups.push_back({color, {face}});
    }
};

/// Walks the shape from the top, each sub-shape taking the nearest colour
/// given on the way down (its own first).
ColoredFaces ResolveColors(const TopoDS_Shape& shape, const SubshapeColors& colors) {
    ColoredFaces result;
    // Depth-first with an explicit stack. Each entry carries its parent's colours by value, so
    // siblings never see each other's own colours.
    std::vector<std::pair<TopoDS_Shape, InheritedColors>> pending{{shape, InheritedColors{}}};
    while (!pending.empty()) {
        auto [current, inherited] = std::move(pending.back());
        pending.pop_back();
        // The shape's own colours override what came down, so the nearest given colour wins.
        Override(inherited, colors.Of(current));
        if (current.ShapeType() == TopAbs_FACE) {
            result.AddFace(TopoDS::Face(current), inherited.surface);
            continue;
        }
        if (current.ShapeType() == TopAbs_EDGE) {
            // Faces stop the descent, so only edges outside faces reach here. An edge reached more
            // than once keeps the first colour found.
            if (inherited.curve && !result.edgeColors.IsBound(current)) {
                result.edgeColors.Bind(current, *inherited.curve);
            }
            continue;
        }
        const std::size_t firstChild = pending.size();
        for (TopoDS_Iterator child(current); child.More(); child.Next()) {
            pending.emplace_back(child.Value(), inherited);
        }
        // Reversing makes children pop in iterator order; for example, A, B, C are stored as C, B,
        // A, and A is handled next.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstChild), pending.end());
    }
    return result;
}

std::array<float, 3> ToFloat(const gp_XYZ& p) {
    return {static_cast<float>(p.X()), static_cast<float>(p.Y()), static_cast<float>(p.Z())};
}

/// Per-node normals of a face's triangulation: the mesher's own when it made
/// them, otherwise the area-weighted average of the adjacent triangles.
std::vector<gp_XYZ> NodeNormals(const Poly_Triangulation& tri) {
    const int nodeCount = tri.NbNodes();
    std::vector<gp_XYZ> normals(static_cast<size_t>(nodeCount), gp_XYZ(0, 0, 0));
    // Normals the mesher stored are taken as they are, without normalising.
    if (tri.HasNormals()) {
        for (int i = 1; i <= nodeCount; ++i) {
            normals[static_cast<size_t>(i - 1)] = tri.Normal(i).XYZ();
        }
        return normals;
    }
    for (int t = 1; t <= tri.NbTriangles(); ++t) {
        int a = 0, b = 0, c = 0;
        tri.Triangle(t).Get(a, b, c);
        const gp_XYZ pa = tri.Node(a).XYZ();
        // The cross product's length is twice the triangle's area, so summing these unnormalised
        // vectors weights each triangle by its area.
        const gp_XYZ n = (tri.Node(b).XYZ() - pa).Crossed(tri.Node(c).XYZ() - pa);
        for (int k : {a, b, c}) {
            // Triangulation node indices are 1-based, hence k - 1.
            normals[static_cast<size_t>(k - 1)] += n;
        }
    }
    for (gp_XYZ& n : normals) {
        const double len = n.Modulus();
        // A node whose summed normal is zero, for example one touched only by degenerate
        // triangles, falls back to +Z.
        n = len > 0.0 ? n / len : gp_XYZ(0, 0, 1);
    }
    return normals;
}

void AddFace(const TopoDS_Face& face, TriangleSet& faces) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, location);
    // Faces the mesher left without triangles add nothing.
    if (tri.IsNull() || tri->NbTriangles() == 0) {
        return;
    }
    const gp_Trsf placement = location.Transformation();
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    // base offsets this face's node indices into the set's shared points array; with 120 points
    // already stored, node 1 becomes index 120.
    const auto base = static_cast<std::uint32_t>(faces.points.size());

    const std::vector<gp_XYZ> normals = NodeNormals(*tri);
    for (int i = 1; i <= tri->NbNodes(); ++i) {
        faces.points.push_back(ToFloat(tri->Node(i).Transformed(placement).XYZ()));
        gp_XYZ n = normals[static_cast<size_t>(i - 1)];
        // Only the linear part of the placement is applied, because a direction must not be
        // translated.
        n.Multiply(placement.HVectorialPart());
        // A reversed face flips its normals here and swaps each triangle's winding below, so the
        // mesh faces the way the face does.
        if (reversed) {
            n.Reverse();
        }
        faces.normals.push_back(ToFloat(n));
    }
    for (int t = 1; t <= tri->NbTriangles(); ++t) {
        int a = 0, b = 0, c = 0;
        tri->Triangle(t).Get(a, b, c);
        if (reversed) {
            std::swap(b, c);
        }
        faces.triangles.push_back({base + static_cast<std::uint32_t>(a - 1),
                                   base + static_cast<std::uint32_t>(b - 1),
                                   base + static_cast<std::uint32_t>(c - 1)});
    }
}

/// The edge as the triangulation of one of its faces sees it, so edges lie
/// exactly on the shaded surface.
bool EdgeFromFaces(const TopoDS_Edge& edge, const TopTools_ListOfShape& faces,
                   std::vector<std::array<float, 3>>& polyline) {
    // Uses the first face whose triangulation holds a polygon for this edge. Returns false,
    // leaving polyline untouched, when none does.
    for (TopTools_ListOfShape::Iterator it(faces); it.More(); it.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) tri =
            BRep_Tool::Triangulation(TopoDS::Face(it.Value()), location);
        if (tri.IsNull()) {
            continue;
        }
        const Handle(Poly_PolygonOnTriangulation) polygon =
            BRep_Tool::PolygonOnTriangulation(edge, tri, location);
        if (polygon.IsNull()) {
            continue;
        }
        const gp_Trsf placement = location.Transformation();
        for (int i = 1; i <= polygon->NbNodes(); ++i) {
            polyline.push_back(ToFloat(tri->Node(polygon->Node(i)).Transformed(placement).XYZ()));
        }
        return true;
    }
    return false;
}

/// A free edge (no face): its 3D polygon, or a discretisation of the curve.
void FreeEdge(const TopoDS_Edge& edge, const ModelAlgo_BRepMesherParameters& parameters,
              std::vector<std::array<float, 3>>& polyline) {
    TopLoc_Location location;
    const Handle(Poly_Polygon3D) polygon = BRep_Tool::Polygon3D(edge, location);
    // An existing 3D polygon is used as it is, placed by the edge's location.
    if (!polygon.IsNull()) {
        const gp_Trsf placement = location.Transformation();
        for (int i = 1; i <= polygon->NbNodes(); ++i) {
            polyline.push_back(ToFloat(polygon->Nodes().Value(i).Transformed(placement).XYZ()));
        }
        return;
    }
    // An edge without a 3D curve gives no points.
    if (!BRep_Tool::IsGeometric(edge)) {
        return;
    }
    BRepAdaptor_Curve curve(edge);
    const double length = curve.LastParameter() - curve.FirstParameter();
    const gp_Pnt first = curve.Value(curve.FirstParameter());
    const gp_Pnt last = curve.Value(curve.LastParameter());
    const gp_Pnt middle = curve.Value(curve.FirstParameter() + length / 2.0);
    // The deflection is scaled by a rough size: the chord from first to middle to last point,
    // floored at 1e-7 so a closed or tiny edge still gets a positive tolerance. For example, a
    // straight edge of length 10 with Deflection 0.001 gets a chordal deflection of 0.01.
    const double size = std::max(first.Distance(middle) + middle.Distance(last), 1e-7);
    GCPnts_TangentialDeflection points(curve, parameters.AngularDeflection(),
                                       parameters.Deflection() * size);
    for (int i = 1; i <= points.NbPoints(); ++i) {
        polyline.push_back(ToFloat(points.Value(i).XYZ()));
    }
}

NodeGeometry Tessellate(const TopoDS_Shape& shape, const ModelAlgo_BRepMesherParameters& parameters,
                        const SubshapeColors* colors) {
    NodeGeometry geometry;
    if (shape.IsNull()) {
        return geometry;
    }
    // Standard_True makes the deflection relative. The mesher stores triangulations and edge
    // polygons on the shape itself, which AddFace and EdgeFromFaces then read back.
    BRepMesh_IncrementalMesh mesher(shape, parameters.Deflection(), Standard_True,
                                    parameters.AngularDeflection(), parameters.IsParallel());

    ColoredFaces colored;
    if (colors) {
        colored = ResolveColors(shape, *colors);
    } else {
        // Without colours, every face goes into one group whose colour stays unset.
        colored.groups.emplace_back();
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            colored.groups.front().second.push_back(TopoDS::Face(it.Current()));
        }
    }
    for (const auto& [color, faceList] : colored.groups) {
        TriangleSet faces;
        faces.color = color;
        for (const TopoDS_Face& face : faceList) {
            AddFace(face, faces);
        }
        // Groups whose faces produced no triangles are dropped.
        if (!faces.triangles.empty()) {
            geometry.faces.push_back(std::move(faces));
        }
    }

    // Face boundaries stay dark lines whatever the faces' colour; free edges
    // (wireframe bodies) take their curve colour.
    PolylineSet boundaries;
    boundaries.color = DefaultEdgeColor;
    // Starts with one uncoloured set, so free edges without a curve colour share it. freeEdgeSet
    // finds the set for a colour or appends a new one.
    std::vector<PolylineSet> freeEdges(1);
    const auto freeEdgeSet = [&freeEdges](const std::optional<RgbaColor>& color) -> PolylineSet& {
        for (PolylineSet& set : freeEdges) {
            if (set.color == color) {
                return set;
            }
        }
        freeEdges.emplace_back().color = color;
        return freeEdges.back();
    };
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    // Each edge is indexed once together with the faces above it; an empty list marks a free edge.
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    for (int i = 1; i <= edgeFaces.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edgeFaces.FindKey(i));
        // Degenerated edges collapse to a point and are not drawn.
        if (BRep_Tool::Degenerated(edge)) {
            continue;
        }
        const bool isFree = edgeFaces.FindFromIndex(i).IsEmpty();
        std::vector<std::array<float, 3>> polyline;
        // Only free edges fall back to FreeEdge. A boundary edge whose faces hold no polygon stays
        // empty and is dropped by the size check.
        if (!EdgeFromFaces(edge, edgeFaces.FindFromIndex(i), polyline) && isFree) {
            FreeEdge(edge, parameters, polyline);
        }
        // Fewer than two points cannot form a line.
        if (polyline.size() < 2) {
            continue;
        }
        if (!isFree) {
            boundaries.polylines.push_back(std::move(polyline));
            continue;
        }
        const RgbaColor* own = colored.edgeColors.Seek(edge);
        freeEdgeSet(own ? std::optional<RgbaColor>(*own) : std::nullopt)
            .polylines.push_back(std::move(polyline));
    }
    // Boundaries come first in edges, followed by the free-edge sets in first-seen colour order;
    // empty sets are skipped.
    if (!boundaries.polylines.empty()) {
        geometry.edges.push_back(std::move(boundaries));
    }
    for (PolylineSet& set : freeEdges) {
        if (!set.polylines.empty()) {
            geometry.edges.push_back(std::move(set));
        }
    }
    return geometry;
}

} // namespace

NodeGeometry TessellateShape(const TopoDS_Shape& shape,
                             const ModelAlgo_BRepMesherParameters& parameters) {
    return Tessellate(shape, parameters, nullptr);
}

NodeGeometry TessellateBRep(const ModelData_BRepRepresentation& brep,
                            const ModelAlgo_BRepMesherParameters& parameters) {
    const SubshapeColors colors(brep);
    // Colour resolution is skipped when neither bodies nor sub-shapes give an appearance, which
    // yields the single uncoloured group.
    return Tessellate(brep.ToShape(), parameters, colors.IsEmpty() ? nullptr : &colors);
}

} // namespace velmor::internal
